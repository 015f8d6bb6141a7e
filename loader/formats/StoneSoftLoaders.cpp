/*
 * Registers one format and presets day-first dotted dates and comma-separated fields.
 */
#include "loader/formats/StoneSoftLoaders.h"

#include "loader/formats/StoneSoftFormats.h"

TStoneSoftLoader::TStoneSoftLoader() {
  RegisterFormat<TStoneGateFormat>();
  DateParser().SetIndices("D.M.Y");
  SetSeparator(",");
}
