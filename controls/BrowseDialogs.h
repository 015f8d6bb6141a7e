#pragma once

// The folder chooser component: the user-interface services' folder browser
// titled "Choose a folder". Main thread only.

#include <string>

#include "foundation/support/UiServices.h"

class QWidget;

// The root a browse starts from; sfMyComputer (the default) is the whole
// file system, sfDesktop the user's desktop, sfPersonal the home folder.
enum class TShellFolder : uint8_t { sfMyComputer, sfDesktop, sfPersonal };

struct TBrowseOptions {
  bool include_files = false;  // files are listed besides the folders
  bool new_folder = false;     // the user may make new folders
};

class TQelBrowseDialog {
 public:
  // `owner` (borrowed, may be none): the window the browser belongs to.
  explicit TQelBrowseDialog(QWidget* owner = nullptr) : owner_(owner) {}

  // Browses from Folder; Folder becomes the choice, empty when cancelled.
  // Answers whether a folder was chosen.
  bool Execute();

  TShellFolder Root = TShellFolder::sfMyComputer;
  TBrowseOptions Options;
  std::string Folder;

 private:
  QWidget* owner_;
};

// The folder a root stands for (empty: anywhere).
std::string ShellFolderPath(TShellFolder root);
