#include "viewer/ReportStubs.h"

#include <cerrno>
#include <exception>
#include <ostream>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/volumes/ReportViewers.h"
#include "foundation/volumes/LittleEndian.h"
#include "foundation/volumes/VXRVolumes.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/PositionedFiles.h"
#include "platform/Processes.h"
#include "platform/Programs.h"
#include "platform/RuntimeFolders.h"
#include "platform/SystemErrors.h"
#include "viewer/ReportViewerRegistrations.h"
#include "viewer/VorlexReportProtocols.h"

namespace {

constexpr char kReportStubErrorPrefix[] = "VXR Error: ";

bool KeptInReportAddress(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

// Text for an HTML page, also inside an attribute in double quotes.
std::string EscapeReportPageText(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string ReportRedirectPageText(const std::string& address) {
  const std::string attribute = EscapeReportPageText(address);
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
         "<meta name=\"referrer\" content=\"no-referrer\">"
         "<meta http-equiv=\"refresh\" content=\"0;url=" + attribute +
         "\"><title>Report</title></head>\n<body><a href=\"" + attribute +
         "\">Open the report</a></body></html>\n";
}

std::string ReportErrorPageText(const std::string& text) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>VXR Error</title></head>\n"
         "<body><h1>VXR Error</h1>\n<p>" + EscapeReportPageText(text) +
         "</p></body></html>\n";
}

// Whether the program at `path` is a bare stub: its size is the stub size
// at offset 844, no report follows it.
bool IsBareReportStub(const std::string& path) {
  const platform::FileHandle file =
      platform::OpenFile(path, platform::FileAccess::Read, platform::FileCreation::OpenExisting);
  if (file == platform::kInvalidFile) return false;
  uint8_t bytes[4] = {};
  const int64_t count = platform::ReadFileAt(file, bytes, 4, TVXRVolume::kBaseOffsetPosition);
  const int64_t size = platform::FileSizeOf(file);
  platform::CloseFile(file);
  return count == 4 && size == static_cast<int64_t>(LoadLittle32(bytes));
}

// "--register": the library beside this program, for the user. A program
// that carries a report was made from the stub and may come from anyone: it
// registers nothing.
void RegisterReportViewerBeside(const std::string& own_path) {
  const std::string library = PathFolder(own_path, '/') + kReportViewerLibraryName;
  if (!platform::FileIsPresent(library))
    throw EAdvanced("RunReportStub", "The viewer library " + library + " is missing.");
  if (!IsBareReportStub(own_path))
    throw EAdvanced("RunReportStub",
                    "A self-viewing report does not register the report viewer.");
  RegisterReportViewer(library, platform::DataHomeFolder());
}

// The commands ("--extract FILE", "--make-exe FILE", "--register",
// "--unregister"); false for other arguments.
bool RunReportStubCommand(const std::vector<std::string>& arguments, const std::string& own_path) {
  if (arguments.empty()) return false;
  if (arguments[0] == "--register") {
    RegisterReportViewerBeside(own_path);
    return true;
  }
  if (arguments[0] == "--unregister") {
    UnregisterReportViewer(platform::DataHomeFolder());
    return true;
  }
  if (arguments[0] != "--extract" && arguments[0] != "--make-exe") return false;
  if (arguments.size() < 2 || arguments[1].empty())
    throw EAdvanced("RunReportStub", arguments[0] + " needs the report's path.");
  const std::string& path = arguments[1];
  auto volume = TTalladorVolume::CreateNamed(path);
  volume->SetMode(kAfsModeRead);
  if (arguments[0] == "--make-exe") {
    const std::string extension = PathExtension(path);
    volume->Executable(path.substr(0, path.size() - extension.size()) + ".exe");
    return true;
  }
  const std::string folder = ReportExtractFolder(path);
  if (folder.empty())
    throw EAdvanced("RunReportStub", "The report " + path + " has no extension to name its folder.");
  volume->Open();
  try {
    volume->Extract(folder);
  } catch (...) {
    volume->Close();
    throw;
  }
  volume->Close();
  return true;
}

// A failure: a line on the error stream, and a page in the browser (the
// program has no window, and the desktop shows no error stream). The page
// stays in the private runtime folder: the browser may read it after the
// program has ended.
void ShowReportStubError(const std::string& text, TReportStubOpener& opener,
                         std::ostream& errors, const std::string& runtime_folder) {
  errors << kReportStubErrorPrefix << text << '\n';
  try {
    std::string folder = runtime_folder;
    if (folder.empty() && !platform::RuntimeFolder(&folder)) return;
    opener.Open(WriteReportPage(folder, "error-", ReportErrorPageText(text)));
  } catch (const std::exception&) {
    // The error stream has it.
  }
}

}  // namespace

std::string ReportExtractFolder(const std::string& path) {
  const std::string extension = PathExtension(path);
  if (extension.empty() || extension.size() >= path.size()) return std::string();
  const std::string folder = path.substr(0, path.size() - extension.size());
  return folder.back() == '/' ? std::string() : folder;
}

bool TReportStubOpener::Open(const std::string& page) {
  return platform::StartDetachedProcess("xdg-open", {page}) == 0;
}

TReportStubTarget ReportStubTargetOf(const std::vector<std::string>& arguments,
                                     const std::string& own_path) {
  if (arguments.empty() || arguments[0].empty()) return {own_path, std::string()};
  const std::string& report = arguments[0];
  const std::string scheme = kReportViewerScheme;
  if (StringCompareInsensitive(std::string_view(report).substr(0, scheme.size()), scheme) == 0) {
    TVorlexReportUrl parts = SplitVorlexReportUrl(report);
    return {std::move(parts.container), std::move(parts.document)};
  }
  return {report, std::string()};
}

std::string ReportDocumentAddress(const std::string& start_address, const std::string& document) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string address = start_address;
  for (const char c : document) {
    const auto byte = static_cast<unsigned char>(c);
    if (KeptInReportAddress(byte)) {
      address += c;
    } else {
      address += '%';
      address += kHex[byte >> 4];
      address += kHex[byte & 15];
    }
  }
  return address;
}

