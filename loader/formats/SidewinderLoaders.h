#pragma once

// The Sidewinder firewall: its syslog lines are read as "WT Syslog", which
// takes every head; "Sidewinder Format" serves when saved as the default.

#include <string>

#include "loader/formats/WTSyslogLoaders.h"

class TSidewinderLoader : public TWTSyslogLoader {
  ADV_CLASS(TSidewinderLoader, TWTSyslogLoader)

  TSidewinderLoader();

  void GetFormatName(std::string& name) const override { name = "Sidewinder"; }
  void GetDescription(std::string& text) const override { text = "Sidewinder"; }

 protected:
  ~TSidewinderLoader() override = default;
};
