/*
 * Month-first order lets the format's rebuilt "month day year" text parse.
 */
#include "loader/formats/IBMLoaders.h"

#include "loader/formats/IBMFormats.h"

TIBMLoader::TIBMLoader() {
  RegisterFormat<TIBMFirewallFormat>();
  DateParser().SetIndices("M/D/Y");
}
