#pragma once

// The WebTrends Extended Logging Format: the WT syslog reading under its
// own name, for logs whose loader is told to take it without testing.

#include "loader/FormatClasses.h"
#include "loader/formats/WTSyslogFormats.h"

class TWELFFormat : public TWTSyslogFormat {
  ADV_CLASS(TWELFFormat, TWTSyslogFormat)
  ADV_FORMAT_NAME("WELF")

 protected:
  ~TWELFFormat() override = default;
};
