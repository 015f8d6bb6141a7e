#include "loader/formats/SmartFilterLoaders.h"

#include "loader/formats/SmartFilterFormats.h"

TSmartFilterLoader::TSmartFilterLoader() {
  // Both formats show "SmartFilter": a saved default of that name takes
  // the first, as stored settings expect.
  RegisterFormat<TSmartFilterFormat>();
  RegisterFormat<TSmartFilter42Format>();
  SetSeparator(" ");
  DateParser().SetIndices("D/M/Y:H:N:S");
}
