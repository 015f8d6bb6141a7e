#pragma once

// The StoneGate firewall's comma-separated log export. A custom loader, so
// the user can move the columns or change the separator of a differently
// written export; day-first dates.

#include <string>

#include "loader/CustomLoaders.h"

class TStoneSoftLoader : public TCustomBaseLoader {
  ADV_CLASS(TStoneSoftLoader, TCustomBaseLoader)

  TStoneSoftLoader();

  void GetFormatName(std::string& name) const override { name = "StoneSoft"; }
  void GetDescription(std::string& text) const override { text = "StoneGate"; }

 protected:
  ~TStoneSoftLoader() override = default;
};
