#pragma once

// How the storages dock upgrades old storages: the upgrade classes the
// program has (registered at start-up by RegisterStorageUpgradeClasses;
// none until then), and the runner the open storages ask when they meet a
// storage of an older format. The runner is installed into the model's
// context only while a dock exists and an upgrade class for storages is
// registered, so that without them an old storage fails without a
// question the program could not act on. Main thread only.

#include <memory>

#include "foundation/objects/AdvObjects.h"
#include "model/storage/StorageUpgrades.h"

class TdckStorages;

struct TStorageUpgradeClasses {
  // Converts an old storage into a new one (also the import of the first
  // large-capacity generation's storages).
  TAdvClass storage = nullptr;
  // Converts a version-3 ".data" file into a new storage.
  TAdvClass data_file = nullptr;

  // Both are there: the dock offers its upgrade commands.
  bool Registered() const { return storage != nullptr && data_file != nullptr; }
};

// The program's upgrade classes (empty until registered).
TStorageUpgradeClasses& StorageUpgradeClasses();
// Registers the program's conversions: old storage files (first
// generation, version 4.0, a byte copy of the others) and version-3 data
// files.
void RegisterStorageUpgradeClasses();

class TStoragesUpgradeRunner final : public TStorageUpgradeRunner {
 public:
  explicit TStoragesUpgradeRunner(TdckStorages& dock) : dock_(dock) {}
  ~TStoragesUpgradeRunner() override;

  // Into the application's model context, when it has one and the storage
  // upgrade class is registered; out again (only when still this one).
  void Install();
  void Uninstall();
  bool Installed() const { return installed_; }

  // An upgrade of the registered storage class; none without one.
  std::unique_ptr<TStorageUpgrade> NewUpgrade() override;
  // The dock's storage action around the conversion.
  bool UpgradeStorage(TStorageUpgrade& upgrade) override;

 private:
  TdckStorages& dock_;
  bool installed_ = false;
};
