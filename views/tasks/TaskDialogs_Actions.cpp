// The task dialog's schedules and actions: adding, editing and deleting,
// each action kind through its editor (TaskDialogEditors.h).

#include <QTreeWidget>

#include "app/schedulers/AdvSchedulers.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskActions.h"
#include "app/tasks/TaskItems.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/SQLServers.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageNames.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "views/tasks/ScheduleWizards.h"
#include "views/tasks/TaskDialogRules.h"
#include "views/tasks/TaskDialogs.h"

namespace {

inline constexpr const char* kTaskNoStorageOpenMessage =
    "You must have a storage open before you can run the Storage Splitter Wizard.";

// The "Check" (kind 1) or "Reload" (kind 2) names.
TStorageNames& TaskStorageNamesOf(TBatchTask& task, int kind) {
  // Anything but 1 means the "Reload" names; the callers pass only 1 or 2. The reference leads
  // into the task itself, so changes through it take effect at once.
  return (kind == 1 ? task.Check() : task.Reload()).StorageNames();
}

}  // namespace

// ---- Schedules -------------------------------------------------------------

void TdlgTask::AddSchedule() {
  TAdvScheduledTask* job = ScheduledJob();
  if (!job) return;
  // The wizard works on a trigger already in the job, so one is added first and removed by its
  // index if the wizard does not succeed. That index holds only while nothing else adds or deletes
  // triggers in between.
  const int index = job->Triggers.Add();
  if (!EditSchedule(index)) job->Triggers.Delete(index);
  UpdateControls();
}

// False when there is no job or the wizard was not completed, which AddSchedule takes as the sign
// to undo. The index is not checked here; callers pass one they know to exist.
bool TdlgTask::EditSchedule(int index) {
  TAdvScheduledTask* job = ScheduledJob();
  if (!job) return false;
  TLifePtr<TwizSchedule> wizard = CreateInitialised<TwizSchedule>(this);
  return wizard->ExecuteFor(*job, index);
}

void TdlgTask::EditFocusedSchedule() {
  TAdvScheduledTask* job = ScheduledJob();
  if (!job || job->Triggers.Count() == 0) return;
  int index = FocusedTrigger();
  // With no current row FocusedTrigger gives -1 and the first schedule is edited; index 0 exists
  // because an empty list has already returned.
  if (index < 0 || index >= job->Triggers.Count()) index = 0;
  EditSchedule(index);
  UpdateControls();
}

void TdlgTask::DeleteSchedule() {
  TAdvScheduledTask* job = ScheduledJob();
  if (!job || job->Triggers.Count() == 0) return;
  int index = FocusedTrigger();
  if (index < 0 || index >= job->Triggers.Count()) index = 0;
  // Deletes without asking. The refresh then moves the focus to the row that took this place, or
  // to the new last row.
  job->Triggers.Delete(index);
  UpdateControls();
}

// ---- Adding actions --------------------------------------------------------

void TdlgTask::AddImportIntoNew(bool database) {
  if (!task_ || !Editors.import_into_new) return;
  // An unset loaders_known skips the test; only a definite "none" stops the wizard with the
  // message.
  if (Editors.loaders_known && !Editors.loaders_known()) {
    ShowInformation(std::string(kTaskNoLoadersMessage), 0);
    return;
  }
  // The database kind derives from the plain one, so one reference type holds both and a single
  // list keeps them.
  TRef<TTaskImportIntoNewStorage> item(database ? new TTaskImportDatabaseIntoNewStorage()
                                                : new TTaskImportIntoNewStorage());
  // The flags say which kind it is and that the item is new. On cancel the item has not reached
  // the task and goes away with its TRef; on success release() hands it to the list. The users,
  // split, report and CSV handlers follow the same pattern.
  if (!Editors.import_into_new(this, *item, database, true)) return;
  task_->ImportIntoNewStorages().Add(item.release());
  UpdateControls();
}

void TdlgTask::mnuImportToNewClick() { AddImportIntoNew(false); }

void TdlgTask::mnuImportDatabaseToNewClick() { AddImportIntoNew(true); }

void TdlgTask::mnuImportOrReloadClick(int kind) {
  if (!task_) return;
  const std::string chosen = ChooseStorage({});
  // Empty means nothing was picked, or there is no chooser and ChooseStorage returned the empty
  // name it was given.
  if (chosen.empty()) return;
  TaskStorageNamesOf(*task_, kind).AddNew(chosen, false);
  UpdateControls();
}

void TdlgTask::mnuImportUsersClick() {
  if (!task_ || !Editors.users) return;
  TRef<TTaskImportUser> item(new TTaskImportUser());
  if (!Editors.users(this, *item, true)) return;
  task_->ImportUsers().Add(item.release());
  UpdateControls();
}

void TdlgTask::mnuResolveIpsClick() {
  if (!task_ || !tasks_ || !Editors.resolve_ips) return;
  TRef<TTaskResolveIP> made(new TTaskResolveIP());
  // Kept because release() empties made, while the editor and a possible Remove still need the
  // item.
  TTaskResolveIP* item = made.get();
  // The item is in the list while it is edited, so that the storages list
  // offers the task's names with it; a cancelled edit takes it out again.
  task_->ResolveIps().Add(made.release());
  if (!Editors.resolve_ips(this, *tasks_, *task_, *item)) task_->ResolveIps().Remove(item);
  UpdateControls();
}

