/*
 * Registers the formats in the order they are tried, so the particular ones precede the catch-all
 * TBlueCoatFormat, which would otherwise take their logs.
 */
#include "loader/formats/BlueCoatLoaders.h"

#include "loader/formats/BlueCoatFormats.h"

TBlueCoatLoader::TBlueCoatLoader() {
  RegisterFormat<TBlueCoatWebSenseFormat>();
  RegisterFormat<TBlueCoat2Format>();
  RegisterFormat<TBlueCoatICantBelieveItsAnotherBlueCoatFormatFormat>();
  RegisterFormat<TBlueCoatSquidFormat>();
  RegisterFormat<TBlueCoatEShieldFormat>();
  RegisterFormat<TBlueCoatFormat>();
  RegisterFormat<TCacheFlowProxyFormat>();
}
