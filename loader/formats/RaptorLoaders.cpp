/*
 * Sets year, month, day order, matching the date text Open builds.
 */
#include "loader/formats/RaptorLoaders.h"

#include "loader/formats/RaptorFormats.h"

TRaptorLoader::TRaptorLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TRaptorFormat>();
}
