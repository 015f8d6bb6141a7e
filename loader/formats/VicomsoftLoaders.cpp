/*
 * Sets up format, time offset and date order: 5/1/2026 is 5 January.
 */
#include "loader/formats/VicomsoftLoaders.h"

#include "loader/formats/VicomsoftFormats.h"

TVicomsoftLoader::TVicomsoftLoader() {
  RegisterFormat<TVicomsoftFormat>();
  std::string timezone;
  GetSystemTimezone(timezone);
  SetTimezone(timezone);
  DateParser().SetIndices("D/M/Y");
}
