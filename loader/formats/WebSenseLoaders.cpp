/*
 * Registers both WebSense formats and sets comma separation and month-first dates.
 */
#include "loader/formats/WebSenseLoaders.h"

#include "loader/formats/WebSenseFormats.h"

TWebSenseLoader::TWebSenseLoader() {
  RegisterFormat<TWebSenseFormat>();
  RegisterFormat<TWebSenseBCPFormat>();
  SetSeparator(",");
  DateParser().SetIndices("M/D/Y");
}