std::string WriteReportRedirectPage(const std::string& folder, const std::string& address) {
  return WriteReportPage(folder, "report-", ReportRedirectPageText(address));
}

std::string WriteReportPage(const std::string& folder, const std::string& prefix,
                            const std::string& text) {
  const std::string path = folder + "/" + prefix + MakeReportServerToken() + ".html";
  const platform::FileHandle file =
      platform::OpenFile(path, platform::FileAccess::Write, platform::FileCreation::CreateNew);
  if (file == platform::kInvalidFile)
    throw EAdvanced("WriteReportPage", "Unable to create the page " + path + " [" +
                                                   platform::ErrorText(errno) + "]");
  const bool written = platform::SetFileMode(file, 0600) &&
                       platform::WriteFile(file, text.data(), text.size());
  const int error = errno;
  platform::CloseFile(file);
  if (!written) {
    platform::RemoveFile(path);
    throw EAdvanced("WriteReportPage",
                    "Unable to write the page " + path + " [" + platform::ErrorText(error) + "]");
  }
  return path;
}

int RunReportStub(const std::vector<std::string>& arguments, TReportStubOpener& opener,
                  std::ostream& errors, TReportServerOptions options,
                  const std::string& runtime_folder) {
  const std::string own_path = platform::RunningProgramPath();
  try {
    if (RunReportStubCommand(arguments, own_path)) return 0;
  } catch (const std::exception& e) {
    ShowReportStubError(e.what(), opener, errors, runtime_folder);
    return 0;
  }
  const TReportStubTarget target = ReportStubTargetOf(arguments, own_path);
  if (!platform::FileIsPresent(target.container)) {
    ShowReportStubError("The report " + target.container + " does not exist.", opener, errors,
                        runtime_folder);
    return 0;
  }
  std::string page;
  try {
    std::string folder = runtime_folder;
    if (folder.empty() && !platform::RuntimeFolder(&folder))
      throw EAdvanced("RunReportStub", "No private runtime folder [" +
                                           platform::ErrorText(errno) + "]");
    options.container = target.container;
    TReportServer server(options);
    server.Start();
    page = WriteReportRedirectPage(folder,
                                   ReportDocumentAddress(server.StartAddress(), target.document));
    if (!opener.Open(page))
      throw EAdvanced("RunReportStub", "Unable to start the desktop opener [" +
                                           platform::ErrorText(errno) + "]");
    server.Run();
  } catch (const std::exception& e) {
    // Without an opener the page would not be seen either.
    errors << kReportStubErrorPrefix << e.what() << '\n';
  }
  if (!page.empty()) platform::RemoveFile(page);
  return 0;
}
