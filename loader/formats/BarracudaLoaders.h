#pragma once

// The Barracuda Networks appliances' loader: the spam firewall's mail log
// and the web filter's export and syslog; dates in the locale's order.

#include <string>

#include "loader/DateFormatLoaders.h"

class TBarracudaLoader : public TDateFormatLoader {
  ADV_CLASS(TBarracudaLoader, TDateFormatLoader)

  TBarracudaLoader();

  void GetFormatName(std::string& name) const override { name = "Barracuda Networks"; }
  void GetDescription(std::string& text) const override {
    text = "Web Filter 410, Syslog, Spam Firewall";
  }

 protected:
  ~TBarracudaLoader() override = default;
};
