#include "app/modules/UpgradeActions.h"

std::string TUpgradeAction::TargetFor(std::string_view base_name) const {
  return "Upgraded " + std::string(base_name) + ".Storage";
}
