/*
 * Sets up year-first date reading for a single registered format.
 */
#include "loader/formats/EximLoaders.h"

#include "loader/formats/EximFormats.h"

TEximLoader::TEximLoader() {
  RegisterFormat<TEximFormat>();
  DateParser().SetIndices("Y-M-D");
}
