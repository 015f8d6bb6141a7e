#pragma once

// TdckStorages: the dock "Storages" (dock index 1). It manages the open
// storages and the inputs of each: at "Storages" the storage list, at
// "Storages | <name>" that storage's input tree (or, for a locked storage,
// a panel that says so), at "Storages | Guide" the guide. It opens,
// creates, closes and deletes storages, imports new hits, reloads, clears
// data or chosen days, shows and reviews import issues and edits storage
// and input properties.
//
// Long work runs as the long actions of the dock base with one active
// module: the storages module for storage-wide work, the input module for
// imports (its engine reads on a worker while this thread polls; the input
// tree then shows what the engine publishes and never walks the inputs).
// Imports nest: an import the issue limit stopped may continue inside the
// ending one, so the busy state ends only with the outermost import.
//
// The import wizard comes from outside the dock: its commands (the task
// pad's two import actions, Add, the default action, drops on the input
// tree and the guide's import links) call the wizard hook, and do nothing
// while none is set.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/objects/AdvObjects.h"
#include "foundation/objects/ResetWatches.h"
#include "foundation/support/UiServices.h"
#include "foundation/threads/WorkActions.h"
#include "views/docks/DockDocuments.h"
#include "views/storages/StoragesDockStates.h"

class QAction;
class QLabel;
class QMenu;
class TBrowseModule;
class TImportProgressReader;
class TInput;
class TInputModule;
class TInputs;
class TModule;
class TQelImageList;
class TReportModule;
class TStorage;
class TStorageImports;
class TStoragesModule;
class TStoragesUpgradeRunner;
class TSynopsis;
class TUpgradeAction;
class TfmeInputs;
class TfmeStorages;
class TdckStorages;

// What starts the import wizard: the dock, database mode, and the files to
// start its locations with (dropped files; empty otherwise). Answers
// whether anything changed (the dock refreshes then).
using TStoragesWizardHook =
    std::function<bool(TdckStorages& dock, bool database, const std::vector<std::string>& files)>;

class TdckStorages : public TdckDocument {
  Q_OBJECT
 public:
  explicit TdckStorages(QWidget* parent = nullptr);
  ~TdckStorages() override;

  // The wizard road, set by whoever provides it; shared by every storages
  // dock (the main window makes one).
  static TStoragesWizardHook& WizardHook();

  std::string DockName() const override { return "Storages"; }
  std::string GetExtension() const override { return "Storage"; }

  // --- Refresh.
  void UpdateControls() override;
  void RefreshTaskpad() override;
  void AddFixedLocations() override;
  int32_t GetLocationIndex() const override;
  std::string GetLocationText() const override;
  void LocationSelected(int32_t index) override;
  void GoDown() override;
  void DoGuideLink(const std::string& link) override;
  void DoDefaultAction() override;
  void padTasksLink(int32_t group, const std::string& link) override;
  void SetBusy(bool flag) override;

  // --- Long actions with the active module.
  double GetProgress() override;
  void BeginAction() override;
  void EndAction() override;
  void ProgressUpdated() override;
  void StopAction() override;
  TModule* ActiveModule() const { return active_; }
  // The storages module's action around `work` (reset before, finish after,
  // its synopsis shown by the next refresh); false when `work` raised.
  bool RunStorageAction(const std::function<void()>& work);
  // The storages module's action with `work` run on a worker (the module's
  // RunWork) under `status`: the window answers meanwhile, its lists show
  // what they showed before, and Stop is offered only when `stoppable`.
  // False when the work raised (the module reports the reason).
  bool RunStorageWork(const std::string& status, const TWorkAction::TWork& work, bool stoppable);
  // The same long action with `module` active (the report module's
  // analysis after an import); its synopsis is left to the caller.
  bool RunActiveAction(TModule& module, const std::function<void()>& work);
  // One import action on the input module for the current storage: the
  // module aimed at it, BeginImport, `work`, EndImport in a finally step
  // (the inputs summary, issues and continued imports).
  void RunImportAction(const std::function<void()>& work);
  void BeginImport();
  void EndImport();
  int32_t EndDepth() const;
  // Leaves one busy level and continues the import as a new action.
  virtual void RunCheck(bool ignore_limit);

  // --- Document steps.
  bool DoOpen() override;
  bool DoSave() override;
  bool OpenFile(const std::string& file) override;
  bool SaveFile(const std::string& file) override;
  bool DoAdd() override;
  bool DoEdit() override;
  bool DoDelete() override;

  // --- Operations; each answers whether the dock should refresh.
  virtual bool OpenFiles(const std::vector<std::string>& files);
  virtual bool OpenDroppedFiles(TDropHandle drop);
  virtual bool CloseSelected();
  virtual bool EditStorageProperties();
  virtual bool ClearSelected();
  virtual bool RunImportWizard(bool database, const std::vector<std::string>& files = {});
  virtual bool ImportDroppedFiles(TDropHandle drop);
  virtual bool ImportNewHits();
  virtual bool ImportFocused();
  virtual bool ReloadAll();
  virtual bool ReloadFocused();
  virtual bool DeleteData();
  virtual bool ExpandInputs();
  virtual bool CollapseInputs();
  virtual int32_t ShowInputsSummary(TSynopsis& synopsis);
  virtual bool ReviewIssues();
  virtual bool ShowIssues(const TInputs& inputs);
  // The current storage, else the storage list's focused one.
  virtual TStorage* GetSelectedStorage() const;
  // Runs the storages module's upgrade as one storage action.
  virtual bool UpgradeStorage(TUpgradeAction& upgrade);
  // ("Storages", the storage's display name), or ("Storages") for none.
  void SelectStorage(TStorage* storage);

