// The library's version values: the program loads a library from its loader
// folder only when its "Category" is this one.
#include "foundation/support/AdvVersions.h"

ADV_VERSION_EXPORTS("Vorlex Loader 4.3", 4, 3, 2, 1)
