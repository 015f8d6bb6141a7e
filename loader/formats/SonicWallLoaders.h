#pragma once

// The loader of SonicWall firewall logs: the event log (as written or as
// mailed), syslog lines through a collector, and the "=" separated syslog
// messages. Dates are month first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TSonicWallLoader : public TDateFormatLoader {
  ADV_CLASS(TSonicWallLoader, TDateFormatLoader)

  // Formats in detection order: the event log, the collector's syslog lines
  // (any head: reached by the heads of the device's leading lines only),
  // then the "=" messages (only as the default format).
  TSonicWallLoader();

  void GetFormatName(std::string& name) const override { name = "SonicWALL"; }
  void GetDescription(std::string& text) const override {
    text = "Standard, SonicWALL with Kiwi Syslog";
  }

 protected:
  ~TSonicWallLoader() override = default;
};
