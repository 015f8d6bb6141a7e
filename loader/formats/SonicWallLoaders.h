#pragma once

// The loader of SonicWall firewall logs: the event log (as written or as
// mailed), syslog lines through a collector, and the "=" separated syslog
// messages. Dates are month first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TSonicWallLoader : public TDateFormatLoader {
  ADV_CLASS(TSonicWallLoader, TDateFormatLoader)

  // Formats in detection order: the event log, then the syslog messages
  // (only as the default format: the event log takes every head with a
  // line of its own).
  TSonicWallLoader();

  void GetFormatName(std::string& name) const override { name = "SonicWALL"; }
  void GetDescription(std::string& text) const override {
    text = "Standard, SonicWALL with Kiwi Syslog";
  }

 protected:
  ~TSonicWallLoader() override = default;
};
