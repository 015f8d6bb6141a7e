#pragma once

// Zyxel firewall logs: the Gnatbox-style line of name=value words whose
// "src=" and "dst=" carry their ports, and a "|"-separated export.

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"
#include "loader/formats/GnatboxFormats.h"

// src="192.168.1.33:1025" dst="10.1.2.3:80" ... read as Gnatbox 3 reads its
// lines, but each side's address and port from its "src=" or "dst=" value;
// a line that holds "BLOCK" (exact case) is Blocked. Any head.
class TZyxelFirewallFormat : public TGnatboxFormat {
  ADV_CLASS(TZyxelFirewallFormat, TGnatboxFormat)
  ADV_FORMAT_NAME("Zyxel Firewall")

  void Split(std::string_view line) override;
  // The user's and then the site's host and port from "src=" and "dst="
  // (a value without ":" leaves its side as it is); the protocol of the
  // destination port, else Gnatbox's. Always true.
  bool GetAddresses(THit& hit) override;
  int GetStatus() override;

 protected:
  ~TZyxelFirewallFormat() override = default;

 private:
  std::string_view line_;
  bool blocked_ = false;
};

// "|"-separated: date, user "host:port", site "host:port", status. Heads
// with more than three "|".
class TZyxelFirewall2Format : public TIndexFormat {
  ADV_CLASS(TZyxelFirewall2Format, TIndexFormat)
  ADV_FORMAT_NAME("Zyxel Firewall format 2")

  TZyxelFirewall2Format();

  static bool Recognise(std::string_view head);

  // The highest mapped field is on the line (a shorter line gives no hit,
  // silently).
  bool IsValid() override;
  // Each side that holds ":" gives its host (blanks trimmed), address and
  // port; the protocol of the site's port, else the table's.
  bool GetAddresses(THit& hit) override;
  // The Date field trimmed of blanks, through the loader's parser and offset.
  TDateTime GetDateTime() override;
  // Blocked when the Status field holds "BLOCK" (exact case).
  int GetStatus() override;

 protected:
  ~TZyxelFirewall2Format() override = default;
};
