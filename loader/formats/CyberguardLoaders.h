#pragma once

// The Cyberguard firewall: the SG300 router's syslog, the 5.1 filter log,
// then the connection log (any other head). Dates year first.

#include <string>

#include "loader/DateFormatLoaders.h"

class TCyberguardLoader : public TDateFormatLoader {
  ADV_CLASS(TCyberguardLoader, TDateFormatLoader)

  TCyberguardLoader();

  void GetFormatName(std::string& name) const override { name = "Cyberguard"; }
  void GetDescription(std::string& text) const override { text = "Firewall"; }

 protected:
  ~TCyberguardLoader() override = default;
};
