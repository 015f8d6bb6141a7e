#pragma once

// WELF logs: read as "WT Syslog", which takes every head; "WELF" serves
// when saved as the default.

#include <string>

#include "loader/formats/WTSyslogLoaders.h"

class TWELFLoader : public TWTSyslogLoader {
  ADV_CLASS(TWELFLoader, TWTSyslogLoader)

  TWELFLoader();

  void GetFormatName(std::string& name) const override { name = "WELF"; }
  void GetDescription(std::string& text) const override {
    text = "WebTrends Extended Logging Format";
  }

 protected:
  ~TWELFLoader() override = default;
};
