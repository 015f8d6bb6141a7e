/*
 * Registers the blocking and proxy formats for blank-separated, day-first logs.
 */
#include "loader/formats/CSMLoaders.h"

#include "loader/formats/CSMFormats.h"

TCSMLoader::TCSMLoader() {
  DateParser().SetIndices("dd-mm-yyyy");
  SetSeparator(" ");
  RegisterFormat<TCSMBlockingFormat>();
  RegisterFormat<TCSMProxyFormat>();
}
