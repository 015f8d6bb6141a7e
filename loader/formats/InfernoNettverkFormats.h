#pragma once

// The Dante SOCKS server's log: syslog lines whose parts are separated by
// ": ", the second telling the verdict and the fourth the relay:
//   Jun 15 10:00:00 gw sockd[451]: pass(1): tcp/connect ]: 10.0.0.5.1025 -> 192.0.2.10.80
//   Jun 15 10:00:01 gw sockd[451]: block(1): tcp/accept ]: username%ann@10.0.0.5.1026 ->
//   192.0.2.10.21
// An address ends with "." and its port. The date has no year: it is
// placed against the input's reference, and taken as written (no zone
// offset).

#include <string_view>

#include "foundation/support/AdvDates.h"
#include "loader/FieldFormats.h"
#include "loader/FormatClasses.h"

class TInfernoNettverkDanteFormat : public TFieldFormat {
  ADV_CLASS(TInfernoNettverkDanteFormat, TFieldFormat)
  ADV_FORMAT_NAME("Dante Firewall")

  // Any head: the loader's only format.

  // The reference of year-less dates.
  void Open() override;
  // "pass(" lines are Successful, "block" lines Blocked; any other line,
  // one without "sockd[" or with fewer than four parts, gives no hit. A
  // day, port or time that does not convert raises.
  bool ParseLine(std::string_view line, THit& hit) override;
  std::string_view DateText() override { return date_text_; }

 protected:
  ~TInfernoNettverkDanteFormat() override = default;

 private:
  TDateTime ReadDateTime(std::string_view stamp);
  // "address.port" into the address and port; raises for a port that is no
  // whole number.
  void ReadEndPoint(std::string_view text, uint32_t& address, uint16_t& port);

  TDateTime reference_ = 0;
  std::string date_text_;
};
