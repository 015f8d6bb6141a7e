#pragma once

// The upgrade itself, without widgets: the chosen files of an earlier
// installation read in their old forms and written as current files into
// the user's folders, and the old storages and data files converted into
// new storages by the registered upgrade classes (StorageUpgradeClasses),
// run by the storages module. The document modules save their documents
// before and load them again after the run, also when it raises. What the
// wizard shows of the run reaches it through TUpgradeRunObserver. Qt-free;
// main thread only.

#include <array>
#include <cstdint>
#include <string>

#include "foundation/objects/AdvObjects.h"
#include "views/upgrades/UpgradeWizardFlows.h"

class TDocumentModule;
class TStoragesModule;
class TUpgradeAction;

// Where the upgraded files go, and the modules that own the current ones
// (all borrowed; any may be none).
struct TUpgradeTargets {
  // By TUpgradeKind (profiles, aliases, templates, tasks): the user folder
  // and the folder of the "Default.*" file, each with its trailing
  // delimiter.
  std::array<std::string, 4> user;
  std::array<std::string, 4> defaults;
  // The document modules of profiles, aliases, templates and tasks.
  std::array<TDocumentModule*, 4> modules{};
  // Runs the storage conversions; new storages go to its storages folder.
  TStoragesModule* storages = nullptr;
};

class TUpgradeRunObserver {
 public:
  virtual ~TUpgradeRunObserver() = default;
  // A kind is done: every chosen file of it upgraded, or not. Raised for
  // profiles, aliases, templates and tasks whether checked or not; for
  // storages only when checked.
  virtual void KindDone(TUpgradeKind kind, bool succeeded) = 0;
  // The storage conversions begin and end.
  virtual void StoragesBegin() = 0;
  virtual void StoragesEnd() = 0;
  // A storage's conversion begins (`html`: its status line) or failed
  // (`html`: why, HTML-escaped).
  virtual void StorageBegin(const std::string& html) = 0;
  virtual void StorageFailed(const std::string& html) = 0;
  // Before every step of a conversion: progress and window messages.
  virtual void Poll() = 0;
};

class TUpgradeWizardRun {
 public:
  TUpgradeWizardRun(const TUpgradeTargets& targets, TUpgradeRunObserver& observer)
      : targets_(targets), observer_(observer) {}

  // The whole run over the installation's selected files of the checked
  // kinds: each kind's files in name order, a failed file passed over
  // (the kind then fails), except storages, which stop at the first
  // failure.
  void Run(const TInstallation& installation, const TUpgradeChoice& choice);

  // One file of a kind but storages; false when it could not be read or
  // written (the reason in LastError).
  bool UpgradeDocument(TUpgradeKind kind, const std::string& file);
  // One old storage or data file into a new storage; false when no upgrade
  // class is registered for it, it was stopped, or it failed.
  bool UpgradeStorage(const std::string& file);
  const std::string& LastError() const { return last_error_; }

  // The target of an alias file: the ".Aliases" file of its title.
  std::string AliasTarget(const std::string& file) const;
  // The target of a profiles, templates or tasks file: its name in the
  // kind's folder.
  std::string DocumentTarget(TUpgradeKind kind, const std::string& file) const;

 private:
  bool UpgradeKind(TUpgradeKind kind, const TStringSelection& files);
  void UpgradeStorages(const TStringSelection& files);
  void UpgradeAliasFile(const std::string& file);
  bool RunStorageUpgrade(TUpgradeAction& action);
  void SaveModules();
  void LoadModules();

  const TUpgradeTargets& targets_;
  TUpgradeRunObserver& observer_;
  std::string last_error_;
};
