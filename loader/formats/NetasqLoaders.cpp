/*
 * Sets year-month-day order for dates, then registers the line format.
 */
#include "loader/formats/NetasqLoaders.h"

#include "loader/formats/NetasqFormats.h"

TNetasqLoader::TNetasqLoader() {
  DateParser().SetIndices("Y-M-D");
  RegisterFormat<TNetasqFormat>();
}
