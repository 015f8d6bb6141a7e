#pragma once

// The Sophos appliances' loader: the e-mail and the web appliance's logs;
// dates in the locale's order.

#include <string>

#include "loader/DateFormatLoaders.h"

class TSophosLoader : public TDateFormatLoader {
  ADV_CLASS(TSophosLoader, TDateFormatLoader)

  TSophosLoader();

  void GetFormatName(std::string& name) const override { name = "Sophos"; }
  void GetDescription(std::string& text) const override { text = "Email & Web Security Appliance"; }

 protected:
  ~TSophosLoader() override = default;
};
