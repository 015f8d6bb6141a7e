/*
 * Keeps the list of storages together with the engine that supplies their loader classes, and
 * reports failures as synopsis lines instead of letting them reach the caller. Load binds the
 * loader libraries before it opens the remembered storages, and Save records the list for the next
 * Load. Changes to a storage share one open, change, save and close sequence. An upgrade closes
 * any listed storage at its target path, runs as the current upgrade so that Stop and Progress can
 * reach it, and its result is opened when it succeeded.
 */
#include "app/modules/StoragesModules.h"

#include "app/imports/LoaderActions.h"
#include "app/modules/UpgradeActions.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/support/AdvStrings.h"
#include "model/loaders/LoaderClasses.h"
#include "model/selection/StringSets.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageLists.h"

namespace {

constexpr uint8_t kStorageFailure = 7;

}  // namespace

TStoragesModule::TStoragesModule()
    : loader_engine_(MakeRef<TLoaderEngine>()), storages_(MakeRef<TStorages>()) {
  Synopsis().SetName("Storage Summary");
}

TStoragesModule::~TStoragesModule() {
  // Objects of library classes go before the libraries.
  storages_ = nullptr;
  loader_engine_ = nullptr;
}

std::string TStoragesModule::ShownName(const std::string& path) const {
  return EncodeHTML(storages_->DisplayName(path));
}

void TStoragesModule::BindLibraries() {
  loader_engine_->SetActionCount(1);
  RunEngine(loader_engine_.get());
  // A library that could not be used costs one line each and does not keep the others from
  // serving.
  for (const TSkippedLibrary& skipped : loader_engine_->Skipped()) {
    AddSynopsis(Format("The loader library <b>%s</b> was not loaded.",
                       {EncodeHTML(skipped.file_name)}) +
                    " <i>" + EncodeHTML(skipped.reason) + " </i>",
                kStorageFailure);
  }
  loader_engine_->Registry().SetSorted(true);
}

void TStoragesModule::Load() {
  // Once classes are bound a further call does nothing, so neither the libraries nor the storages
  // are loaded twice.
  if (loader_engine_->HasClasses()) return;
  try {
    BindLibraries();
    if (!loader_engine_->HasClasses()) {
      Report("Could not locate any loader libraries in the folder <b>" +
                 EncodeHTML(loader_engine_->LibraryFolder()) + ".</b> " +
                 "You may need to reinstall the software.",
             kStorageFailure);
      return;
    }
    try {
      loader_engine_->LoadDefaults();
    } catch (const EAdvanced&) {
      // Unreadable defaults are ignored: the loaders keep their own.
    }
    if (storage_files_) {
      for (int32_t i = 0; i < storage_files_->Count(); ++i) {
        // OpenStorage reports its own failure and returns null, so one bad file does not keep the
        // following ones from opening.
        OpenStorage(storage_files_->GetString(i));
      }
    }
  } catch (...) {
    Report("Issues were found while opening the loader libaries.", kStorageFailure);
  }
}

void TStoragesModule::Save() {
  // Without loader classes no storages were opened by Load; leaving here keeps the remembered file
  // list instead of overwriting it with an empty one.
  if (!loader_engine_->HasClasses()) return;
  if (storage_files_) {
    storage_files_->Clear();
    for (int32_t i = 0; i < storages_->Count(); ++i) storage_files_->Add(storages_->GetStorage(i)->Path());
  }
  try {
    loader_engine_->SaveDefaults();
  } catch (...) {
    Report(Format("Unable to save the loader defaults <b>%s.</b>",
                  {EncodeHTML(loader_engine_->DefaultsPath())}),
           kStorageFailure);
  }
}

