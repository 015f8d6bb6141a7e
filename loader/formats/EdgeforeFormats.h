#pragma once

// The Edgefore firewall's connection log: blank-separated columns, most of
// them written "name=value" (only the value is kept), some in double
// quotes:
//   id=fw 2026-06-15 10:00:00 x y ACCEPT tcp 12 300 4000 10.0.0.5
//   192.0.2.10 a b c 1025 80
// Columns: date 1, time 2, action 5, protocol 6, duration 7, bytes out 8,
// bytes in 9, user address 10, site address 11, user port 15, site port 16.

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TEdgeforeFirewallFormat : public TIndexFormat {
  ADV_CLASS(TEdgeforeFirewallFormat, TIndexFormat)
  ADV_FORMAT_NAME("Edgefore Firewall")

  TEdgeforeFirewallFormat();

  // Any head: the loader's only format.

  // The blank split; then a field holding "=" keeps what follows its first
  // "=", and every field loses the double quotes at its ends.
  void Split(std::string_view line) override;
  // Successful for an action that begins with "ACCEPT" (any case); any
  // other action (a drop, a reject) is Failed.
  int StatusFromCode(std::string_view text) override;

 protected:
  ~TEdgeforeFirewallFormat() override = default;
};
