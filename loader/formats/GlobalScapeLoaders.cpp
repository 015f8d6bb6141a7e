/*
 * Sets the year, month, day order and registers the format.
 */
#include "loader/formats/GlobalScapeLoaders.h"

#include "loader/formats/GlobalScapeFormats.h"

TGlobalScapeLoader::TGlobalScapeLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TGlobalScapeFormat>();
}
