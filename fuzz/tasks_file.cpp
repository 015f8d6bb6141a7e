// The user's tasks file (".Tasks") as the program loads it at start, headless
// runs too: the tasks module reads it, binds the tasks to the scheduler and
// looks at the last task's report tasks. Whatever the file holds, the tasks
// that loaded have every part, and no list of theirs holds an empty item.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskItems.h"
#include "app/tasks/TasksModules.h"
#include "foundation/collections/EmptyPlaces.h"
#include "fuzz/ApplicationClasses.h"
#include "fuzz/FuzzInputs.h"
#include "model/storage/StorageNames.h"
#include "reports/tasks/InputTasks.h"
#include "reports/tasks/ReportTasks.h"

namespace {

bool TaskHasEmptyPlace(const TBatchTask& task) {
  return HasEmptyPlace(task.ImportIntoNewStorages()) ||
         HasEmptyPlace(task.Check().StorageNames()) ||
         HasEmptyPlace(task.Reload().StorageNames()) || HasEmptyPlace(task.SplitStorages()) ||
         HasEmptyPlace(task.Reports()) || HasEmptyPlace(task.ImportUsers()) ||
         HasEmptyPlace(task.ResolveIps()) || HasEmptyPlace(task.CsvImports());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterApplicationClassesOnce();
  const std::string file = fuzzing::ScratchFileOf(data, size, ".Tasks");
  auto module = MakeRef<TTasksModule>();
  // A damaged file is refused with a synopsis line; what loaded before the
  // damage stays and must be whole too.
  module->TryLoadFromFile(file);
  const TBatchTasks& tasks = module->Tasks();
  for (int32_t i = 0; i < tasks.Count(); ++i) {
    const TBatchTask* task = tasks.GetTask(i);
    if (task == nullptr || TaskHasEmptyPlace(*task)) std::abort();
    (void)task->ActionCount();
  }
  (void)tasks.HasUpgradedReports();
  return 0;
}
