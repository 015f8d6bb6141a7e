/*
 * Derives the program's folders from the environment and the program's path, enters them in the
 * two folder tables, and fills the user's folders from the shipped data. ComputeTalladorFolders
 * only builds strings and touches no file. Its result feeds FillFolderTables, which records the
 * paths, and CopyFirstUseFiles, which makes folders and copies into them. An empty settings or
 * documents path means that the base folder could not be had, and the copies that depend on it are
 * skipped.
 */
#include "app/TalladorFolders.h"

#include <exception>

#include "app/tasks/ExampleTasks.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFolders.h"
#include "platform/Folders.h"
#include "reports/tasks/Paths.h"
#include "viewer/ReportViewerRegistrations.h"

namespace {

// The user-data folders the samples go to, in the order they are copied.
constexpr const char* kSampleFolders[] = {"Aliases", "Logs",  "Profiles", "Reports",
                                          "Storages", "Tasks", "Templates"};
// The program table's names that all lead to the configuration folder.
constexpr const char* kConfigurationNames[] = {"Configuration",    "Default Aliases",
                                               "Default Loader",   "Default Profiles",
                                               "Default Tasks",    "Default Templates"};
// The user-data folders below the documents folder.
constexpr const char* kDocumentFolders[] = {"Aliases", "Profiles", "Reports",
                                            "Storages", "Tasks",   "Templates"};

// The parts are joined as they stand, so a base that is not empty must end in '/'. An empty base
// stays empty, since "/<maker>/<product>/" would otherwise point at the root of the file system.
std::string Below(const std::string& base, const std::string& maker, const std::string& product) {
  if (base.empty()) return {};
  return base + maker + "/" + product + "/";
}

// Goes folder by folder, so that samples can join a documents folder already in use. A sample
// folder without files is passed over before its target is made, and no empty folder appears.
void CopySamples(const std::string& samples, const std::string& documents) {
  for (const char* name : kSampleFolders) {
    const std::string source = samples + name + "/";
    std::vector<std::string> files;
    ListFiles(source, files, 0, "*");
    if (files.empty()) continue;
    const std::string target = documents + name + "/";
    FolderForce(target);
    for (const std::string& file : files) FileCopyNumbered(file, source, target, 1, 0);
  }
}

}  // namespace

std::string CommonProgramFilesFolder(const std::string& maker) {
  return platform::SystemFolder() + maker + "/";
}

// With the program in "/opt/t/bin/", maker "M" and product "P", the shipped data is sought in
// "/opt/t/bin/../share/M/P/"; the ".." is left for the file system to resolve. The shared folder
// hangs below the maker alone, so the maker's products have it in common.
TTalladorFolders ComputeTalladorFolders(const std::string& program_folder, const std::string& maker,
                                        const std::string& product, const std::string& temp) {
  TTalladorFolders folders;
  folders.program = program_folder;
  const std::string config = platform::ConfigHomeFolder();
  folders.settings = Below(config, maker, product);
  folders.common = Below(program_folder + "../share/", maker, product);
  folders.documents = Below(platform::DocumentsFolder(), maker, product);
  folders.configuration = folders.settings + "Configuration/";
  folders.shared = config.empty() ? std::string() : config + maker + "/Shared Files/";
  folders.loaders = program_folder;
  folders.common_program_files = CommonProgramFilesFolder(maker);
  folders.temp = temp;
  return folders;
}

// Both tables are emptied first, so entries set earlier, even under other names, do not survive a
// call.
void FillFolderTables(const TTalladorFolders& folders, TPaths& program_paths, TPaths& user_paths) {
  program_paths.Clear();
  user_paths.Clear();
  for (const char* name : kConfigurationNames) program_paths.SetMatch(name, folders.configuration);
  program_paths.SetMatch("Common Program Files", folders.common_program_files);
  program_paths.SetMatch("Shared", folders.shared);
  program_paths.SetMatch("Settings", folders.settings);
  program_paths.SetMatch("Temp", folders.temp);
  // The report styles, the dock guides (with the help files) and the
  // program's icons are shipped data, read where the installation put them.
  program_paths.SetMatch("Help", folders.common + "Help/");
  program_paths.SetMatch("Styles", folders.common + "Styles/");
  program_paths.SetMatch("Icons", folders.common + "Icons/");
  user_paths.SetMatch("Logs", folders.documents + "Logs/");
  user_paths.SetMatch("Loaders", folders.loaders);
  user_paths.SetMatch("Scripts", folders.program + "Scripts/");
  for (const char* name : kDocumentFolders) {
    user_paths.SetMatch(name, folders.documents + name + "/");
  }
}

void CopyFirstUseFiles(const TTalladorFolders& folders) {
  // Decided once, before the steps below can create the folder that it tests for.
  const bool first_use =
      !folders.settings.empty() && !FolderExists(folders.settings + "Configuration");
  if (first_use && !folders.program.empty()) {
    try {
      RegisterReportViewerInstalledIn(folders.program, platform::DataHomeFolder());
    } catch (const std::exception&) {
      // Reports are still written; "VxReportStub --register" registers later.
    }
  }
  if (folders.common.empty()) return;
  if (first_use) {
    FolderCopy(folders.common + "Defaults", folders.settings, "*", true, kFileAttributesAny);
  }
  if (folders.documents.empty()) return;
  // Runs at later starts too, as do the samples; only the viewer's registration and the defaults
  // depend on first use.
  InstallExampleTasks(folders.common + "Examples/", folders.configuration,
                      folders.documents + "Logs/");
  const std::string samples = folders.common + "Samples/";
  // Must be asked before anything is copied there: a missing documents folder takes the whole
  // sample tree in one copy, an existing one goes through the numbered copies.
  if (FolderExists(folders.documents)) {
    CopySamples(samples, folders.documents);
  } else {
    FolderCopy(samples, folders.documents, "*", true, kFileAttributesAny);
  }
}

// Names are appended and earlier ones in the list stay. When nothing matches, the list is
// unchanged and there is no search to close.
void ListFiles(const std::string& folder, std::vector<std::string>& list, uint32_t attributes,
               const std::string& mask) {
  TSearchRec search;
  if (FileFindFirst(folder + mask, attributes, search) != 0) return;
  do {
    if (search.name != "." && search.name != "..") list.push_back(search.name);
  } while (FileFindNext(search) == 0);
  FileFindClose(search);
}
