#pragma once

// TT3DataUpgrade: a version-3 ".data" file converted into a new storage.
// Each log source of the file becomes a file input of the storage (its hits,
// size and read position); each hit record with a user becomes a hit in the
// store of its day (the records without one fill the last page and are
// skipped).
//
// A failure or a stop leaves no target behind. Worker thread (see
// UpgradeActions.h); one conversion of a data file at a time per process
// (the version-3 inputs are a single registered object).

#include <cstdint>
#include <string>

#include "app/modules/ConversionUpgrades.h"

namespace Tallador3Upgrades {
class TInputs;
class TOrganisation;
}  // namespace Tallador3Upgrades

class TT3DataUpgrade : public TConversionUpgrade {
  ADV_CLASS(TT3DataUpgrade, TConversionUpgrade)

  TT3DataUpgrade();
  ~TT3DataUpgrade() override;

  std::string DescriptionPattern() const override { return "Upgrading data file <b>%s</b>..."; }

 protected:
  std::string FailurePattern() const override {
    return "The data file <b>%s</b> could not be upgraded. <i>%s</i>.";
  }
  void DoBegin() override;
  bool DoActive() override;
  void DoStep() override;
  void DoEnd(bool complete) override;

 private:
  // The organisation's temporary files go, then their private folder.
  void FreeOrganisation();

  TRef<Tallador3Upgrades::TInputs> inputs_;
  TRef<Tallador3Upgrades::TOrganisation> organisation_;
  std::string temp_folder_;
  TUpgradeTarget target_;
};
