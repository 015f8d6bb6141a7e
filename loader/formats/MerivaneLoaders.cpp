/*
 * Construction fixes the tab separator, then registers the only format.
 */
#include "loader/formats/MerivaneLoaders.h"

#include "loader/formats/MerivaneFormats.h"

TMerivaneLoader::TMerivaneLoader() {
  SetSeparator("\t");
  RegisterFormat<TMerivaneFormat>();
}
