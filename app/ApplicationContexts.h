#pragma once

// The program's part of the model's injected context: what the settings
// answer (TSettingsContext), and problems in stored data written to the
// program's text log. The workspace modules add what they hold: the alias
// catalogue and the profiles, whose changes go to the shared files through
// the application's hooks.

#include <string>

#include "app/SettingsContexts.h"

class TLog;

class TApplicationContext : public TSettingsContext {
 public:
  // Both borrowed; they must outlive the context.
  TApplicationContext(const TSettings& settings, TLog& log)
      : TSettingsContext(settings), log_(log) {}

  // A warning line of the text log.
  void ReportProblem(const std::string& text) override;

  // The documents of the application's aliases and profiles modules; none
  // outside the application's run or without the module.
  TCatalogue* ApplicationCatalogue() override;
  TProfiles* ApplicationProfiles() override;
  // Through the storages module's OpenStorage, which tells the user of a
  // failure; a bare name is completed by the storage list's Path (the
  // storages folder in front, ".Storage" after). None without the module.
  TStorage* OpenStorage(const std::string& path) override;
  // The older alias, catalogue and profile files, read by the upgrades'
  // readers (UpgradeReaders.h); their errors pass to the model.
  bool ReadVersion3Aliases(const std::string& path, TStringAliases& group) override;
  bool ReadGeneration1Catalogue(const std::string& path, TCatalogue& catalogue) override;
  bool ReadGeneration1Profiles(const std::string& path, TProfiles& profiles) override;
  bool ReadVersion3Profiles(const std::string& path, TProfiles& profiles) override;
  // A change of the aliases or the profiles goes to the shared files.
  void PublishAliases() override;
  void PublishProfiles() override;
  // The storages dock's upgrades of old storages, while it offers them
  // (borrowed; none: an old storage fails without a question).
  TStorageUpgradeRunner* StorageUpgradeRunner() override { return upgrade_runner_; }
  void SetStorageUpgradeRunner(TStorageUpgradeRunner* runner) { upgrade_runner_ = runner; }

 private:
  TLog& log_;
  TStorageUpgradeRunner* upgrade_runner_ = nullptr;
};
