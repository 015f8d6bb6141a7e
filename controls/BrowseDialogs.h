#pragma once

// The folder chooser component: the user-interface services' folder browser
// titled "Choose a folder". Main thread only.

#include <string>

#include "foundation/application/AdvShells.h"
#include "foundation/support/UiServices.h"

class QWidget;

class TQelBrowseDialog {
 public:
  // `owner` (borrowed, may be none): the window the browser belongs to.
  explicit TQelBrowseDialog(QWidget* owner = nullptr) : owner_(owner) {}

  // Browses from Folder; Folder becomes the choice, empty when cancelled.
  // Answers whether a folder was chosen.
  bool Execute();

  // The root a browse starts from; MyComputer (the default) is the whole
  // file system.
  TShellFolder Root = TShellFolder::MyComputer;
  // Only IncludeFiles and NewUI change what the browser does.
  TBrowseOptions Options;
  std::string Folder;

 private:
  QWidget* owner_;
};

// The folder a root stands for (empty: anywhere).
std::string ShellFolderPath(TShellFolder root);
