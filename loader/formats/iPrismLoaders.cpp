/*
 * Registers the syslog formats before the monitor format, which takes any head, and sets a
 * year-first date pattern.
 */
#include "loader/formats/iPrismLoaders.h"

#include "loader/formats/iPrismFormats.h"

TiPrismLoader::TiPrismLoader() {
  RegisterFormat<TiPrismSyslog4Format>();
  RegisterFormat<TiPrismSyslogFormat>();
  RegisterFormat<TiPrismRTFormat>();
  RegisterFormat<TiPrismMonitorFormat>();
  RegisterFormat<TiPrismMonitor42Format>();
  DateParser().SetIndices("y-m-d h:n:s");
}
