#pragma once

// The BorderWare loader: the mail router's deliveries and the firewall's
// connection and run-stats lines, dated by the locale's date order.

#include <string>

#include "loader/DateFormatLoaders.h"

class TBorderwareLoader : public TDateFormatLoader {
  ADV_CLASS(TBorderwareLoader, TDateFormatLoader)

  // Formats in detection order: mail, then the firewall (any head).
  TBorderwareLoader();

  void GetFormatName(std::string& name) const override { name = "Borderware"; }
  void GetDescription(std::string& text) const override {
    text = "Mail, Firewall v6, 7 (\"run-stats\" & Connection Logs)";
  }

 protected:
  ~TBorderwareLoader() override = default;
};
