#include "views/import/ImportWizardRuns.h"

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "controls/CheckBoxes.h"
#include "controls/LifeCycles.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "model/selection/HitFilters.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/Storages.h"
#include "reports/tasks/InputTasks.h"
#include "views/import/FormatChoices.h"
#include "views/import/WizardInput.h"

bool HasDatabaseLoader(const TLoaderEngine& engine) {
  const TLoaderClasses& registry = engine.Registry();
  for (int32_t i = 0; i < registry.Count(); ++i) {
    if (IsDatabaseLoaderName(registry.GetFormatName(i))) return true;
  }
  return false;
}

bool RunImportWizard(TTallador& app, QWidget* owner, bool database,
                     const std::string& storage_path) {
  auto* storages = AdvCast<TStoragesModule>(app.Module(TModuleKind::Storages));
  auto* input = AdvCast<TInputModule>(app.Module(TModuleKind::Input));
  if (!storages || !input) return false;
  if (storages->LoaderEngine().Registry().Count() == 0) {
    ShowInformation(TwizInput::kNoLoaders, 0);
    return false;
  }
  TSettings& settings = app.Settings();
  TInputTask& task = settings.InputTask();
  TLifePtr<TwizInput> wizard(new TwizInput(owner));
  wizard->SetStoragesModule(storages);
  wizard->SetSettings(&settings);
  wizard->SetInputModule(input);
  wizard->RunInitialise();
  wizard->SetDatabaseMode(database);
  wizard->Task = &task;
  wizard->StoragePath = storage_path;
  if (!wizard->Execute()) return false;

  settings.Loader = wizard->LoaderName;
  settings.QuickAnalysis = wizard->chkAnalysis->isChecked();
  settings.LastStorage = wizard->StoragePath;
  TStorage* storage = wizard->NewStorageChosen() && !wizard->ChosenStorage()
                          ? storages->CreateStorage(wizard->StoragePath)
                          : storages->OpenStorage(wizard->StoragePath);
  if (!storage) return false;
  if (TLoader* loader = wizard->Loader()) storage->SetLoader(AdvClone(loader));
  storage->Filters()->Assign(&task.Filters());
  input->SetStorage(storage);
  input->SetInputTask(&task);
  if (!wizard->chkImport->isChecked()) {
    input->MergeInputs(wizard->Inputs());
    return true;
  }
  input->Reset();
  const bool imported = input->ImportNewFiles(wizard->Inputs());
  input->Finish();
  return imported;
}
