#pragma once

// TdlgTask ("Task Properties"): one batch task's name, notification and
// enabled state ("General"), the schedules of its job ("Schedules", each
// through the Schedule Wizard) and its actions ("Actions", each kind through
// its own editor, TaskDialogEditors.h). Schedule changes act on the task's
// job object at once and reach the crontab when OK commits the task; action
// edits change the task's lists at once, and Cancel leaves them so. The
// rules are TaskDialogRules.h's. Main thread only.

#include <string>
#include <vector>

#include "controls/Dialogs.h"
#include "foundation/objects/AdvObjects.h"
#include "views/tasks/TaskDialogEditors.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TAdvScheduledTask;
class TBatchTask;
class TBatchTasks;
class TEmailSettings;
class TTaskActions;

class TdlgTask : public TdlgTallador {
  Q_OBJECT
 public:
  explicit TdlgTask(QWidget* parent = nullptr);
  ~TdlgTask() override;

  // The tasks dock's entry: the dialog on `task` of `tasks` with the
  // program's editors; without Cancel OK stands alone (schedule changes
  // act at once). True after OK.
  static bool Execute(QWidget* parent, TBatchTasks& tasks, TBatchTask& task, bool withCancel);
  using TdlgTallador::Execute;

  // Set before Execute; borrowed.
  void SetTask(TBatchTasks* tasks, TBatchTask* task);
  void SetWithCancel(bool with_cancel);
  TTaskDialogEditors Editors;
  // The mail settings: sending through the mail client shows the warning
  // that it needs someone at the display. The running program's unless set.
  TEmailSettings* EmailSettings = nullptr;
  // Storage names are shown relative to it.
  std::string StoragesFolder;

  TTaskActions& Actions() const { return *actions_; }
  // The job whose triggers the schedules are; none when it could not be had.
  TAdvScheduledTask* ScheduledJob() const;
  // The rows selected, in row order.
  std::vector<int32_t> SelectedActionRows() const;

  void LoadControls() override;
  void SaveControls() override;
  void UpdateControls() override;
  // The name checks; false keeps the dialog open on "General".
  bool FormCloseQuery();
  void done(int result) override;

  // Handlers and operations, public for the tests.
  void EditAction();
  void DeleteActions();
  void AddSchedule();
  bool EditSchedule(int index);
  void EditFocusedSchedule();
  void DeleteSchedule();
  std::string ChooseStorage(const std::string& current);
  void mnuImportToNewClick();
  void mnuImportDatabaseToNewClick();
  void mnuImportOrReloadClick(int kind);
  void mnuImportUsersClick();
  void mnuResolveIpsClick();
  void mnuSplitStorageClick();
  void mnuReportClick();
  void mnuImportCSVAliasesClick();

  QTabWidget* pcTasks;
  QWidget* tsGeneral;
  QLineEdit* edtName;
  QLineEdit* edtKey;
  QCheckBox* chkNotify;
  QLineEdit* edtNotify;
  QCheckBox* chkEnabled;
  QLabel* lblMapiWarning;
  QWidget* tsSchedules;
  QPushButton* btnAddSchedule;
  QPushButton* btnEditSchedule;
  QPushButton* btnDeleteSchedule;
  QTreeWidget* vewTriggers;
  QMenu* pmTriggers;
  QWidget* tsActions;
  QPushButton* btnAddAction;
  QPushButton* btnEditAction;
  QPushButton* btnDeleteAction;
  QTreeWidget* vewActions;
  QMenu* pmAddAction;
  QMenu* pmActions;
  QAction* mnuActionEdit;
  QAction* mnuActionDelete;

 private:
  void BuildGeneral();
  void BuildSchedules();
  void BuildActions();
  void WireHandlers();
  void FillTriggers();
  void FillActions();
  // The import wizard on a new item of the kind, added on Finish.
  void AddImportIntoNew(bool database);
  int FocusedTrigger() const;

  TBatchTasks* tasks_ = nullptr;
  TBatchTask* task_ = nullptr;
  TRef<TTaskActions> actions_;
};
