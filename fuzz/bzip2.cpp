// A bzip2 file: every stream decoded to the end.

#include <cstddef>
#include <cstdint>
#include <exception>

#include "foundation/compression/AdvBzips.h"
#include "foundation/streams/AdvMemories.h"
#include "fuzz/FuzzInputs.h"

// Puts a bzip2 reader over the input held in memory and drains it; a standard exception thrown on
// the way is handed to Refused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto memory = fuzzing::MemoryOf(data, size);
  try {
    auto bzip = TAdvAccessStreamAdapter::CreateOn<TAdvBzip>(memory.get());
    fuzzing::ReadWhileReadable(*bzip);
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
