#pragma once

// The loader of NetScreen firewall logs: the traffic report of ScreenOS 3
// and the syslog messages of ScreenOS 5. Dates take the locale's order.

#include <string>

#include "loader/CustomLoaders.h"

class TNetScreenLoader : public TCustomBaseLoader {
  ADV_CLASS(TNetScreenLoader, TCustomBaseLoader)

  // Formats in detection order: the report (its head begins with "="),
  // then the syslog messages.
  TNetScreenLoader();

  void GetFormatName(std::string& name) const override { name = "NetScreen"; }
  void GetDescription(std::string& text) const override { text = "Netscreen v3, v10, v50"; }

 protected:
  ~TNetScreenLoader() override = default;
};
