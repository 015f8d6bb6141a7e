#pragma once

// The Watchguard firewalls: eight layouts, month-first dates. The relayed
// syslog format comes last and takes every head the others refuse.

#include <string>

#include "loader/CustomLoaders.h"

class TWatchguardLoader : public TCustomBaseLoader {
  ADV_CLASS(TWatchguardLoader, TCustomBaseLoader)

  TWatchguardLoader();

  void GetFormatName(std::string& name) const override { name = "Watchguard"; }
  void GetDescription(std::string& text) const override {
    text = " 4 formats - including Firebox 1000 v6.2, Watchguard with Kiwi's Syslog";
  }

 protected:
  ~TWatchguardLoader() override = default;
};
