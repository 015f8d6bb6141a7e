#pragma once

// The Sidewinder firewall's syslog lines: the reporting layout's name=value
// pairs read with the twelve-name table, the "time" value at fixed places
// ("yyyy-mm-dd hh:nn:ss": the date in characters 1 to 10, the time of day
// from character 12 on). Its loader reads these lines as "WT Syslog"
// unless this format is chosen as the loader's default.

#include <string_view>

#include "loader/FormatClasses.h"
#include "loader/formats/KiwiSyslogFormats.h"

class TSidewinderFormat : public TKiwiSyslogFormat {
  ADV_CLASS(TSidewinderFormat, TKiwiSyslogFormat)
  ADV_FORMAT_NAME("Sidewinder Format")

  // Any head (reached only as the default format).

  // At least 7 fields and a "time" value.
  bool IsValid() override;
  // 0 without "time"; else its date by the loader's order, whole days, plus
  // its time of day, less the loader's offset (the device writes local
  // time the offset leads to). Raises for a date or time that does not
  // read; a short value is read as far as it goes.
  TDateTime GetDateTime() override;

 protected:
  ~TSidewinderFormat() override = default;
};
