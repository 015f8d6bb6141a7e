/*
 * The constructor registers four log layouts, the catch-all last so the others are tried first,
 * then sets the system's zone.
 */
#include "loader/formats/NetCacheLoaders.h"

#include "loader/formats/NetCacheFormats.h"

TNetCacheLoader::TNetCacheLoader() {
  RegisterFormat<TNetCacheSpecialFormat>();
  RegisterFormat<TNetCacheFormat>();
  RegisterFormat<TNetCache3Format>();
  RegisterFormat<TNetCache53NativeFormat>();
  std::string timezone;
  GetSystemTimezone(timezone);
  SetTimezone(timezone);
}
