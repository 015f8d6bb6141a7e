#include "viewer/ReportViewerRegistrations.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "foundation/documents/AdvRegistries.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/DesktopEntries.h"
#include "foundation/volumes/ReportViewers.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/Processes.h"
#include "platform/Programs.h"

namespace {

constexpr char kReportProgId[] = "Vorlex.Tuvo.1";
constexpr char kReportMimePackageName[] = "tallador-vorlex-report.xml";
constexpr char kReportStubLinkFolder[] = "tallador-vorlex-report";
constexpr char kReportMenuKey[] = "Vorlex.Tuvo.1\\shellex\\ContextMenuHandlers\\Vorlex Report";

struct ReportRegistryValue {
  std::string key;
  std::string value;
  bool has_value = true;
};

std::vector<ReportRegistryValue> ReportRegistryValues(const std::string& library_path) {
  const std::string folder = PathFolder(library_path, '/');
  const std::string stub = folder + kReportStubName;
  const std::string protocol_class = std::string("CLSID\\") + kReportProtocolClassId;
  const std::string menu_class = std::string("CLSID\\") + kReportMenuClassId;
  return {
      {std::string(kReportViewerProgId) + "\\CLSID", kReportProtocolClassId},
      {protocol_class + "\\InProcServer32", library_path},
      {".vxr", kReportProgId},
      {kReportProgId, "Vorlex Report"},
      {std::string(kReportProgId) + "\\DefaultIcon", stub + ",0"},
      {std::string(kReportProgId) + "\\shell\\open\\command", "\"" + stub + "\" \"%1\""},
      {kReportMenuKey, kReportMenuClassId},
      {menu_class + "\\shellex\\MayChangeDefaultMenu", "", false},
  };
}

// Children before parents.
std::vector<std::string> ReportRegistryKeysToDelete() {
  const std::string protocol_class = std::string("CLSID\\") + kReportProtocolClassId;
  const std::string menu_class = std::string("CLSID\\") + kReportMenuClassId;
  const std::string id = kReportProgId;
  return {".vxr",
          id + "\\shell\\open\\command",
          id + "\\shell\\open",
          id + "\\shell",
          kReportMenuKey,
          id + "\\shellex\\ContextMenuHandlers",
          id + "\\shellex",
          id + "\\DefaultIcon",
          id,
          menu_class + "\\shellex\\MayChangeDefaultMenu",
          menu_class + "\\shellex",
          menu_class,
          protocol_class + "\\InProcServer32",
          protocol_class,
          std::string(kReportViewerProgId) + "\\CLSID",
          kReportViewerProgId};
}

// Writes `text` to `path` through a file beside it renamed over it.
void WriteReportRegistrationFile(const std::string& path, const std::string& text) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      platform::RemoveFile(partial);
      throw EAdvanced("RegisterReportViewer", "Unable to write " + path);
    }
  }
  if (!platform::RenameFile(partial, path)) {
    platform::RemoveFile(partial);
    throw EAdvanced("RegisterReportViewer", "Unable to write " + path);
  }
}

// Runs a desktop tool when it is installed; its outcome is not looked at
// (the files are in place either way).
void RunReportDesktopTool(const std::string& program, const std::vector<std::string>& arguments) {
  if (platform::FindProgramOnPath(program).empty()) return;
  platform::ProcessStatus status;
  platform::RunProcess(program, arguments, status);
}

// The link through which the desktop entry names a stub whose path it
// cannot hold bare.
std::string ReportStubLinkPath(const std::string& data_home) {
  return PathExcludeTrailingDelimiter(data_home) + "/" + kReportStubLinkFolder + "/" +
         kReportStubName;
}

// Points the link at `stub` through a link beside it renamed over it.
void WriteReportStubLink(const std::string& link, const std::string& stub) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(link).parent_path(), error);
  const std::string partial = link + ".partial";
  platform::RemoveFile(partial);
  std::filesystem::create_symlink(stub, partial, error);
  if (error || !platform::RenameFile(partial, link)) {
    platform::RemoveFile(partial);
    throw EAdvanced("RegisterReportViewer", "Unable to write " + link);
  }
}

void RemoveReportStubLink(const std::string& data_home) {
  const std::string link = ReportStubLinkPath(data_home);
  platform::RemoveFile(link);
  std::error_code ignored;
  std::filesystem::remove(std::filesystem::path(link).parent_path(), ignored);  // when empty
}

