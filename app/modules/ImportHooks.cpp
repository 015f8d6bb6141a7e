/*
 * Fills the application's hook table with functions for the storages module, the input module and
 * three workspace requests. None of the lambdas captures anything: each takes the application
 * object as its argument and, apart from the create hooks, finds its module again on every call.
 * An absent module therefore turns a hook into a no-op or an empty list. The two modules meet in
 * the input module's wire hook, which passes it a pointer to the storages module's list.
 */
#include "app/modules/ImportHooks.h"

#include <string>
#include <vector>

#include "app/ModuleHooks.h"
#include "app/Talladors.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "model/storage/StorageLists.h"
#include "reports/tasks/InputTasks.h"

namespace {

// The modules of these kinds; none when absent or of another class (a
// test's stand-in).
TStoragesModule* StoragesOf(const TTallador& app) {
  return AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages));
}

TInputModule* InputOf(const TTallador& app) {
  return AdvCast<TInputModule>(app.Module(TModuleKind::Input));
}

void InstallStoragesHooks(TModuleHooks& hooks) {
  TModuleHook& hook = hooks[TModuleKind::Storages];
  hook.create = [] { return TRef<TModule>(new TStoragesModule()); };
  hook.wire = [](TTallador& app) {
    if (TStoragesModule* storages = StoragesOf(app)) storages->Storages().SetProduct(app.Title());
  };
  hook.apply_settings = [](TTallador& app) {
    TStoragesModule* module = StoragesOf(app);
    if (!module) return;
    TStoragesModule& storages = *module;
    storages.SetStorageFiles(&app.Settings().Storages());
    storages.Storages().SetFolder(app.UserFolderOf("Storages"));
    TLoaderEngine& engine = storages.LoaderEngine();
    // Both defaults folders are resolved with ProgramFolderOf, the user one included; the loader
    // library, like the storages folder above, is resolved with UserFolderOf.
    engine.SetDefaultsFolder(app.ProgramFolderOf("Default Loader"));
    engine.SetUserDefaultsFolder(app.ProgramFolderOf("Settings"));
    engine.SetLibraryFolder(app.UserFolderOf("Loaders"));
    storages.SetVolumeClass(app.Settings().Volume);
  };
  hook.load = [](TTallador& app) {
    if (TStoragesModule* storages = StoragesOf(app)) storages->Load();
  };
  hook.save = [](TTallador& app) {
    if (TStoragesModule* storages = StoragesOf(app)) storages->Save();
  };
}

// Sets create, wire and apply_settings only; the load and save slots of this kind are left as they
// were.
void InstallInputHooks(TModuleHooks& hooks) {
  TModuleHook& hook = hooks[TModuleKind::Input];
  hook.create = [] { return TRef<TModule>(new TInputModule()); };
  hook.wire = [](TTallador& app) {
    TInputModule* input = InputOf(app);
    if (!input) return;
    // The input module keeps this raw pointer to look up display names. Without a storages module
    // it stays null, and the title taken from the storage's path is shown instead.
    if (TStoragesModule* storages = StoragesOf(app)) input->SetStorages(&storages->Storages());
    // Also kept as a raw pointer, so the task must outlive its use by the module. Its filters are
    // read at each import, not copied here.
    input->SetInputTask(&app.Settings().InputTask());
  };
  hook.apply_settings = [](TTallador& app) {
    TInputModule* input = InputOf(app);
    if (!input) return;
    // The limit is stored and reaches the engine at the next Run, while the two settings below go
    // to the engine at once.
    input->SetIssueLimit(app.Settings().Limit);
    input->SetAnonymiseUsers(app.Settings().AnonymiseUsers);
    input->SetProfileOnImport(app.Settings().ProfileOnImport);
  };
}

void InstallWorkspaceHooks(TModuleHooks& hooks) {
  TWorkspaceHooks& workspace = hooks.workspace;
  workspace.loader_class_names = [](TTallador& app) {
    std::vector<std::string> names;
    if (TStoragesModule* storages = StoragesOf(app)) {
      const TLoaderClasses& registry = storages->LoaderEngine().Registry();
      for (int32_t i = 0; i < registry.Count(); ++i) names.push_back(registry.GetFormatName(i));
    }
    return names;
  };
  workspace.open_storage_loaders = [](TTallador& app) {
    std::vector<std::string> names;
    if (TStoragesModule* storages = StoragesOf(app)) {
      // One name per storage, in list order and with repeats: two storages whose loaders share a
      // class give that name twice.
      for (int32_t i = 0; i < storages->Storages().Count(); ++i) {
        names.emplace_back(storages->Storages().GetStorage(i)->Loader()->ClassName());
      }
    }
    return names;
  };
  workspace.open_storage = [](TTallador& app, const std::string& file) {
    if (TStoragesModule* storages = StoragesOf(app)) storages->OpenStorage(file);
  };
}

}  // namespace

// The three calls fill separate parts of the table, so none depends on another having run first.
void InstallImportHooks(TModuleHooks& hooks) {
  InstallStoragesHooks(hooks);
  InstallInputHooks(hooks);
  InstallWorkspaceHooks(hooks);
}
