/*
 * Registers the five formats and sets the date order, so 3/4/2024 reads as March 4.
 */
#include "loader/formats/InterscanLoaders.h"

#include "loader/formats/InterscanFormats.h"

TInterscanLoader::TInterscanLoader() {
  RegisterFormat<TIWSSFormat>();
  RegisterFormat<TIMSSFormat>();
  RegisterFormat<TInterscanFormat>();
  RegisterFormat<TIVWFormat>();
  RegisterFormat<TIVW6Format>();
  DateParser().SetIndices("M/D/Y");
}
