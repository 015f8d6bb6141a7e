/*
 * Turns the dialog's fields into one folder request, runs it through the user-interface services
 * and keeps the answer in Folder, so a cancelled browse loses the folder held before.
 */
#include "controls/BrowseDialogs.h"

#include "foundation/widgets/QtUiServices.h"

std::string ShellFolderPath(TShellFolder root) {
  return root == TShellFolder::MyComputer ? std::string() : GetSpecialFolder(root);
}

bool TQelBrowseDialog::Execute() {
  TFolderRequest request;
  request.title = "Choose a folder";
  request.initial_folder = Folder;
  request.root_folder = ShellFolderPath(Root);
  request.include_files = Options.Contains(TBrowseOption::IncludeFiles);
  request.may_create = Options.Contains(TBrowseOption::NewUI);
  Folder = UiServices().BrowseForFolder(HandleOf(owner_), request);
  return !Folder.empty();
}
