/*
 * Sets up day-first dates, so 05/01/2026 is 5 January, in system time.
 */
#include "loader/formats/ExindaLoaders.h"

#include "loader/formats/ExindaFormats.h"

TExindaLoader::TExindaLoader() {
  RegisterFormat<TExindaFormat>();
  DateParser().SetIndices("D/M/Y");
  std::string timezone;
  GetSystemTimezone(timezone);
  SetTimezone(timezone);
}
