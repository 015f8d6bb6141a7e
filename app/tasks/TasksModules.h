#pragma once

// TTasksModule: the document module of the user's batch tasks, kept in a
// ".Tasks" file, and the owner of the one scheduler connection. It deletes
// tasks together with their scheduled jobs. Failures become lines of style 7
// in its synopsis, "Task Summary".
//
// The main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/tasks/SchedulerBindings.h"
#include "reports/tasks/DocumentModules.h"

class TBatchTask;
class TBatchTasks;

class TTasksModule : public TDocumentModule {
  ADV_CLASS(TTasksModule, TDocumentModule)

  // Extension ".Tasks"; the scheduler (none: tasks are never scheduled) is
  // given to the tasks.
  explicit TTasksModule(std::unique_ptr<TAdvSchedulerBinding> scheduler = nullptr);

  TBatchTasks& Tasks() const { return *tasks_; }  // owned
  TAdvSchedulerBinding* Scheduler() const { return scheduler_.get(); }

  TAdvPersistent& Document() override;
  bool IsEmpty() override;
  // No task.
  void Clear() override;
  // The document module's load, then the notice of empty items left out
  // and the upgrade notice.
  bool TryLoadFromFile(const std::string& file) override;
  // Adds the tasks of the file whose Unique is not here yet, then the
  // notices; failure: "Unable to merge from file <b>%s.</b>".
  void Merge(const std::string& file);
  // Deletes the task's job (a failure is reported and the deletion goes on),
  // then the task; an invalid index: "No task was specified for deletion.".
  void DeleteTask(int32_t index);
  void DeleteTaskObject(const TBatchTask* task);
  // Every task, from the last.
  void DeleteAll();
  TBatchTask* FindTask(std::string_view unique) const;
  bool HasTask(std::string_view unique) const;

 protected:
  ~TTasksModule() override;

 private:
  void NoticeUpgradedReports();
  // "<b>N</b> empty items of the tasks file <b>F</b> were left out.".
  void NoticeRefusedItems(const std::string& file);

  std::unique_ptr<TAdvSchedulerBinding> scheduler_;
  TRef<TBatchTasks> tasks_;
};
