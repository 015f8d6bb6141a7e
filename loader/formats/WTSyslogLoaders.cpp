/*
 * Registers the WT Syslog format and sets year-first date order.
 */
#include "loader/formats/WTSyslogLoaders.h"

#include "loader/formats/WTSyslogFormats.h"

TWTSyslogLoader::TWTSyslogLoader() {
  RegisterFormat<TWTSyslogFormat>();
  DateParser().SetIndices("Y-M-D");
}
