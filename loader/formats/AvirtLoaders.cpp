/*
 * Sets day-first dates and the separator, then registers the single format.
 */
#include "loader/formats/AvirtLoaders.h"

#include "loader/formats/AvirtFormats.h"

TAvirtLoader::TAvirtLoader() {
  DateParser().SetIndices("D/M/Y");
  SetSeparator(", ");
  RegisterFormat<TAvirtFormat>();
}
