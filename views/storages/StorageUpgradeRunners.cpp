/*
 * Links the open storages that meet an old format with the dock that converts them. Install puts
 * the runner into the application's model context; NewUpgrade then wraps an action of the
 * registered class for the model, and UpgradeStorage unwraps it, hands it the paths and lets the
 * dock run it. RegisterStorageUpgradeClasses has to come before Install, which otherwise does
 * nothing.
 */
#include "views/storages/StorageUpgradeRunners.h"

#include "app/ApplicationContexts.h"
#include "app/modules/DataFileUpgrades.h"
#include "app/modules/StorageFileUpgrades.h"
#include "app/modules/UpgradeActions.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvPaths.h"
#include "model/ModelContext.h"
#include "views/storages/StoragesDocks.h"

namespace {

// The model's view of an upgrade action: paths and outcome, the action
// itself run by the storages module.
class TStorageUpgradeOfAction final : public TStorageUpgrade {
 public:
  explicit TStorageUpgradeOfAction(TRef<TUpgradeAction> action) : action_(std::move(action)) {}

  TUpgradeAction& Action() const { return *action_; }
  std::string Description() const override {
    return Format(action_->DescriptionPattern(), {PathFilename(SourcePath())});
  }
  std::string LastError() const override {
    // Success gives an empty text and a failure its own message; a failure without a message is
    // reported as a stop.
    if (action_->Succeeded()) return {};
    return action_->Message().empty() ? "The upgrade was stopped." : action_->Message();
  }

 private:
  TRef<TUpgradeAction> action_;
};

}  // namespace

TStorageUpgradeClasses& StorageUpgradeClasses() {
  // Created on the first call and shared by all callers, so registering here is seen by Install
  // and NewUpgrade.
  static TStorageUpgradeClasses classes;
  return classes;
}

void RegisterStorageUpgradeClasses() {
  StorageUpgradeClasses().storage = &TStorageFileUpgrade::ClassInfo();
  StorageUpgradeClasses().data_file = &TT3DataUpgrade::ClassInfo();
}

// The context holds a plain pointer to the runner, which must not outlast it.
TStoragesUpgradeRunner::~TStoragesUpgradeRunner() { Uninstall(); }

void TStoragesUpgradeRunner::Install() {
  auto* context = dynamic_cast<TApplicationContext*>(&ModelContext());
  // Leaves installed_ false, so a later Uninstall does nothing and Install can be tried again
  // after registration.
  if (!context || !StorageUpgradeClasses().storage) return;
  context->SetStorageUpgradeRunner(this);
  installed_ = true;
}

void TStoragesUpgradeRunner::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  auto* context = dynamic_cast<TApplicationContext*>(&ModelContext());
  // Another runner may have taken the place since; its pointer is left alone.
  if (context && context->StorageUpgradeRunner() == this) context->SetStorageUpgradeRunner(nullptr);
}

std::unique_ptr<TStorageUpgrade> TStoragesUpgradeRunner::NewUpgrade() {
  const TAdvClass upgrade_class = StorageUpgradeClasses().storage;
  // These tests carry the static_cast below: the class must be registered, able to create
  // instances and derived from TUpgradeAction.
  if (!upgrade_class || !upgrade_class->create ||
      !upgrade_class->IsClassByName(TUpgradeAction::ClassInfo())) {
    return nullptr;
  }
  TRef<TUpgradeAction> action(static_cast<TUpgradeAction*>(upgrade_class->CreateInstance()));
  return std::make_unique<TStorageUpgradeOfAction>(std::move(action));
}

bool TStoragesUpgradeRunner::UpgradeStorage(TStorageUpgrade& upgrade) {
  // Only upgrades made by NewUpgrade carry an action; any other kind is refused.
  auto* of_action = dynamic_cast<TStorageUpgradeOfAction*>(&upgrade);
  if (!of_action) return false;
  TUpgradeAction& action = of_action->Action();
  // The wrapper is created without paths, so they are handed to the action here, just before it
  // runs.
  action.SetPaths(upgrade.SourcePath(), upgrade.TargetPath());
  // The action is asked for its outcome only after the dock has answered true, and both must hold.
  return dock_.UpgradeStorage(action) && action.Succeeded();
}
