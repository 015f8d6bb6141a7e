/*
 * Registers the quoted layout first, because the blank-separated format accepts any head.
 */
#include "loader/formats/DansGuardianLoaders.h"

#include "loader/formats/DansGuardianFormats.h"

TDansGuardianLoader::TDansGuardianLoader() {
  RegisterFormat<TDansGuardian2Format>();
  RegisterFormat<TDansGuardianFormat>();
  SetSeparator(",");
  DateParser().SetIndices("Y.M.D");
}
