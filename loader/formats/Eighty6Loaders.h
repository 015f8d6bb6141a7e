#pragma once

// The 8e6 filters' loader: the R2000 and R3000 logs, dated by the locale's
// date order.

#include <string>

#include "loader/DateFormatLoaders.h"

class TEighty6Loader : public TDateFormatLoader {
  ADV_CLASS(TEighty6Loader, TDateFormatLoader)

  // Formats in detection order: R2000, then R3000 (any head).
  TEighty6Loader();

  void GetFormatName(std::string& name) const override { name = "8e6"; }
  void GetDescription(std::string& text) const override { text = "R2000, R3000"; }

 protected:
  ~TEighty6Loader() override = default;
};
