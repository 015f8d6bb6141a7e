#include "app/modules/UpgradeActions.h"

namespace {

// The engine's one action: runs its engine's conversion steps on the worker.
// What a step raises ends the worker; the adapter records it and the
// engine's Finalise raises it, so a conversion that must report its own
// failure catches inside its steps.
class TUpgradeStepsAction final : public TAction {
  ADV_CLASS(TUpgradeStepsAction, TAction)

  TUpgradeAction* upgrade = nullptr;

  void Initialise() override {
    inherited::Initialise();
    upgrade->BeginConversion();
  }
  bool Active() override { return inherited::Active() && upgrade->ConversionActive(); }
  void Execute() override { upgrade->ConvertStep(); }
  void Finalise() override {
    upgrade->EndConversion();
    inherited::Finalise();
  }
};

}  // namespace

TUpgradeAction::TUpgradeAction() {
  auto action = MakeRef<TUpgradeStepsAction>();
  action->upgrade = this;
  Actions()->Add(action.release());
  Adapters()->Add(TActionAdapter::CreateFor(Actions()->GetAction(0)).release());
}

std::string TUpgradeAction::TargetFor(std::string_view base_name) const {
  return "Upgraded " + std::string(base_name) + ".Storage";
}
