// The tagged form of stored objects: any registered class read through the
// class factory, from a stream that knows its size and from one that does
// not; and the value holders, which read documents until the stream ends.

#include <cstddef>
#include <cstdint>
#include <exception>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/streams/AdvMemories.h"
#include "fuzz/FuzzInputs.h"

namespace {

void ReadRoot(TAdvStream* stream) {
  try {
    auto reader = TAdvFiler::CreateOn<TAdvReader>(stream);
    TRef<TAdvObject> root;
    reader->DefineObject(root);
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterClassesOnce();
  ReadRoot(fuzzing::MemoryOf(data, size).get());
  ReadRoot(fuzzing::UnsizedStreamOf(data, size).get());
  fuzzing::ReadHolders(data, size, TAdvReader::ClassInfo());
  return 0;
}
