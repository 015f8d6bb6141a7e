#pragma once

// The failures of reading older data.

#include "foundation/objects/AdvExceptions.h"
#include "model/BackCompat.h"  // EBackCompat: an old storage or data file that cannot be read

// A damaged compressed block.
ADV_EXCEPTION(ECompression, EAdvanced);
// A version-3 data file that cannot be read, or a second conversion started
// while one runs.
ADV_EXCEPTION(ETallador3, EAdvanced);
