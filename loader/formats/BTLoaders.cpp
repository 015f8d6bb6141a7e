/*
 * Reads dates day first, splits at commas and registers one format.
 */
#include "loader/formats/BTLoaders.h"

#include "loader/formats/BTFormats.h"

TBTLoader::TBTLoader() {
  DateParser().SetIndices("D/M/Y");
  SetSeparator(",");
  RegisterFormat<TBTFormat>();
}
