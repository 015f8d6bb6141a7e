// A gzip file: headers of every member, inflated to the end.

#include <cstddef>
#include <cstdint>
#include <exception>

#include "foundation/compression/AdvGZips.h"
#include "foundation/streams/AdvMemories.h"
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto gzip = MakeRef<TAdvGZip>();
  try {
    gzip->SetStream(fuzzing::MemoryOf(data, size).get());
    gzip->Open();
    fuzzing::ReadWhileReadable(*gzip);
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
