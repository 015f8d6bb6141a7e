/*
 * Connects the batch tasks to the rest of the application. InstallTaskHooks stores functions that
 * create the tasks, task and result modules, wire them, apply settings and answer the workspace's
 * requests about tasks. WireTaskModule lends the task module its neighbours and gives it callbacks
 * for work that needs further modules. The callbacks find those modules when they run, and a
 * missing one becomes a notice in the result and a failed action. The lookups at the end serve
 * both halves.
 */
#include "app/tasks/TaskHooks.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/ModuleHooks.h"
#include "app/Talladors.h"
#include "app/schedulers/CrontabBindings.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/TaskActions.h"
#include "app/tasks/TaskItems.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskLookups.h"
#include "app/tasks/TaskModules.h"
#include "app/tasks/TaskResolutions.h"
#include "app/tasks/TaskRunners.h"
#include "app/tasks/TaskSplits.h"
#include "app/tasks/TaskStarts.h"
#include "app/tasks/TaskUserImports.h"
#include "app/tasks/TasksModules.h"
#include "app/Settings.h"
#include "app/WorkspaceModules.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/InputModules.h"
#include "app/modules/ProfilesModules.h"
#include "app/modules/ResolveModules.h"
#include "app/modules/StoragesModules.h"
#include "app/users/DirectorySources.h"
#include "app/users/LdapDirectories.h"
#include "foundation/collections/AdvStringLists.h"
#include "model/selection/Synopses.h"
#include "reports/tasks/TemplateModules.h"

namespace {

// The neighbours are taken once as plain pointers, so they must exist when this runs and stay
// alive as long as the task module uses them. Tasks and the catalogue are parts of other modules,
// so those modules are tested for null before the part is reached.
void WireTaskModule(TTallador& app) {
  TTaskModule* module = TaskModuleOf(app);
  if (module == nullptr) return;
  if (TTasksModule* tasks = TasksModuleOf(app)) module->SetTasks(&tasks->Tasks());
  module->SetStoragesModule(AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages)));
  module->SetInputModule(AdvCast<TInputModule>(app.Module(TModuleKind::Input)));
  module->SetTemplateModule(TemplateModuleOf(app));
  module->SetResultModule(ResultModuleOf(app));
  if (TAliasesModule* aliases = AliasesModuleOf(app)) module->SetCatalogue(&aliases->Catalogue());
  module->SetEmailSettings(&app.Settings().Emails());
  module->SenderName = app.Title();
  // The callbacks hold the application by reference and, where they need it, the module by plain
  // pointer; neither may be gone when one is called.
  module->set_departments_rebind = [&app](bool rebind) { app.DepartmentsRebind() = rebind; };
  module->resolve_ips = [&app, module](TTaskResolveIP& item, TSynopsis& line) {
    auto* storages = AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages));
    TResolveModule* resolve = ResolveModuleOf(app);
    TAliasesModule* aliases = AliasesModuleOf(app);
    if (storages == nullptr || resolve == nullptr || aliases == nullptr) {
      // Style 7 is the one failures have in the result module too, so the notice shows up as a
      // failure line.
      constexpr uint8_t kNotice = 7;
      line.AddLine("Resolve IPs is not available in this version.", kNotice);
      return TTaskModule::TResolveOutcome::Failed;
    }
    return RunTaskResolution(*module, *storages, aliases->Catalogue(), *resolve, item, line);
  };
  module->split_storage = [&app, module](TTaskSplitStorage& item, TSynopsis& line) {
    auto* storages = AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages));
    TAliasesModule* aliases = AliasesModuleOf(app);
    if (storages == nullptr || aliases == nullptr) {
      constexpr uint8_t kNotice = 7;
      line.AddLine("Split storage is not available in this version.", kNotice);
      return false;
    }
    // The profiles module isn't required here: RunTaskSplit gets whatever the lookup returns,
    // whereas storages and aliases must be present.
    return RunTaskSplit(*module, *storages, aliases->Catalogue(), aliases->Drilldowns(),
                        ProfilesModuleOf(app), item, line);
  };
  // The aliases are written inside the aliases module's shared-files guard;
  // the LDAP bind file lies in the settings folder.
  module->import_users = [&app, module](TTaskImportUser& item, TSynopsis& line) {
    TAliasesModule* aliases = AliasesModuleOf(app);
    if (aliases == nullptr) {
      constexpr uint8_t kNotice = 7;
      line.AddLine(TaskKindTitle(5) + " is not available in this version.", kNotice);
      return false;
    }
    const std::string bind_file = app.ProgramFolderOf("Settings") + kDirectoryBindFileName;
    // The directory source is not made here but by the function passed along, when the import
    // calls it. That function holds the item by reference and the file name by value, so it must
    // not be kept beyond this call.
    return RunTaskUserImport(
        *module, aliases->Catalogue(), aliases->OnUpdating(),
        [&item, bind_file] { return MakeUserImportSource(item, bind_file); }, item, line);
  };
}

}  // namespace

