#pragma once

// What the open storages ask of the upgrade of a storage of the previous
// generation (header version 13): the upgrades code converts, the storages
// dock runs the conversion as the storages module's engine. The model only
// names the paths and reads the outcome; the program installs a runner
// through the model context (ModelContext.h).

#include <memory>
#include <string>
#include <string_view>

// One conversion of an old storage file into a new one. Made with no
// arguments; the caller sets both paths before it runs.
class TStorageUpgrade {
 public:
  TStorageUpgrade() = default;
  TStorageUpgrade(const TStorageUpgrade&) = delete;
  TStorageUpgrade& operator=(const TStorageUpgrade&) = delete;
  virtual ~TStorageUpgrade() = default;

  // The old storage file.
  const std::string& SourcePath() const { return source_path_; }
  void SetSourcePath(std::string_view path) { source_path_.assign(path); }
  // The file the new storage is written to (a temporary name ending in
  // ".Storage.~Upgrading", moved into place by the caller on success).
  const std::string& TargetPath() const { return target_path_; }
  void SetTargetPath(std::string_view path) { target_path_.assign(path); }

  // The status text shown while it runs.
  virtual std::string Description() const = 0;
  // Why the last run failed; empty after a run that succeeded.
  virtual std::string LastError() const = 0;

 private:
  std::string source_path_;
  std::string target_path_;
};

// Makes and runs upgrades for the open storages. Main thread.
class TStorageUpgradeRunner {
 public:
  virtual ~TStorageUpgradeRunner() = default;
  // A new upgrade, its paths not yet set.
  virtual std::unique_ptr<TStorageUpgrade> NewUpgrade() = 0;
  // Runs the upgrade to its end while the storages dock shows it busy; true
  // when it ran to its end, false when it failed or was stopped (its
  // LastError says why).
  virtual bool UpgradeStorage(TStorageUpgrade& upgrade) = 0;
};
