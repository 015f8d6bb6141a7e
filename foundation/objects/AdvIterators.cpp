#include "foundation/objects/AdvIterators.h"