// This only stores functions; no module exists until a create hook is called. The stored functions
// capture nothing and get the application as an argument, so the hooks can be filled before there
// is one.
void InstallTaskHooks(TModuleHooks& hooks) {
  // The tasks' jobs live in the user's crontab; without the crontab command
  // the scheduler stays unconnected and tasks are never scheduled.
  hooks[TModuleKind::Tasks].create = [] {
    return TRef<TModule>(new TTasksModule(std::make_unique<TCrontabSchedulerBinding>()));
  };
  hooks[TModuleKind::Tasks].wire = [](TTallador& app) {
    if (TTasksModule* tasks = TasksModuleOf(app)) {
      // With the title "App" the pattern is "App [%s]". The scheduler binding finds jobs by name,
      // so a different title leads to different job names.
      tasks->Tasks().JobNamePattern = app.Title() + " [%s]";
    }
  };
  // A job's status is read from the runner's files beside the results.
  hooks[TModuleKind::Tasks].apply_settings = [](TTallador& app) {
    TTasksModule* tasks = TasksModuleOf(app);
    TResultModule* results = ResultModuleOf(app);
    if (tasks == nullptr || results == nullptr) return;
    // Another kind of scheduler, or none, gives null and is left alone, as the state folder
    // belongs to the crontab binding. Each time the settings are applied the folder is passed
    // again, so it follows the results folder.
    if (auto* crontab = dynamic_cast<TCrontabSchedulerBinding*>(tasks->Scheduler())) {
      crontab->SetStateFolder(results->Folder());
    }
  };
  hooks[TModuleKind::Task].create = [] { return TRef<TModule>(new TTaskModule()); };
  hooks[TModuleKind::Task].wire = &WireTaskModule;
  hooks[TModuleKind::Result].create = [] { return TRef<TModule>(new TResultModule()); };
  // The task's name when the request names a task that can run; otherwise
  // the reason it cannot.
  hooks.workspace.find_task = [](TTallador& app, const std::string& id, std::string& name) {
    TTasksModule* tasks = TasksModuleOf(app);
    // Without a tasks module the name is left untouched, so on false it holds a reason only if the
    // caller finds it changed.
    if (tasks == nullptr) return false;
    const TTaskCommandMatch match = FindTaskForCommand(tasks->Tasks(), id);
    name = match.task != nullptr ? match.task->Name : match.reason;
    return match.task != nullptr;
  };
  // The task's Unique joins the queue, also when the request named it.
  hooks.workspace.queue_task = [](TTallador& app, const std::string& id) {
    TTasksModule* tasks = TasksModuleOf(app);
    TTaskModule* module = TaskModuleOf(app);
    if (tasks == nullptr || module == nullptr) return;
    // The request is matched afresh, not taken over from find_task. If nothing matches any more,
    // nothing is queued and the caller isn't told.
    const TTaskCommandMatch match = FindTaskForCommand(tasks->Tasks(), id);
    if (match.task != nullptr) module->Queue().Add(match.task->Unique);
  };
  hooks.workspace.split_folders = [](TTallador& app) {
    std::vector<std::string> folders;
    if (TTasksModule* tasks = TasksModuleOf(app)) {
      for (int32_t i = 0; i < tasks->Tasks().Count(); ++i) {
        const TTaskSplitStorages& splits = tasks->Tasks().GetTask(i)->SplitStorages();
        for (int32_t k = 0; k < splits.Count(); ++k) {
          // There is one entry for each split item, in task order; repeated and empty folders are
          // kept, so the receiver has to allow for both.
          folders.push_back(splits.GetItem(k)->OutputFolder);
        }
      }
    }
    return folders;
  };
  hooks.workspace.task_start_counts = &TaskStartCounts;
  hooks.workspace.run_task_without_window = [](TTallador& app, const std::string& id) {
    // With no window to show it, output goes to the standard streams, and the runner's return
    // value is passed on unchanged.
    return RunTaskWithoutWindow(app, id, std::cout, std::cerr);
  };
}

// Callers have to expect null from these three lookups, as the hooks above do before they use a
// module.
TTaskModule* TaskModuleOf(const TTallador& app) {
  return AdvCast<TTaskModule>(app.Module(TModuleKind::Task));
}

TTasksModule* TasksModuleOf(const TTallador& app) {
  return AdvCast<TTasksModule>(app.Module(TModuleKind::Tasks));
}

TResultModule* ResultModuleOf(const TTallador& app) {
  return AdvCast<TResultModule>(app.Module(TModuleKind::Result));
}
