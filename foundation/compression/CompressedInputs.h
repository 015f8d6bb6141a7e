#pragma once

// How the compression readers take their compressed bytes from a source
// stream.

#include <cstdint>

#include "foundation/streams/AdvStreams.h"

// Reads up to `max` bytes of `source` into `buffer`, as many as its Readable
// tells, and answers how many came. A source that tells none, or an unknown
// count (-1), gives 0: the readers take that as the end of their data.
int32_t ReadCompressedInput(TAdvStream& source, void* buffer, int32_t max);
