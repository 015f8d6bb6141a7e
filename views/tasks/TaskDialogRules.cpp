/*
 * Holds the task dialog's rules apart from its widgets: checking a task's name, turning the notify
 * addresses into text and back, and deleting, replacing and describing actions. The rows of a
 * TTaskActions come from several lists of one TBatchTask, and a row's Kind tells which list its
 * entry has to be removed from. The functions that delete or replace answer whether the task
 * changed, and TaskNameProblem answers an empty string when the name is acceptable.
 */
#include "views/tasks/TaskDialogRules.h"

#include <algorithm>

#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskActions.h"
#include "foundation/support/AdvStrings.h"
#include "model/inputs/Redactions.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "views/reports/EmailSendRules.h"

namespace {

bool SameTaskName(std::string_view a, std::string_view b) { return StringCompareInsensitive(a, b) == 0; }

}  // namespace

std::string TaskNameProblem(const TBatchTasks& tasks, const TBatchTask& task, std::string_view name) {
  if (name.empty()) return std::string(kTaskNameEmptyMessage);
  // The task's own name is accepted before the others are searched, ignoring case, so changing
  // "Backup" to "backup" is allowed.
  if (SameTaskName(name, task.Name)) return {};
  for (int32_t i = 0; i < tasks.Count(); ++i) {
    const TBatchTask* other = tasks.GetTask(i);
    if (other != &task && SameTaskName(other->Name, name)) return std::string(kTaskNameTakenMessage);
  }
  return {};
}

std::string TaskNotifyText(const TEmailTask& notify) {
  std::string text;
  for (int32_t i = 0; i < notify.Tos().Count(); ++i) {
    if (i > 0) text += ", ";
    text += notify.Tos().GetString(i);
  }
  return text;
}

void SetTaskNotifyText(TEmailTask& notify, std::string_view text) { SetReportAddressList(notify.Tos(), text); }

namespace {

// Removes the first name of the list equal to the row's.
bool RemoveTaskStorageName(TStorageNames& names, const TStorageName& row) {
  // Names are matched by text and date prefix together, so a row with the prefix does not remove a
  // plain entry of the same name.
  const int32_t index = names.IndexOfName(row.Name(), row.PrefixDate());
  if (index < 0) return false;
  names.Remove(names.GetName(index));
  return true;
}

bool RemoveTaskItem(TAdvList& list, const TAdvObject* item) {
  // The pointer is only looked up and not dereferenced, so a row whose item has already left the
  // list is answered with false.
  if (item == nullptr || list.IndexOf(item) < 0) return false;
  list.Remove(item);
  return true;
}

}  // namespace

bool DeleteTaskActions(TBatchTask& task, const TTaskActions& actions, const std::vector<int32_t>& rows) {
  bool removed = false;
  // The rows are taken from last to first. Each index refers to the actions passed in, and one
  // outside their range is skipped.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if (*row < 0 || *row >= actions.Count()) continue;
    const TTaskAction& action = *actions.GetAction(*row);
    switch (action.Kind) {
      // The |= operator evaluates its right side every time, so later rows are still removed after
      // a first success; with || they would be skipped.
      case 0: removed |= RemoveTaskItem(task.ImportIntoNewStorages(), action.Item); break;
      case 1: removed |= RemoveTaskStorageName(task.Check().StorageNames(), action); break;
      case 2: removed |= RemoveTaskStorageName(task.Reload().StorageNames(), action); break;
      case 3: removed |= RemoveTaskItem(task.SplitStorages(), action.Item); break;
      case 4: removed |= RemoveTaskItem(task.Reports(), action.Item); break;
      case 5: removed |= RemoveTaskItem(task.ImportUsers(), action.Item); break;
      case 6: removed |= RemoveTaskItem(task.ResolveIps(), action.Item); break;
      case 7: removed |= RemoveTaskItem(task.CsvImports(), action.Item); break;
      default: break;
    }
  }
  return removed;
}

bool ReplaceTaskStorage(TStorageNames& names, const TStorageName& current, std::string_view chosen) {
  if (chosen.empty() || (chosen == current.Name() && !current.PrefixDate())) return false;
  bool changed = RemoveTaskStorageName(names, current);
  // If the chosen storage is already listed, only the old one goes: replacing A by B in A, B
  // leaves B and still counts as a change.
  if (!names.ExistsName(chosen, false)) {
    names.AddNew(chosen, false);
    changed = true;
  }
  return changed;
}

std::string TaskActionTitle(const TTaskAction& action) {
  // The range is tested first because the kind may have no title; such an action gets an empty
  // one.
  return action.Kind >= 0 && action.Kind < kTaskActionKinds ? TaskKindTitle(action.Kind) : std::string();
}

std::string TaskActionDescription(const TTaskAction& action) { return RedactSecrets(action.Description); }