// The stub as the desktop entry's Exec key names it. xdg-open with no desktop
// running takes the key's first word as it stands (quotes and escapes
// included) and looks it up split at blanks, so it runs only a program whose
// path the key holds bare. A stub whose path needs quoting (a blank in its
// folder, say) is named through a link below the user's data folder when that
// path is bare; else the quoted path stays, which every reader that follows
// the entry rules runs.
std::string ReportStubExecPath(const std::string& stub, const std::string& data_home) {
  const std::string link = ReportStubLinkPath(data_home);
  if (IsBareDesktopExecArgument(stub) || data_home.rfind('/', 0) != 0 ||
      !IsBareDesktopExecArgument(link)) {
    RemoveReportStubLink(data_home);  // of an earlier registration
    return stub;
  }
  WriteReportStubLink(link, stub);
  return link;
}

void UpdateReportDesktopDatabases(const std::string& data_home) {
  RunReportDesktopTool("update-mime-database", {data_home + "/mime"});
  RunReportDesktopTool("update-desktop-database", {data_home + "/applications"});
}

}  // namespace

std::string ReportViewerDesktopEntry(const std::string& stub_path) {
  const std::string stub = DesktopExecArgument(stub_path);
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Vorlex Report Viewer\n"
         "Comment=Shows Vorlex reports in the web browser\n"
         "Exec=" + stub + " %u\n"
         "NoDisplay=true\n"
         "MimeType=" + std::string(kReportMimeType) + ";x-scheme-handler/vorlex;\n"
         "Actions=Extract;CreateExe;\n"
         "\n[Desktop Action Extract]\n"
         "Name=Extract\n"
         "Exec=" + stub + " --extract %f\n"
         "\n[Desktop Action CreateExe]\n"
         "Name=Create .exe\n"
         "Exec=" + stub + " --make-exe %f\n";
}

std::string ReportViewerMimePackage() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" + std::string(kReportMimeType) + "\">\n"
         "    <comment>Vorlex Report</comment>\n"
         "    <glob pattern=\"*.vxr\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

void RegisterReportViewer(const std::string& library_path, const std::string& data_home) {
  auto registry = MakeRef<TAdvRegistry>();
  registry->SetRootKey(kHKeyClassesRoot);
  registry->SetWriting(true);
  for (ReportRegistryValue& entry : ReportRegistryValues(library_path)) {
    registry->SetKey(entry.key);
    if (entry.has_value) registry->Field("").DefineString(entry.value);
  }
  registry->CloseKey();

  WriteReportRegistrationFile(data_home + "/mime/packages/" + kReportMimePackageName,
                              ReportViewerMimePackage());
  const std::string stub = ReportStubExecPath(ReportStubPath(library_path), data_home);
  WriteReportRegistrationFile(data_home + "/applications/" + kReportDesktopEntryName,
                              ReportViewerDesktopEntry(stub));
  UpdateReportDesktopDatabases(data_home);
  RunReportDesktopTool("xdg-mime", {"default", kReportDesktopEntryName, kReportMimeType,
                                    "x-scheme-handler/vorlex"});
}

bool RegisterReportViewerInstalledIn(const std::string& folder, const std::string& data_home) {
  const std::string library = PathIncludeTrailingDelimiter(folder) + kReportViewerLibraryName;
  if (!platform::FileIsPresent(library) || !platform::FileIsPresent(ReportStubPath(library)))
    return false;
  RegisterReportViewer(library, data_home);
  return true;
}

void UnregisterReportViewer(const std::string& data_home) {
  auto registry = MakeRef<TAdvRegistry>();
  registry->SetRootKey(kHKeyClassesRoot);
  registry->SetWriting(true);
  for (const std::string& key : ReportRegistryKeysToDelete()) {
    try {
      registry->DeleteKey(key);
    } catch (const std::exception&) {
      // A key that is missing (or holds another program's sub-keys) stays.
    }
  }
  platform::RemoveFile(data_home + "/mime/packages/" + kReportMimePackageName);
  platform::RemoveFile(data_home + "/applications/" + kReportDesktopEntryName);
  RemoveReportStubLink(data_home);
  UpdateReportDesktopDatabases(data_home);
}
