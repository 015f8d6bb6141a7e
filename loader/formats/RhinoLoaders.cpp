/*
 * Registers the request-line format and has dates read day first, so 05/01/2026 is 5 January.
 */
#include "loader/formats/RhinoLoaders.h"

#include "loader/formats/RhinoFormats.h"

TRhinoLoader::TRhinoLoader() {
  RegisterFormat<TRhinoFormat>();
  DateParser().SetIndices("D/M/Y");
}
