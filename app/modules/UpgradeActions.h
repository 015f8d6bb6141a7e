#pragma once

// TUpgradeAction: the conversion of an old storage or data file into a new
// storage, which the storages module runs as its engine. Upgrades have no
// worker: a run's steps (Initialise, Execute while Active, Finalise) go on
// the main thread. The readers of the older forms derive from it; this unit
// holds only what the storages module asks of them.

#include <string>
#include <string_view>

#include "foundation/threads/ActionEngines.h"

class TUpgradeAction : public TActionEngine {
  ADV_CLASS(TUpgradeAction, TActionEngine)

  // The old file and the new storage it is written to.
  const std::string& SourcePath() const { return source_path_; }
  const std::string& TargetPath() const { return target_path_; }
  void SetPaths(std::string_view source, std::string_view target) {
    source_path_.assign(source);
    target_path_.assign(target);
  }

  // The new storage's file name for an old file of that base name (no
  // folder, no extension): "Upgraded <base name>.Storage"; the storages
  // module puts a name without a folder into the storages folder.
  virtual std::string TargetFor(std::string_view base_name) const;
  // The status text while it runs, with "%s" for the old file's name.
  virtual std::string DescriptionPattern() const { return "Upgrading <b>%s</b> ..."; }
  // Whether the last run converted the file, and why not.
  bool Succeeded() const { return succeeded_; }
  const std::string& Message() const { return message_; }

  // No workers: ready when both paths are set.
  bool Ready() override { return !source_path_.empty() && !target_path_.empty(); }
  void Initialise() override { ClearStopped(); }
  void Finalise() override {}
  bool Active() override { return false; }

 protected:
  void SetOutcome(bool succeeded, std::string_view message) {
    succeeded_ = succeeded;
    message_.assign(message);
  }

 private:
  std::string source_path_;
  std::string target_path_;
  bool succeeded_ = false;
  std::string message_;
};
