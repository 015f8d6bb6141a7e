// A library that carries version information, for the version tests.

#include "foundation/support/AdvVersions.h"

ADV_VERSION_EXPORTS("Vorlex Loader 4.3", 4, 3, 2, 1)
