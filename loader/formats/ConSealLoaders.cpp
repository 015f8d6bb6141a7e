/*
 * Sets year-first dates and registers the line format.
 */
#include "loader/formats/ConSealLoaders.h"

#include "loader/formats/ConSealFormats.h"

TConSealLoader::TConSealLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TConSealFormat>();
}
