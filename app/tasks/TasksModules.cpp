/*
 * Keeps the list of batch tasks together with its file and its scheduled jobs, and turns trouble
 * into synopsis lines. Loading and merging share two notice methods, which ask the list what it
 * noted about the file. The delete methods all end in DeleteTask, which deals with the job before
 * the task leaves the list; Clear empties the list without going that way.
 */
#include "app/tasks/TasksModules.h"

#include "app/tasks/BatchTasks.h"
#include "app/tasks/SchedulerBindings.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"
#include "model/selection/Synopses.h"

namespace {

constexpr uint8_t kTasksFailureStyle = 7;

}  // namespace

TTasksModule::TTasksModule(std::unique_ptr<TAdvSchedulerBinding> scheduler)
    : scheduler_(std::move(scheduler)), tasks_(new TBatchTasks()) {
  SetExtension(".Tasks");
  Synopsis().SetName("Task Summary");
  tasks_->SetScheduler(scheduler_.get());
}

TTasksModule::~TTasksModule() = default;

TAdvPersistent& TTasksModule::Document() { return *tasks_; }

bool TTasksModule::IsEmpty() { return tasks_->Count() == 0; }

void TTasksModule::Clear() { tasks_->Clear(); }

void TTasksModule::NoticeUpgradedReports() {
  if (tasks_->HasUpgradedReports()) {
    Report("Some tasks were upgraded from a previous version. You may need to upgrade your "
           "storages.",
           kTasksFailureStyle);
  }
}

void TTasksModule::NoticeRefusedItems(const std::string& file) {
  const int32_t refused = tasks_->RefusedItems();
  if (refused == 0) return;
  Report(Format("<b>%d</b> empty %s of the tasks file <b>%s</b> %s left out.",
                {refused, StringPlural("item", refused), DisplayPath(file),
                 refused == 1 ? "was" : "were"}),
         kTasksFailureStyle);
}

bool TTasksModule::TryLoadFromFile(const std::string& file) {
  const bool loaded = inherited::TryLoadFromFile(file);
  // The notices are given whether the load answered true or false; only a raised failure skips
  // them.
  NoticeRefusedItems(file);
  NoticeUpgradedReports();
  return loaded;
}

void TTasksModule::Merge(const std::string& file) {
  try {
    tasks_->MergeFromFile(file);
    NoticeRefusedItems(file);
    NoticeUpgradedReports();
  } catch (...) {
    NoticeRefusedItems(file);
    Report("Unable to merge from file <b>" + DisplayPath(file) + ".</b>", kTasksFailureStyle);
  }
}

void TTasksModule::DeleteTask(int32_t index) {
  if (index < 0 || index >= tasks_->Count()) {
    Report("No task was specified for deletion.", kTasksFailureStyle);
    return;
  }
  TBatchTask* task = tasks_->GetTask(index);
  // A failure is caught here so that the task still leaves the list, and DeleteAll still reaches
  // the remaining tasks.
  try {
    task->DeleteJob();
  } catch (...) {
    Report("Unable to correctly delete the task <b>" + EncodeHTML(task->Name) + ".</b>",
           kTasksFailureStyle);
  }
  tasks_->Remove(task);  // by identity: the list has no order of its own
}

void TTasksModule::DeleteTaskObject(const TBatchTask* task) {
  // Stays -1 when the task is not in the list, so DeleteTask reports that instead of deleting
  // another one. The pointer is only compared, not followed.
  int32_t index = -1;
  for (int32_t i = 0; i < tasks_->Count(); ++i) {
    if (tasks_->GetTask(i) == task) index = i;
  }
  DeleteTask(index);
}

void TTasksModule::DeleteAll() {
  // Going down keeps the indexes still to come valid: three tasks are deleted as 2, 1, 0.
  for (int32_t i = tasks_->Count() - 1; i >= 0; --i) DeleteTask(i);
}

TBatchTask* TTasksModule::FindTask(std::string_view unique) const {
  return tasks_->FindByUnique(unique);
}

bool TTasksModule::HasTask(std::string_view unique) const { return tasks_->ExistsUnique(unique); }
