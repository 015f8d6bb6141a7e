#pragma once

// The SyGate gateway: the NAT server's log (by its heading), then the
// proxy's (any other head). Dates day first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TSyGateLoader : public TDateFormatLoader {
  ADV_CLASS(TSyGateLoader, TDateFormatLoader)

  TSyGateLoader();

  void GetFormatName(std::string& name) const override { name = "SyGate"; }
  void GetDescription(std::string& text) const override { text = "Proxy, NAT Server"; }

 protected:
  ~TSyGateLoader() override = default;
};
