#pragma once

// The loader of Gnatbox firewall logs: the device's own comma-separated
// export and its syslog lines, raw or through a collector. Dates are year
// first.

#include <string>

#include "loader/CustomLoaders.h"

class TGnatboxLoader : public TCustomBaseLoader {
  ADV_CLASS(TGnatboxLoader, TCustomBaseLoader)

  // Formats in detection order: the custom export (by its commas), then
  // Gnatbox 3, which takes every other head.
  TGnatboxLoader();

  void GetFormatName(std::string& name) const override { name = "Gnatbox"; }
  void GetDescription(std::string& text) const override {
    text = "GNATBox 3, 3.2.5, 3.31, Firewall 6.0, with Kiwi Syslog, and Raw Data.";
  }

 protected:
  ~TGnatboxLoader() override = default;
};
