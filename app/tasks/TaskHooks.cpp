#include "app/tasks/TaskHooks.h"

#include "app/ModuleHooks.h"
#include "app/Talladors.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskLookups.h"
#include "app/tasks/TasksModules.h"

void InstallTaskHooks(TModuleHooks& hooks) {
  hooks[TModuleKind::Tasks].create = [] { return TRef<TModule>(new TTasksModule()); };
  hooks[TModuleKind::Tasks].wire = [](TTallador& app) {
    if (TTasksModule* tasks = TasksModuleOf(app)) {
      tasks->Tasks().JobNamePattern = app.Title() + " [%s]";
    }
  };
  hooks[TModuleKind::Result].create = [] { return TRef<TModule>(new TResultModule()); };
  // The task's name when the request names a task that can run; otherwise
  // the reason it cannot.
  hooks.workspace.find_task = [](TTallador& app, const std::string& id, std::string& name) {
    TTasksModule* tasks = TasksModuleOf(app);
    if (tasks == nullptr) return false;
    const TTaskCommandMatch match = FindTaskForCommand(tasks->Tasks(), id);
    name = match.task != nullptr ? match.task->Name : match.reason;
    return match.task != nullptr;
  };
}

TTasksModule* TasksModuleOf(const TTallador& app) {
  return AdvCast<TTasksModule>(app.Module(TModuleKind::Tasks));
}

TResultModule* ResultModuleOf(const TTallador& app) {
  return AdvCast<TResultModule>(app.Module(TModuleKind::Result));
}
