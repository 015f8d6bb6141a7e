#pragma once

// The IBM firewall's semicolon-separated log. Column 0 holds the date as
// words ("Jun 15 10:11:12 CET Mon 2026": month, day, time, then the year as
// the sixth word); 4 and 5 the bytes received and sent, 10 and 11 the
// destination and source addresses, 14 and 16 the source and destination
// ports. The dates carry their own zone: the loader's offset is not
// applied.

#include <string>
#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/IndexFormats.h"

class TIBMFirewallFormat : public TIndexFormat {
  ADV_CLASS(TIBMFirewallFormat, TIndexFormat)
  ADV_FORMAT_NAME("IBM Firewall")

  TIBMFirewallFormat();

  // Any head: the loader has no other format.

  // More than 15 fields (a missing destination port reads as 0).
  bool IsValid() override;
  // Words 1, 2 and 6 of the Date column as the date (loader's order), word
  // 3 as the time of day; no offset. Raises for a date or time that does
  // not read.
  TDateTime GetDateTime() override;

 protected:
  ~TIBMFirewallFormat() override = default;

 private:
  // "month day year", rebuilt line after line.
  std::string date_words_;
};