TStorage* TStoragesModule::CreateStorage(const std::string& file) {
  TStorage* storage = storages_->Force(file);
  // Copied now because the failure line needs the path after the storage has been removed from the
  // list.
  const std::string path = storage->Path();
  try {
    // The new storage is written once and closed again, so the caller gets it closed. On failure
    // it also leaves the list and null is returned.
    storage->CreateNew();
    try {
      storage->Save();
    } catch (...) {
      storage->Close();
      throw;
    }
    storage->Close();
    return storage;
  } catch (...) {
    storages_->Remove(storage);
    Report(Format("Unable to create the storage <b>%s.</b>", {ShownName(path)}), kStorageFailure);
    return nullptr;
  }
}

TStorage* TStoragesModule::OpenStorage(const std::string& file) {
  try {
    // Letter case does not matter: "Data.STORAGE" passes, while "Data.txt" raises and ends in the
    // failure line below.
    if (!AsciiEqualsIgnoreCase(PathExtension(file), ".storage")) {
      Error("Open", Format("%s is not a valid Storage.", {file}));
    }
    return storages_->Open(file);
  } catch (...) {
    Report(Format("Unable to open the storage <b>%s.</b>", {ShownName(storages_->Path(file))}),
           kStorageFailure);
    return nullptr;
  }
}

void TStoragesModule::CloseStorage(TStorage* storage) {
  if (!storage) return;
  // The path is copied first, since the storage may no longer exist when a failure is reported.
  const std::string path = storage->Path();
  try {
    storages_->Remove(storage);
  } catch (...) {
    Report(Format("Unable to delete storage <b>%s.</b>", {ShownName(path)}), kStorageFailure);
  }
}

void TStoragesModule::DeleteStorage(TStorage* storage) {
  if (!storage) return;
  try {
    storage->Delete();
  } catch (...) {
    Report(Format("Unable to permanently delete storage <b>%s.</b>", {ShownName(storage->Path())}),
           kStorageFailure);
  }
  // This follows whether or not the deletion worked, so the storage leaves the list even when its
  // file could not be deleted. The pointer must not be used afterwards.
  CloseStorage(storage);
}

// Runs `change` on an opened storage and saves it. A read-only storage gets `read_only_line` and
// is neither changed nor saved. The inner handler closes only what was opened: a failing Open goes
// straight to the outer one, while a failing change or save closes the storage first. Both end as
// `failure_line`, and no exception from the work reaches the caller.
template <class Change>
void TStoragesModule::ChangeStorage(TStorage* storage, const char* read_only_line,
                                    const char* failure_line, Change&& change) {
  if (!storage) return;
  const std::string name = ShownName(storage->Path());
  try {
    storage->Open();
    try {
      if (storage->ReadOnly()) {
        Report(Format(read_only_line, {name}), kStorageFailure);
      } else {
        change(*storage);
        storage->Save();
      }
    } catch (...) {
      storage->Close();
      throw;
    }
    storage->Close();
  } catch (...) {
    Report(Format(failure_line, {name}), kStorageFailure);
  }
}

void TStoragesModule::DeletePeriods(TStorage* storage, const TAdvSet& days) {
  ChangeStorage(storage, "Unable to delete periods from read-only storage <b>%s.</b>",
                "Unable to delete periods from storage <b>%s.</b>",
                [&](TStorage& open) { open.RemoveDays(days); });
}

void TStoragesModule::DeletePeriodsFrom(const TStorages& storages, const TAdvSet& days) {
  // Each storage is opened, saved and reported by itself, so a failure in one leaves the rest to
  // be handled.
  for (int32_t i = 0; i < storages.Count(); ++i) DeletePeriods(storages.GetStorage(i), days);
}

void TStoragesModule::DeletePeriodsAll(const TAdvSet& days) { DeletePeriodsFrom(*storages_, days); }

void TStoragesModule::ClearDataFrom(const TStorages& storages) {
  for (int32_t i = 0; i < storages.Count(); ++i) ClearData(storages.GetStorage(i));
}

void TStoragesModule::ClearData(TStorage* storage) {
  ChangeStorage(storage, "Unable to clear data from read-only storage <b>%s.</b>",
                "Unable to clear data from storage <b>%s.</b>",
                [](TStorage& open) { open.ClearData(); });
}