void TdlgTask::mnuSplitStorageClick() {
  if (!task_ || !Editors.split) return;
  // The splitter needs an open storage; EditAction makes the same test before it opens the editor
  // on an existing row.
  if (Editors.storages_open && !Editors.storages_open()) {
    ShowInformation(kTaskNoStorageOpenMessage, 0);
    return;
  }
  TRef<TTaskSplitStorage> item(new TTaskSplitStorage());
  if (!Editors.split(this, *task_, *item, true)) return;
  task_->SplitStorages().Add(item.release());
  UpdateControls();
}

void TdlgTask::mnuReportClick() {
  if (!task_ || !Editors.report) return;
  TRef<TReportTask> item(new TReportTask());
  const TReportTask* last = Editors.last_report ? Editors.last_report() : nullptr;
  if (last) item->Assign(last);
  // Set after Assign, so that the last report's settings serve as defaults but its type does not
  // carry over.
  item->ReportType = 0;
  if (!Editors.report(this, *task_, *item, true)) return;
  task_->Reports().Add(item.release());
  UpdateControls();
}

void TdlgTask::mnuImportCSVAliasesClick() {
  if (!task_ || !Editors.csv_import) return;
  TRef<TImportCsvTask> item(new TImportCsvTask());
  if (!Editors.csv_import(this, *item)) return;
  task_->CsvImports().Add(item.release());
  UpdateControls();
}

// ---- Editing and deleting actions -------------------------------------------

std::string TdlgTask::ChooseStorage(const std::string& current) {
  // Without a chooser the current name comes back: nothing is added for a new row, and an edited
  // row keeps its name.
  return Editors.choose_storage ? Editors.choose_storage(this, current) : current;
}

void TdlgTask::EditAction() {
  const std::vector<int32_t> rows = SelectedActionRows();
  // Exactly one row is needed, and its index must still lie within actions_, which the row numbers
  // refer to.
  if (!task_ || rows.size() != 1 || rows[0] >= actions_->Count()) return;
  const TTaskAction& action = *actions_->GetAction(rows[0]);
  switch (action.Kind) {
    case 0: {
      auto* item = AdvCast<TTaskImportIntoNewStorage>(action.Item);
      if (!item) break;
      // A database item also passes the cast to the base type above, so it has to be told apart
      // here. Its edit covers only the SQL host in its first input; with no inputs, or another
      // type of input, no editor opens.
      if (AdvCast<TTaskImportDatabaseIntoNewStorage>(item)) {
        TSqlHost* host = item->Inputs() && item->Inputs()->Count() > 0
                             ? AdvCast<TSqlHost>(item->Inputs()->GetInput(0))
                             : nullptr;
        if (host && Editors.sql_host) Editors.sql_host(this, *host);
      } else if (Editors.import_into_new) {
        // The flags are the reverse of adding: not a database import, and not a new item.
        Editors.import_into_new(this, *item, false, false);
      }
      break;
    }
    case 1:
    case 2: {
      const std::string chosen = ChooseStorage(action.Name());
      // The action itself stands for the storage name being replaced; the row shows the new name
      // after the refresh below.
      ReplaceTaskStorage(TaskStorageNamesOf(*task_, action.Kind), action, chosen);
      break;
    }
    case 3:
      if (auto* item = AdvCast<TTaskSplitStorage>(action.Item); item && Editors.split) {
        if (Editors.storages_open && !Editors.storages_open()) {
          ShowInformation(kTaskNoStorageOpenMessage, 0);
          break;
        }
        Editors.split(this, *task_, *item, false);
      }
      break;
    case 4:
      if (auto* item = AdvCast<TReportTask>(action.Item); item && Editors.report) {
        Editors.report(this, *task_, *item, false);
      }
      break;
    case 5:
      if (auto* item = AdvCast<TTaskImportUser>(action.Item); item && Editors.users) {
        Editors.users(this, *item, false);
      }
      break;
    case 6:
      if (auto* item = AdvCast<TTaskResolveIP>(action.Item); item && tasks_ && Editors.resolve_ips) {
        Editors.resolve_ips(this, *tasks_, *task_, *item);
      }
      break;
    case 7:
      if (auto* item = AdvCast<TImportCsvTask>(action.Item); item && Editors.csv_import) {
        Editors.csv_import(this, *item);
      }
      break;
    default:
      break;
  }
  // Runs whether or not an editor opened or was accepted, since editors work directly on the
  // task's items. It rebuilds actions_, so the action reference taken above must not be used after
  // it.
  UpdateControls();
}

void TdlgTask::DeleteActions() {
  if (!task_) return;
  // The rows are indexes into actions_ as last built, so the deletion must run before any refresh;
  // the lists are rebuilt only if something was removed.
  if (DeleteTaskActions(*task_, *actions_, SelectedActionRows())) UpdateControls();
}
