#pragma once

// The failure of reading a stored file that is of an older or unknown form.

#include "foundation/objects/AdvExceptions.h"

ADV_EXCEPTION(EBackCompat, EAdvanced);
