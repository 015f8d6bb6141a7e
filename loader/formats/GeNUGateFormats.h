#pragma once

// The GeNUGate firewall's web relay lines, a syslog line whose message
// follows "wwwrelay[pid]: " and one character more:
//   ... wwwrelay[812]: -id 1781517600 request caddr=10.0.0.5 cport=1025
//       saddr=192.0.2.10 sport=80 sin=320 sout=5120 duration=1.5
//       proxy_user=ann status=OK method=GET url="http://www.example.com/"
// Only "request" messages give hits; their Unix time is taken as written
// (no zone offset).

#include <array>
#include <string_view>

#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TGeNUGateFirewallFormat : public TFieldFormat {
  ADV_CLASS(TGeNUGateFirewallFormat, TFieldFormat)
  ADV_FORMAT_NAME("GeNUGate Firewall")

  TGeNUGateFirewallFormat();

  // Any head: the loader's only format.

  bool ParseLine(std::string_view line, THit& hit) override;

  // The names read from a request, each with its "=".
  enum TGeNUGateName : int {
    kClientAddress,
    kClientPort,
    kServerAddress,
    kServerPort,
    kBytesIn,
    kBytesOut,
    kDuration,
    kUser,
    kStatus,
    kMethod,
    kURL,
    kGeNUGateNameCount,
  };
  // The value after the first occurrence of each name ("caddr=") in the
  // message: up to the next double quote when it opens with one, else up
  // to the next blank; empty for a name that is missing. Every name ends
  // with "=", so one pass over the message's "=" finds them all.
  static void NamedValues(std::string_view message,
                          std::array<std::string_view, kGeNUGateNameCount>& values);

 protected:
  ~TGeNUGateFirewallFormat() override = default;
};
