/*
 * Sets up the Nortel loader: M/D/Y dates and the Contivity format.
 */
#include "loader/formats/NortelLoaders.h"

#include "loader/formats/NortelFormats.h"

TNortelLoader::TNortelLoader() {
  DateParser().SetIndices("M/D/Y");
  RegisterFormat<TNortelContivityFormat>();
}
