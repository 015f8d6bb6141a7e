/*
 * Sets the year-first order that ReadPlace's date text follows, then registers the format.
 */
#include "loader/formats/CProxyLoaders.h"

#include "loader/formats/CProxyFormats.h"

TCProxyLoader::TCProxyLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TCProxyFormat>();
}
