/*
 * Sets up detection from narrow to catch-all: TNetscapeFormat accepts any head, so registered
 * first it would hide the other.
 */
#include "loader/formats/NetscapeLoaders.h"

#include "loader/formats/NetscapeFormats.h"

TNetscapeLoader::TNetscapeLoader() {
  RegisterFormat<TNetscapeMessagingServiceFormat>();
  RegisterFormat<TNetscapeFormat>();
  std::string timezone;
  GetSystemTimezone(timezone);
  SetTimezone(timezone);
  DateParser().SetIndices("D/M/Y");
}
