/*
 * Builds the copy completely before the list sees it: the fields are assigned first, then Unique,
 * job name and scheduler are set over them, the crontab job is copied, and the list takes the task
 * over last.
 */
#include "views/tasks/TaskDuplicates.h"

#include "app/schedulers/CrontabBindings.h"
#include "app/schedulers/ScheduledJobCopies.h"
#include "app/tasks/BatchTasks.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvFormats.h"

TBatchTask* DuplicateBatchTask(TBatchTasks& tasks, const TBatchTask& task) {
  auto copy = MakeRef<TBatchTask>();
  copy->Assign(&task);
  copy->Unique = tasks.NewUnique();
  copy->Job = Format(tasks.JobNamePattern, {copy->Unique});
  copy->SetScheduler(tasks.Scheduler());
  if (auto* crontab = dynamic_cast<TCrontabSchedulerBinding*>(tasks.Scheduler())) {
    try {
      CopyScheduledJob(crontab->Scheduler(), task.Job, copy->Job,
                       "-Task \"" + copy->Unique + "\"");
    } catch (const EAdvanced&) {
      // The copy stays without a job: its status reads so at the refresh.
    }
  }
  copy->Refresh();
  // Read before release() gives the task up; the caller only borrows it.
  TBatchTask* added = copy.get();
  tasks.Add(copy.release());
  return added;
}
