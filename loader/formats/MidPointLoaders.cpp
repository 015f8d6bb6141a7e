/*
 * Takes dates day first, so "12/3/2004" is 12 March.
 */
#include "loader/formats/MidPointLoaders.h"

#include "loader/formats/MidPointFormats.h"

TMidPointLoader::TMidPointLoader() {
  DateParser().SetIndices("D/M/Y");
  RegisterFormat<TMidPointFormat>();
}
