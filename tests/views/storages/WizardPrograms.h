#pragma once

// The running program made ready for the import wizard road's tests: its
// modules wired as at the program's start, its storages folder and an
// empty loader folder in a temporary folder, the issue limit 2, and the
// real loader library bound on request.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "model/storage/StorageLists.h"
#include "reports/tasks/Paths.h"
#include "tests/model/selection/TempFolder.h"

namespace storages_testing {

class TWizardProgram {
 public:
  // False when the program lacks the storages or input module.
  bool Prepare(TTallador& app) {
    for (const TModuleHook& hook : app.ModuleHooks().modules) {
      if (hook.wire) hook.wire(app);
    }
    storages = AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages));
    input = AdvCast<TInputModule>(app.Module(TModuleKind::Input));
    if (!storages || !input) return false;
    folder = temp.File("Storages") + "/";
    std::filesystem::create_directories(folder);
    app.Settings().Paths().SetMatch("Storages", folder);
    storages->Storages().SetFolder(folder);
    loaders = temp.File("loaders");
    std::filesystem::create_directories(loaders);
    std::filesystem::create_directories(temp.File("logs"));
    storages->LoaderEngine().SetLibraryFolder(loaders);
    storages->LoaderEngine().SetUserDefaultsFolder(loaders);
    app.Settings().Limit = 2;
    input->SetIssueLimit(2);
    return true;
  }
  // The loader library in the loader folder, bound.
  void BindLoaders() {
    std::filesystem::copy_file(TALLADOR_LOADER_LIBRARY, loaders + "/libloader.so",
                               std::filesystem::copy_options::overwrite_existing);
    storages->Load();
  }
  std::string WriteLog(const std::string& name, const std::string& text) {
    const std::string path = temp.File("logs/" + name);
    TTempFolder::Write(path, text);
    return path;
  }

  TTempFolder temp;
  TStoragesModule* storages = nullptr;
  TInputModule* input = nullptr;
  std::string folder;  // with its trailing "/"
  std::string loaders;
};

}  // namespace storages_testing
