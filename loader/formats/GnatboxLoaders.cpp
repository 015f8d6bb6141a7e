/*
 * Sets year-first dates and registers the custom export before the general format.
 */
#include "loader/formats/GnatboxLoaders.h"

#include "loader/formats/GnatboxFormats.h"

TGnatboxLoader::TGnatboxLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TGnatboxCustomFormat>();
  RegisterFormat<TGnatboxFormat>();
}
