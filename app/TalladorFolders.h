#pragma once

// The program's folders and the two folder tables the settings hold: the
// user-data table ("Paths", stored in the settings file) and the program
// table (computed at every start, never stored).
//
//   S  settings folder   $XDG_CONFIG_HOME/<maker>/<product>/
//   D  documents folder  the XDG documents folder/<maker>/<product>/
//   C  shipped data      the installation's read-only data folder, found from
//                        the program's path: <program folder>/../share/
//                        <maker>/<product>/ (the build tree has the same
//                        layout); it holds "Defaults/", "Samples/", the
//                        example task in "Examples/" and the report
//                        styles, "Styles/" (the program table's "Styles")
//   G  configuration     S + "Configuration/"
//   H  shared files      $XDG_CONFIG_HOME/<maker>/Shared Files/
//   L  loaders           the program folder
//
// First use: while S has no "Configuration" folder, the report viewer
// installed in the program folder (viewer/ReportViewerRegistrations.h) is
// registered for the user (never system-wide; a failure is passed over), and C's "Defaults" tree is
// copied into S; the samples of C's "Samples" tree go to D, a sample already
// there and unchanged is left alone and a changed one is copied beside it
// under a numbered name ("a1.log", "a2.log", ...). While G has no
// "Default.Tasks", C's example task and its log are installed
// (app/tasks/ExampleTasks.h).
//
// Main thread only.

#include <string>
#include <vector>

class TPaths;

struct TTalladorFolders {
  std::string program;        // the program's folder
  std::string settings;       // S
  std::string common;         // C
  std::string documents;      // D
  std::string configuration;  // G
  std::string shared;         // H
  std::string loaders;        // L
  std::string common_program_files;
  std::string temp;           // the run's private folder
};

// The folders for a program folder, maker and product name, read from the
// environment (HOME, XDG_*); `temp` is the run's private temporary folder.
TTalladorFolders ComputeTalladorFolders(const std::string& program_folder, const std::string& maker,
                                        const std::string& product, const std::string& temp);

// The maker's folder of programs shared between its products (the program
// table's "Common Program Files"): the system's library folder + maker + "/".
std::string CommonProgramFilesFolder(const std::string& maker);

// Fills the program table and the user-data table (both emptied before).
void FillFolderTables(const TTalladorFolders& folders, TPaths& program_paths, TPaths& user_paths);

// The first-use copies of the defaults and the samples, as above.
void CopyFirstUseFiles(const TTalladorFolders& folders);

// Appends to `list` the names (without folder) of the folder's entries that
// match the mask and the attribute filter (FileFindFirst's rules), in the
// order the file system gives them.
void ListFiles(const std::string& folder, std::vector<std::string>& list, uint32_t attributes,
               const std::string& mask);
