/*
 * Registers the loader's single format and has ambiguous dates read as year, month, day.
 */
#include "loader/formats/FortinetLoaders.h"

#include "loader/formats/FortinetFormats.h"

TFortinetLoader::TFortinetLoader() {
  RegisterFormat<TFortinetFormat>();
  DateParser().SetIndices("Y/M/D");
}
