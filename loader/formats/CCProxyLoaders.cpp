/*
 * Sets year-first dates for the loader and registers its one format.
 */
#include "loader/formats/CCProxyLoaders.h"

#include "loader/formats/CCProxyFormats.h"

TCCProxyLoader::TCCProxyLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TCCProxyFormat>();
}
