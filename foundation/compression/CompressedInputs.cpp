/*
 * Limits each request to what the source reports as readable, so Read is not asked for more than
 * that.
 */
#include "foundation/compression/CompressedInputs.h"

#include <algorithm>

int32_t ReadCompressedInput(TAdvStream& source, void* buffer, int32_t max) {
  const int64_t readable = source.Readable();
  if (readable <= 0 || max <= 0) return 0;
  const auto count = static_cast<int32_t>(std::min<int64_t>(max, readable));
  source.Read(buffer, count);
  return count;
}
