/*
 * Registers the three Gauntlet formats; 6.0 precedes 5.5, whose test many 6.0 lines also meet.
 */
#include "loader/formats/GauntletLoaders.h"

#include "loader/formats/GauntletFormats.h"

TGauntletNewLoader::TGauntletNewLoader() {
  RegisterFormat<TGauntlet6NewFormat>();
  RegisterFormat<TGauntletNewFormat>();
  RegisterFormat<TGauntlet5NewFormat>();
  DateParser().SetIndices("Y/M/D");
}
