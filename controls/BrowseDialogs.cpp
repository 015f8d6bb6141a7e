#include "controls/BrowseDialogs.h"

#include <QDir>
#include <QStandardPaths>

#include "foundation/widgets/QtStrings.h"
#include "foundation/widgets/QtUiServices.h"

std::string ShellFolderPath(TShellFolder root) {
  switch (root) {
    case TShellFolder::sfDesktop:
      return ToStdString(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    case TShellFolder::sfPersonal:
      return ToStdString(QDir::homePath());
    case TShellFolder::sfMyComputer:
      break;
  }
  return {};
}

bool TQelBrowseDialog::Execute() {
  TFolderRequest request;
  request.title = "Choose a folder";
  request.initial_folder = Folder;
  request.root_folder = ShellFolderPath(Root);
  request.include_files = Options.include_files;
  request.may_create = Options.new_folder;
  Folder = UiServices().BrowseForFolder(HandleOf(owner_), request);
  return !Folder.empty();
}
