#pragma once

// The loader of Cisco devices' logs: router (IOS), PIX and ASA firewall
// syslog, the VPN concentrator's event log and the cache engine's two
// Squid-style logs. Its fields are separated by tabs, as a syslog
// collector writes them.

#include <string>

#include "loader/CustomLoaders.h"

class TCiscoLoader : public TCustomBaseLoader {
  ADV_CLASS(TCiscoLoader, TCustomBaseLoader)

  // Formats in detection order: IOS, PIX, ASA, the cache engine's common
  // log, the VPN concentrator, the cache engine's native log.
  TCiscoLoader();

  void GetFormatName(std::string& name) const override { name = "Cisco"; }
  void GetDescription(std::string& text) const override {
    text = "Pix, Firewall, IOS, and Cache Engine";
  }

 protected:
  ~TCiscoLoader() override = default;
};
