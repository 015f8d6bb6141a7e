/*
 * Resolves the text of a request to one runnable task, by id first and then by name, or gives the
 * reason why there is none.
 */
#include "app/tasks/TaskLookups.h"

#include "app/tasks/BatchTasks.h"
#include "foundation/support/AdvFormats.h"

TTaskCommandMatch FindTaskForCommand(const TBatchTasks& tasks, std::string_view text) {
  TTaskCommandMatch match;
  // Text in the form of an id that matches no task still goes on to the search by name.
  if (IsTaskUnique(text)) match.task = tasks.FindByUnique(text);
  if (match.task != nullptr) return match;
  const std::vector<int32_t> named = tasks.IndexesOfName(text);
  if (named.empty()) {
    match.reason = Format("No task has the id or the name '%s'.", {text});
  } else if (named.size() > 1) {
    match.reason = Format("%d tasks are named '%s': give the task's id instead.",
                          {static_cast<int32_t>(named.size()), text});
  } else if (!IsTaskUnique(tasks.GetTask(named[0])->Unique)) {
    match.reason = Format("The task '%s' has no valid id and cannot run.", {text});
  } else {
    match.task = tasks.GetTask(named[0]);
  }
  return match;
}
