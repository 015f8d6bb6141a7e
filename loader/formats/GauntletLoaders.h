#pragma once

// The loader of the Gauntlet firewall's logs (5.5, 6.0 and the firewall's
// own proxy log); dates are read year, month, day.

#include <string>

#include "loader/DateFormatLoaders.h"

class TGauntletNewLoader : public TDateFormatLoader {
  ADV_CLASS(TGauntletNewLoader, TDateFormatLoader)

  // Formats in detection order: 6.0, Firewall, 5.5.
  TGauntletNewLoader();

  void GetFormatName(std::string& name) const override { name = "Gauntlet Firewall"; }
  void GetDescription(std::string& text) const override {
    text = "Firewall, Firewall 5.5, Firewall 6.0";
  }

 protected:
  ~TGauntletNewLoader() override = default;
};
