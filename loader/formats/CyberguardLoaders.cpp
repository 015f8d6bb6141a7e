/*
 * Registers three formats in order, the one without a head test after both that have one.
 */
#include "loader/formats/CyberguardLoaders.h"

#include "loader/formats/CyberguardFormats.h"

TCyberguardLoader::TCyberguardLoader() {
  DateParser().SetIndices("Y/M/D");
  RegisterFormat<TCyberguardSnapgearFormat>();
  RegisterFormat<TCyberguard51Format>();
  RegisterFormat<TCyberguardFormat>();
}
