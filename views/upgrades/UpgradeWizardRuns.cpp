/*
 * Turns each ticked file of an earlier installation into a current one. Run saves the document
 * modules, converts the four document kinds in index order, then the storages, and reloads the
 * modules on the way out. Documents are converted by loading them into a fresh object and saving
 * that to the target path. Storages go through an upgrade action that the storages module runs,
 * with the module's idle event borrowed to drive progress. A failure becomes a false result with
 * its reason in last_error_, which the next file's conversion clears.
 */
#include "views/upgrades/UpgradeWizardRuns.h"

#include <exception>

#include "app/modules/StoragesModules.h"
#include "app/modules/UpgradeActions.h"
#include "app/tasks/BatchTasks.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "reports/tasks/DocumentModules.h"
#include "reports/templates/Templates.h"
#include "views/storages/StorageUpgradeRunners.h"

namespace {

// Indexed by TUpgradeKind, like the folder arrays in TUpgradeTargets, so the order must follow the
// enum. Storages have no entry.
constexpr const char* kUpgradeDefaultNames[4] = {"Default.Profiles", "Default.Aliases",
                                                 "Default.Templates", "Default.Tasks"};

// The extensions of version-3 files that each hold one kind of aliases: they
// are merged into the aliases already converted from the same title.
constexpr const char* kUpgradeSingleAliasExtensions[] = {
    ".USERALIASES", ".USERNAMES", ".SITEALIASES", ".SITENAMES",
    ".FILEALIASES", ".FILETYPES", ".DEPARTMENTS"};

// The case of the extension is ignored: "Web.sitenames" counts as a single-kind file, while
// "Web.Aliases" does not and is converted without merging.
bool IsSingleKindAliasFile(const std::string& file) {
  const std::string extension = PathExtension(file);
  for (const char* single : kUpgradeSingleAliasExtensions) {
    if (AsciiEqualsIgnoreCase(extension, single)) return true;
  }
  return false;
}

// The text of the exception being handled.
std::string UpgradeFailureText() {
  // Rethrows the current exception to find its type, so this may only be called from inside a
  // catch block; with no exception in flight, a bare throw ends the program.
  try {
    throw;
  } catch (const EAdvanced& error) {
    return error.Reason();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Unknown error";
  }
}

template <class Document>
void UpgradeDocumentFile(const std::string& source, const std::string& target) {
  TRef<Document> document = MakeRef<Document>();
  // Loading comes before the folder is created, so a source that cannot be read leaves no empty
  // target folder behind.
  document->LoadFromFile(source);
  FolderForce(PathFolder(target));
  document->SaveToFile(target);
}

}  // namespace

void TUpgradeWizardRun::Run(const TInstallation& installation, const TUpgradeChoice& choice) {
  SaveModules();
  // Declared after SaveModules: if saving throws, no reload takes place and no file has been
  // converted yet. From here on, the destructor reloads the modules on every way out, after the
  // storages too.
  struct TReloadUpgradedModules {
    TUpgradeWizardRun* run;
    ~TReloadUpgradedModules() { run->LoadModules(); }
  } reload{this};
  for (TUpgradeKind kind : {TUpgradeKind::Profiles, TUpgradeKind::Aliases, TUpgradeKind::Templates,
                            TUpgradeKind::Tasks}) {
    // An unchecked kind short-circuits to success without its files being touched.
    const bool succeeded = !choice.Checked(kind) || UpgradeKind(kind, installation.Files(kind));
    observer_.KindDone(kind, succeeded);
  }
  if (choice.Checked(TUpgradeKind::Storages)) {
    UpgradeStorages(installation.Files(TUpgradeKind::Storages));
  }
}

bool TUpgradeWizardRun::UpgradeKind(TUpgradeKind kind, const TStringSelection& files) {
  bool succeeded = true;
  for (int32_t row = 0; row < files.Count(); ++row) {
    // A failure is remembered but does not end the loop: with three ticked files and the second
    // failing, the third is still converted and the result is false. With no file ticked the
    // result is true.
    if (files.GetSelectedAt(row) && !UpgradeDocument(kind, files.GetName(row))) succeeded = false;
  }
  return succeeded;
}

void TUpgradeWizardRun::UpgradeStorages(const TStringSelection& files) {
  observer_.StoragesBegin();
  bool succeeded = true;
  for (int32_t row = 0; row < files.Count() && succeeded; ++row) {
    if (files.GetSelectedAt(row)) succeeded = UpgradeStorage(files.GetName(row));
  }
  observer_.StoragesEnd();
  observer_.KindDone(TUpgradeKind::Storages, succeeded);
}

// The kind must be one of the four document kinds, as the arrays have four entries.
// "DEFAULT.TASKS" matches despite its case and goes to defaults[3], keeping its own spelling;
// "Nightly.Tasks" goes to user[3].
std::string TUpgradeWizardRun::DocumentTarget(TUpgradeKind kind, const std::string& file) const {
  const auto index = static_cast<std::size_t>(kind);
  const std::string name = PathFilename(file);
  const bool is_default = AsciiEqualsIgnoreCase(name, kUpgradeDefaultNames[index]);
  return (is_default ? targets_.defaults[index] : targets_.user[index]) + name;
}

