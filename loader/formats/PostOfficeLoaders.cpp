/*
 * Registers the format, whose stamps are read by its own fixed layout.
 */
#include "loader/formats/PostOfficeLoaders.h"

#include "loader/formats/PostOfficeFormats.h"

TPostOfficeLoader::TPostOfficeLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TPostOfficeFormat>();
}