  // The storage the location names; none at the list and the guide.
  TStorage* CurrentStorage() const { return current_; }
  // The storages selected in the list (the focused one when none is).
  std::vector<TStorage*> SelectedStorages() const;
  // The input tree's selected inputs.
  std::vector<TInput*> SelectedInputs() const;
  // False, after the message that tells where loaders are set, when the
  // storages module knows no loader class.
  bool CheckLoaders() const;
  // The application's first-run state ends (a storage was opened or made).
  void EndFirstRun() const;

  TStoragesModule* StoragesModule() const;
  TInputModule* InputModule() const;
  TReportModule* ReportModule() const;
  TBrowseModule* BrowseModule() const;
  // The imports of the input module, aimed at the current storage; none
  // without an input module. Made at first use (the modules come with the
  // dock's context, after its Initialise).
  TStorageImports* Imports();
  const TStoragesView& View() const { return view_; }
  const TStoragesPad& Pad() const { return pad_; }

  // --- Handlers.
  void mnuSaveClick();
  void mnuOpenClick();
  void mnuImportClick();
  void mnuImportSQL();
  void mnuCheckAllClick();
  void mnuCheckClick();
  void mnuReloadAllClick();
  void mnuReloadClick();
  void mnuReviewClick();
  void mnuExpandClick();
  void mnuCollapseClick();
  void mnuPropertiesClick();
  void mnuPurgeClick();
  void mnuClearClick();
  void mnuRemoveClick();
  void btnSplitStorageClick();
  void btnOpenDataFile();
  void btnOpenOldStorage();
  void pmDocumentPopup();
  void pmStoragesPopup();

  TfmeStorages* fmeStorages;
  TfmeInputs* fmeInputs;
  QWidget* pnlLocked;
  QLabel* lblLockedStorage;
  QAction* mnuCheck;
  QAction* mnuExpand;
  QAction* mnuCollapse;
  QMenu* pmStorages;
  QAction* mnuDown;
  QAction* mnuAddStorage;
  QAction* mnuOpen;
  QAction* mnuProperties;
  QAction* mnuDrop;
  QAction* mnuRemove;

 protected:
  void Initialise() override;
  void Finalise() override;

 private:
  void BuildFrames();
  void BuildPopups();
  void BuildTaskpad();
  // The view's facts from the widgets, and the pad they give.
  TStoragesView GatherView() const;
  void ApplyPad();
  // The popups' items, enabled by the pad (their keys follow them).
  void ApplyPopups();
  std::string DetailsHtml() const;
  // The open storages' display names, in list order.
  std::vector<std::string> OpenNames() const;
  // The input module's and the storages module's pending results.
  void ShowPendingResults();
  // Aims the input frame's tick at the engine before a run.
  void StartImportProgress();
  // Refreshes when something changed or a module has results to show.
  void RefreshAfter(bool changed);
  // Runs the operation; refreshes when it answers true.
  void Command(const char* name, bool (TdckStorages::*operation)());
  // Opens each file through the storages module (no refresh, no busy).
  void OpenEach(const std::vector<std::string>& files);
  // The files chosen in the open dialog (several allowed) in the user
  // folder "Storages".
  std::vector<std::string> ChooseFiles(const std::string& title, const std::string& filter,
                                       const std::string& extension);
  // The files opened through the storages module as one storage action on
  // its worker; `last` the last one opened (none when it failed).
  bool OpenOnWorker(const std::vector<std::string>& files, TStorage*& last);
  // Busy, the storages module reset, `open`, its finish, not busy.
  bool OpenBusy(const std::function<bool(TStoragesModule&)>& open);
  // The current storage, else the storages selected in the list.
  std::vector<TStorage*> StoragesToChange() const;
  // Each chosen file converted into a new storage, as one storage action.
  bool ConvertFiles(const std::string& title, const std::string& filter,
                    const std::string& extension, TAdvClass upgrade_class);
  // The input tree follows the engine's counters while an import runs.
  void StartImportRun();
  void EndImportRun();
  // The storage shown; let go (with its inputs) when it is freed, as a task
  // run closes every storage.
  void SetCurrent(TStorage* storage);

  std::unique_ptr<TStorageImports> imports_;
  std::unique_ptr<TStoragesUpgradeRunner> upgrade_runner_;
  std::unique_ptr<TQelImageList> ilTasks_;
  TStorage* current_ = nullptr;
  TResetWatch current_watch_;
  TModule* active_ = nullptr;
  std::function<void()> kept_idle_;
  bool idle_bound_ = false;
  // Whether the action being begun offers Stop.
  bool stop_offered_ = true;
  int32_t idle_level_ = 0;
  bool importing_ = false;
  std::unique_ptr<TImportProgressReader> progress_;
  TStoragesView view_;
  TStoragesPad pad_;
};