std::string TUpgradeWizardRun::AliasTarget(const std::string& file) const {
  const auto index = static_cast<std::size_t>(TUpgradeKind::Aliases);
  const bool is_default = AsciiEqualsIgnoreCase(PathFilename(file), "Default.Aliases");
  // The old extension is replaced, so "Web.SITENAMES" and "Web.USERNAMES" both lead to
  // "Web.Aliases" in the user folder, which is what lets UpgradeAliasFile merge them.
  return (is_default ? targets_.defaults[index] : targets_.user[index]) + PathTitle(file) +
         ".Aliases";
}

bool TUpgradeWizardRun::UpgradeDocument(TUpgradeKind kind, const std::string& file) {
  last_error_.clear();
  try {
    switch (kind) {
      case TUpgradeKind::Profiles:
        UpgradeDocumentFile<TProfiles>(file, DocumentTarget(kind, file));
        break;
      case TUpgradeKind::Aliases:
        UpgradeAliasFile(file);
        break;
      case TUpgradeKind::Templates:
        UpgradeDocumentFile<TTemplates>(file, DocumentTarget(kind, file));
        break;
      case TUpgradeKind::Tasks:
        UpgradeDocumentFile<TBatchTasks>(file, DocumentTarget(kind, file));
        break;
      case TUpgradeKind::Storages:
        return UpgradeStorage(file);
    }
  } catch (...) {
    last_error_ = UpgradeFailureText();
    return false;
  }
  return true;
}

void TUpgradeWizardRun::UpgradeAliasFile(const std::string& file) {
  const std::string target = AliasTarget(file);
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  catalogue->Clear();
  // A version-3 file holds one kind of aliases: it joins those already
  // converted into the target from the same title.
  if (IsSingleKindAliasFile(file) && FileExists(target)) {
    try {
      catalogue->LoadFromFile(target);
    } catch (const std::exception&) {
      // Drops whatever was read before the failure, so an unreadable target does not stop the new
      // file from being converted.
      catalogue->Clear();
    }
  }
  // The merge relies on this second load adding to what the catalogue already holds.
  catalogue->LoadFromFile(file);
  FolderForce(PathFolder(target));
  catalogue->SaveToFile(target);
}

bool TUpgradeWizardRun::UpgradeStorage(const std::string& file) {
  last_error_.clear();
  const std::string shown = EncodeHTML(PathFilename(file));
  const TStorageUpgradeClasses& classes = StorageUpgradeClasses();
  const TAdvClass upgrade_class =
      AsciiEqualsIgnoreCase(PathExtension(file), ".DATA") ? classes.data_file : classes.storage;
  // The class check must come before the static_cast below, which relies on it. Having no storages
  // module is reported in the same way as having no class.
  if (!targets_.storages || !upgrade_class || !upgrade_class->create ||
      !upgrade_class->IsClassByName(TUpgradeAction::ClassInfo())) {
    last_error_ = Format("This program cannot upgrade <b>%s</b>.", {shown});
    observer_.StorageFailed(last_error_);
    return false;
  }
  TRef<TUpgradeAction> action(static_cast<TUpgradeAction*>(upgrade_class->CreateInstance()));
  action->SetPaths(file, targets_.storages->UpgradeTargetFor(*action, file));
  observer_.StorageBegin(Format(action->DescriptionPattern(), {shown}));
  bool succeeded = false;
  try {
    // Both must hold: the module's run has to report success, and so does the action itself.
    succeeded = RunStorageUpgrade(*action) && action->Succeeded();
    if (!succeeded) {
      last_error_ = action->Message().empty()
                        ? Format("The upgrade of <b>%s</b> was stopped.", {shown})
                        : action->Message();
    }
  } catch (...) {
    last_error_ =
        Format("Unable to upgrade <b>%s.</b> <i>%s</i>", {shown, EncodeHTML(UpgradeFailureText())});
  }
  if (!succeeded) observer_.StorageFailed(last_error_);
  return succeeded;
}

bool TUpgradeWizardRun::RunStorageUpgrade(TUpgradeAction& action) {
  TStoragesModule& module = *targets_.storages;
  // The module's polling loop drives the wizard's progress for this run.
  struct TRestoreStoragesIdle {
    TStoragesModule& module;
    TModule::TIdleEvent kept;
    // Puts the previous idle handler back even when the run throws; otherwise the module would
    // keep a lambda that points at this object.
    ~TRestoreStoragesIdle() { module.SetOnIdle(std::move(kept)); }
  } restore{module, module.OnIdle()};
  // Cleared before each conversion, so that a stop left over from earlier work does not carry into
  // this one.
  module.SetStopping(false);
  module.SetOnIdle([this] { observer_.Poll(); });
  return module.RunUpgrade(action);
}

void TUpgradeWizardRun::SaveModules() {
  // An exception from Save is not caught here, so it ends Run before anything is converted.
  for (TDocumentModule* module : targets_.modules) {
    if (module) module->Save();
  }
}

void TUpgradeWizardRun::LoadModules() {
  for (TDocumentModule* module : targets_.modules) {
    try {
      if (module) module->Load();
    } catch (const std::exception&) {
      // The module keeps what it has; the next module still loads.
    }
  }
}