TAdvClass TStoragesModule::SetVolumeClass(const std::string& class_name) {
  // The name comes from the settings file: only a volume class is taken.
  TAdvClass volume_class = Factory().GetClass(class_name);
  // An unknown name, a class that cannot be created or one that is no volume gives null and leaves
  // the present volume class in force.
  if (!volume_class || !volume_class->create ||
      !volume_class->IsClassByName(TAfsVolume::ClassInfo())) {
    return nullptr;
  }
  storages_->SetVolumeClass(volume_class);
  return volume_class;
}

bool TStoragesModule::IsEmpty() const { return storages_->Count() == 0; }

bool TStoragesModule::HasHits() const { return storages_->SumHits() > 0; }

bool TStoragesModule::RunUpgrade(TUpgradeAction& upgrade) {
  // The new storage is made like the module's own; an open storage of the
  // target's path goes first (the conversion never replaces a file).
  upgrade.SetNewStorage(storages_->Product(), storages_->VolumeClass());
  if (TStorage* open = storages_->Find(upgrade.TargetPath())) CloseStorage(open);
  // The action is only borrowed. The pointer is cleared on both ways out, because Stop and
  // Progress would otherwise reach an action its owner may have freed.
  current_upgrade_ = &upgrade;
  SetStatus(Format(upgrade.DescriptionPattern(), {EncodeHTML(PathFilename(upgrade.SourcePath()))}));
  try {
    const bool result = RunEngine(&upgrade);
    current_upgrade_ = nullptr;
    return result;
  } catch (...) {
    current_upgrade_ = nullptr;
    throw;
  }
}

std::string TStoragesModule::UpgradeTargetFor(const TUpgradeAction& upgrade,
                                              const std::string& file) const {
  const std::string base = PathTitle(file);
  std::string target = storages_->Path(upgrade.TargetFor(base));
  // Counting starts at 2: when the target for "Data" exists, "Data (2)" is tried, then "Data (3)",
  // until a name is free.
  for (int32_t n = 2; FileExists(target); ++n) {
    target = storages_->Path(upgrade.TargetFor(Format("%s (%d)", {base, n})));
  }
  return target;
}

bool TStoragesModule::UpgradeFile(const std::string& file, TAdvClass upgrade_class) {
  // False means that nothing was attempted. An upgrade that ran and failed still returns true, so
  // callers must look to the synopsis for its outcome.
  if (!CanRun() || !upgrade_class || !upgrade_class->create ||
      !upgrade_class->IsClassByName(TUpgradeAction::ClassInfo())) {
    return false;
  }
  TRef<TUpgradeAction> upgrade(static_cast<TUpgradeAction*>(upgrade_class->CreateInstance()));
  const std::string target = UpgradeTargetFor(*upgrade, file);
  // RunUpgrade looks up the target path, so the paths must be set before it is called.
  upgrade->SetPaths(file, target);
  try {
    RunUpgrade(*upgrade);
    // A conversion that ended without success gives its own message in style 1; only an exception
    // that escapes the run becomes the style 7 line.
    if (!upgrade->Succeeded()) AddSynopsis(upgrade->Message(), 1);
    else OpenStorage(target);
  } catch (...) {
    Report(Format("Unable to upgrade <b>%s.</b>", {EncodeHTML(PathFilename(file))}), kStorageFailure);
  }
  return true;
}

void TStoragesModule::Finish() {
  // The answer is put back before the base finishes, so one given earlier does not carry over.
  storages_->SetUpgradeAnswer(TUpgradeAnswer::None);
  inherited::Finish();
}

void TStoragesModule::Stop() {
  inherited::Stop();
  // There is a current upgrade only while RunUpgrade is running; at other times the base's stop is
  // all.
  if (current_upgrade_) current_upgrade_->Stop();
}

double TStoragesModule::Progress() {
  return current_upgrade_ ? current_upgrade_->Progress() : inherited::Progress();
}
