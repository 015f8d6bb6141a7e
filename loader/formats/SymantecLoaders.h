#pragma once

// The gateway-security and web-security products' logs; dates in the
// locale's order.

#include <string>

#include "loader/DateFormatLoaders.h"

class TSymantecLoader : public TDateFormatLoader {
  ADV_CLASS(TSymantecLoader, TDateFormatLoader)

  TSymantecLoader();

  void GetFormatName(std::string& name) const override { name = "Symantec"; }
  void GetDescription(std::string& text) const override {
    text = "Web Security, SGS 8, Enterprise Firewall 8.0";
  }

 protected:
  ~TSymantecLoader() override = default;
};
