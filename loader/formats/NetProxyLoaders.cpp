/*
 * Registers the one NetProxy layout, takes the system's zone and reads day-first dates.
 */
#include "loader/formats/NetProxyLoaders.h"

#include "loader/formats/NetProxyFormats.h"

TNetProxyLoader::TNetProxyLoader() {
  RegisterFormat<TNetProxyFormat>();
  std::string timezone;
  GetSystemTimezone(timezone);
  SetTimezone(timezone);
  DateParser().SetIndices("D/M/Y");
}
