#pragma once

// The iPrism loader: the monitor, RT and syslog logs, dated year first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TiPrismLoader : public TDateFormatLoader {
  ADV_CLASS(TiPrismLoader, TDateFormatLoader)

  // Formats in detection order: syslog v4, syslog, RT, monitor (any head),
  // monitor 4.2; RT and 4.2 only as the default format.
  TiPrismLoader();

  void GetFormatName(std::string& name) const override { name = "iPrism"; }
  void GetDescription(std::string& text) const override {
    text = "Monitor Log, RT log, iPrism with syslog";
  }

 protected:
  ~TiPrismLoader() override = default;
};
