/*
 * Sets day, month, year order for dates and registers the format.
 */
#include "loader/formats/RMSmartcacheLoaders.h"

#include "loader/formats/RMSmartcacheFormats.h"

TRMSmartcacheLoader::TRMSmartcacheLoader() {
  DateParser().SetIndices("D/M/Y");
  RegisterFormat<TRMSmartcacheFormat>();
}
