#pragma once

// TfmeLocations: the import's locations (files, folders, FTP sites, SQL
// servers) around an inputs view: a tool bar to clear, add, edit and
// delete them, a popup to update, edit, delete, expand and collapse, and
// files dropped on the list. The folder last used for logs is remembered
// in the settings' named path "Logs".
//
// Reading a location (a folder, an FTP site, a server) runs on a worker
// with a progress window, so that a slow disk or a silent server leaves
// the window answering. Main thread.

#include <functional>
#include <string>
#include <vector>

#include "controls/Frames.h"
#include "foundation/objects/AdvObjects.h"
#include "foundation/support/UiServices.h"
#include "foundation/threads/WorkActions.h"

class QAction;
class QMenu;
class QToolBar;
class TBrowseModule;
class TGenericFolder;
class TInput;
class TInputModule;
class TLoaderEngine;
class TQelToolButton;
class TSettings;
class TStorageInputs;
class TfmeInputs;

class TfmeLocations : public TfmeTallador {
  Q_OBJECT
 public:
  explicit TfmeLocations(QWidget* parent = nullptr);
  ~TfmeLocations() override;

  // The list edited (borrowed; the import wizard's inputs).
  TStorageInputs* Inputs() const { return inputs_; }
  void SetInputs(TStorageInputs* inputs) { inputs_ = inputs; }
  // Borrowed; each taken from the running program when not set.
  void SetSettings(TSettings* settings) { settings_ = settings; }
  void SetBrowseModule(TBrowseModule* browse) { browse_ = browse; }
  void SetLoaderEngine(TLoaderEngine* engine) { loader_engine_ = engine; }
  void SetInputModule(TInputModule* module) { input_module_ = module; }
  // The chosen loader's format name.
  const std::string& LoaderName() const { return loader_name_; }
  void SetLoaderName(const std::string& name) { loader_name_ = name; }

  // Gives the inputs view its list and helpers; the dialogs start in "Logs".
  void Bind();
  void ClearAll();
  // Each dropped path as a location.
  void AddDropped(TDropHandle drop);
  // Each path as a location ("ftp://" an FTP folder, a folder a folder
  // input, else a file in its folder's input).
  void AddFiles(const std::vector<std::string>& paths);
  // A searching folder input of the browsed folder, its properties shown;
  // none when the browse was cancelled.
  TGenericFolder* AddFolder();
  // A server input of the class named by the typed server name.
  void AddServer(const TAdvClassInfo& server_class);
  void AddFtp();
  void RemoveSelected();
  // Containers among the selected rows forget their files, then every
  // selected input reads its source again.
  void UpdateSelected();
  void UpdateControls() override;

  void btnClearClick();
  void btnAddClick();
  void mnuAddFileClick();
  void mnuAddFolderClick();
  void mnuAddFTPClick();
  void mnuAddSQLClick();
  void mnuAddMsSqlHostClick();
  void mnuAddMySqlServerClick();
  void btnEditClick();
  void btnRemoveClick();
  void mnuUpdateClick();
  void mnuExpandClick();
  void mnuCollapseClick();
  void fmeInputsvewInputsDropFiles(TDropHandle drop);

  // Raised by every refresh (the wizard updates its menu and Next).
  std::function<void(TfmeLocations* sender)> OnChange;

  QToolBar* tbFiles;
  QAction* btnClear;
  TQelToolButton* btnAdd;
  QAction* btnEdit;
  QAction* btnRemove;
  QMenu* pmAdd;
  QAction* mnuAddFile;
  QAction* mnuAddFolder;
  QAction* mnuAddFTPSite;
  QAction* mnuAddMsSqlServer;
  QAction* mnuAddMsSqlHost;
  QAction* mnuAddMySqlServer;
  TfmeInputs* fmeInputs;
  QMenu* pmInputs;
  QAction* mnuUpdate;
  QAction* mnuEdit;
  QAction* mnuDelete;
  QAction* mnuExpand;
  QAction* mnuCollapse;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  TSettings* Settings() const;
  std::string LogsFolder() const;
  void SetLogsFolder(const std::string& folder);
  // The input box; false when cancelled.
  bool AskText(const std::string& caption, const std::string& prompt, std::string& text);
  // The popup's items for the focused row.
  void UpdatePopup();
  // `work` changes the list on a worker while the progress window shows
  // `status` (Stop offered when `stoppable`); the view keeps its rows.
  void RunLocationWork(const std::string& status, const TWorkAction::TWork& work, bool stoppable);

  TStorageInputs* inputs_ = nullptr;
  TSettings* settings_ = nullptr;
  TBrowseModule* browse_ = nullptr;
  TLoaderEngine* loader_engine_ = nullptr;
  TInputModule* input_module_ = nullptr;
  std::string loader_name_;
};
