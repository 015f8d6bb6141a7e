// A library that cannot be loaded: it needs a function nothing defines.
#include "foundation/support/AdvVersions.h"

ADV_VERSION_EXPORTS("Vorlex Loader 4.3", 4, 3, 9, 9)

extern "C" void TalladorNoSuchFunction();

extern "C" __attribute__((visibility("default"))) void Open() { TalladorNoSuchFunction(); }
