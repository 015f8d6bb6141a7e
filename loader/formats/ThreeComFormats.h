#pragma once

// The connection log of a 3Com firewall: tab-separated lines of five or six
// fields, the date and time in field 1, the source in field 3, the
// destination in field 4 and the protocol in field 5. A side reads
// "label:address,port,rest" (Src:10.0.0.1,1025,TCP); the address must
// follow the colon and precede the comma directly.

#include <cstdint>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class T3ComFirewallFormat : public TFieldFormat {
  ADV_CLASS(T3ComFirewallFormat, TFieldFormat)
  ADV_FORMAT_NAME("3Com Firewall")

  T3ComFirewallFormat();

  // Exactly 5 or 6 fields.
  bool IsValid() override;
  // Field 1 without blanks and "-" at its ends: the date before its first
  // blank, the time after it.
  TDateTime GetDateTime() override;
  std::string_view DateText() override { return Field(1); }
  // The protocol named by field 5; else the destination port's.
  int GetProtocol() override;
  // The address of field 3 (4): 0 unless it begins with a digit. Keeps the
  // side's port text.
  uint32_t GetUserIP() override;
  uint32_t GetSiteIP() override;
  // The port text the address getter kept, strictly: an empty text (a port
  // without the comma after it) or one that is no number raises a
  // conversion error.
  int GetUserPort() override;
  int GetSitePort() override;

 protected:
  ~T3ComFirewallFormat() override = default;

 private:
  // The address of a side's field; `port` becomes its port text.
  uint32_t ReadSide(std::string_view field, std::string_view& port);

  std::string_view source_port_;
  std::string_view destination_port_;
};
