/*
 * Connects the storages dock to the import wizard code. The dock's methods are wrapped as host
 * callbacks, and an installed hook lets the dock start the wizard through a function it holds.
 */
#include "views/storages/StoragesDockWizards.h"

#include "views/docks/DockNavigators.h"
#include "views/storages/StoragesDocks.h"

// The lambdas hold the dock by reference, so the host must not outlive it.
TStorageWizardImports::THost StorageWizardHostOf(TdckStorages& dock) {
  TStorageWizardImports::THost host;
  host.owner = [&dock] { return &dock; };
  host.busy = [&dock] { return dock.IsBusy(); };
  host.current_storage = [&dock] { return dock.CurrentStorage(); };
  host.selected_storages = [&dock] { return dock.SelectedStorages(); };
  host.select_storage = [&dock](TStorage* storage) { dock.SelectStorage(storage); };
  host.run_import_action = [&dock](const std::function<void()>& work) {
    dock.RunImportAction(work);
  };
  host.run_module_action = [&dock](TModule& module, const std::function<void()>& work) {
    dock.RunActiveAction(module, work);
  };
  host.go_to_path = [&dock](const std::string& path) { dock.Navigator().GoToPath(path); };
  host.show_synopsis = [&dock](TSynopsis& synopsis) { dock.ShowSynopsis(synopsis); };
  host.end_first_run = [&dock] { dock.EndFirstRun(); };
  return host;
}

bool RunStorageWizardImport(TdckStorages& dock, bool database,
                            const std::vector<std::string>& files) {
  TTallador* app = dock.Context().application;
  if (!app) return false;
  // Lives for this call only, so its references to the dock and application end with it.
  TStorageWizardImports road(*app, StorageWizardHostOf(dock));
  // With files the wizard runs in file mode and `database` is not consulted; it counts only for an
  // empty list.
  return files.empty() ? road.RunImport(database) : road.ImportDroppedFiles(files);
}

void InstallStorageWizardRoad() {
  // Has to run before the dock uses the hook; running it again just assigns an equivalent
  // function.
  TdckStorages::WizardHook() = [](TdckStorages& dock, bool database,
                                  const std::vector<std::string>& files) {
    return RunStorageWizardImport(dock, database, files);
  };
}
