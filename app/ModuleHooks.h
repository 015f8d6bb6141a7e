#pragma once

// The workspace modules as the application object sees them: fourteen kinds,
// each made by its own part of the program and wired into the application's
// steps through one small table of hooks. A kind whose module is not built
// yet simply has no `create` hook: its slot stays empty and every step passes
// it by.
//
// The kinds are listed in the order the application makes them (Initialise);
// it frees them in its own fixed order (Finalise).
//
// Filling the hooks: each part of the program that makes a module adds one
// function that sets its kind's entry, and calls it from InstallModuleHooks
// (ModuleHooks.cpp). Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TAdvStringMatch;
class TExportModule;
class TModule;
class TResolveModule;
class TTallador;
class TTemplateModule;

enum class TModuleKind : uint8_t {
  Drilldown,
  Aliases,
  Storages,
  Input,
  Report,
  Templates,
  Template,
  Tasks,
  Task,
  Result,
  Resolve,
  Export,
  Profiles,
  Browse,
};
inline constexpr std::size_t kModuleKindCount = 14;

// "Drilldown", "Aliases", ... as the enumeration names them.
const char* ModuleKindName(TModuleKind kind);

// One module's part in the application's steps. Every hook is optional.
struct TModuleHook {
  // Initialise: makes the module. Unset: the module is absent.
  std::function<TRef<TModule>()> create;
  // Load, step 1: wires the module to the other modules and the settings
  // (after the application has given every document module its extension).
  std::function<void(TTallador&)> wire;
  // ApplySettings: hands the module its settings and folders (after the
  // application has given every document module its folder and file name).
  std::function<void(TTallador&)> apply_settings;
  // Load, step 8, and Save: the module's load and save. Unset for a document
  // module: its TDocumentModule Load and Save.
  std::function<void(TTallador&)> load;
  std::function<void(TTallador&)> save;
};

// What the application asks of particular modules besides the steps above.
// Unset: the answer given with each.
struct TWorkspaceHooks {
  // The storages module's registered loader classes (Load, step 10). Unset:
  // the step is left out, so the setting "Loader" stays as it was read.
  std::function<std::vector<std::string>(TTallador&)> loader_class_names;
  // The loader class name of each open storage, in list order (the support
  // text; their number decides the analysis on open). Unset: none open.
  std::function<std::vector<std::string>(TTallador&)> open_storage_loaders;
  // Opens a storage file through the storages module (OpenStorageFile).
  // Unset: nothing is opened.
  std::function<void(TTallador&, const std::string& file)> open_storage;
  // Whether the settings' "Drilldowns" task is ready to run: every storage
  // it names open and its analysis style known. Unset: false.
  std::function<bool(TTallador&)> drilldowns_ready;
  // Runs the analysis on open through the report module (reset, run with its
  // progress and stop bound by the caller, finish). Unset: nothing.
  std::function<void(TTallador&)> run_analysis;
  // Run, step 9: the drilldown module offers every registered analysis style
  // and runs its finishing step. Unset: the drilldown module's Finish.
  std::function<void(TTallador&)> finish_drilldowns;
  // The tasks module's look-up by unique id: true and the task's name when
  // it knows the task. Unset: no task is known.
  std::function<bool(TTallador&, const std::string& id, std::string& name)> find_task;
  // Appends a task id to the task module's queue. Unset: nothing.
  std::function<void(TTallador&, const std::string& id)> queue_task;
  // Execute, before the single-instance check, for a "-Task" start: whether
  // the start counts. One that does not ends the program with the exit code
  // the hook set. Unset: every start counts.
  std::function<bool(TTallador&)> task_start_counts;
  // Runs the task a "-Task" request names without a window; the program's
  // exit code. Unset: the task cannot run without a window (1).
  std::function<int(TTallador&, const std::string& id)> run_task_without_window;
  // The output folders of the batch tasks' storage splits, where a split
  // killed part-way leaves its working files (Load removes them). Unset:
  // none.
  std::function<std::vector<std::string>(TTallador&)> split_folders;
  // Adds the default "SummarySort" pairs from the drilldowns registered with
  // the drilldown module (the settings' defaults). Unset: none.
  std::function<void(const TTallador&, TAdvStringMatch& sort)> summary_sort_defaults;
};

struct TModuleHooks {
  std::array<TModuleHook, kModuleKindCount> modules;
  TWorkspaceHooks workspace;

  TModuleHook& operator[](TModuleKind kind) { return modules[static_cast<std::size_t>(kind)]; }
  const TModuleHook& operator[](TModuleKind kind) const {
    return modules[static_cast<std::size_t>(kind)];
  }
};

// The template module of the application (made and wired here); nullptr
// when absent.
TTemplateModule* TemplateModuleOf(const TTallador& app);
// The export module of the application (made and wired here); nullptr when
// absent.
TExportModule* ExportModuleOf(const TTallador& app);
// The resolve module of the application (made and wired here); nullptr when
// absent.
TResolveModule* ResolveModuleOf(const TTallador& app);

// Fills `hooks` with the modules the program has: the templates, template,
// export and resolve modules, and
// every part installed through the functions it calls (the drilldown and
// report modules, the storages and input modules, the aliases, profiles and
// browse modules, the tasks and result modules).
void InstallModuleHooks(TModuleHooks& hooks);

