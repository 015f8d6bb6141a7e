// The plain binary form: no class names are stored, so the first byte picks
// the class read; the rest is its stored form, read from a stream that knows
// its size and from one that does not.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/streams/AdvMemories.h"
#include "fuzz/FuzzInputs.h"

namespace {

// Classes whose stored form the binary form can hold: no lists or nested
// objects, which need the look-ahead this form lacks.
constexpr const char* kRoots[] = {
    "TAdvFileDetail", "TAdvBuffer", "TVirtualDescriptor", "TAdvStringHashable", "TVXRVolume",
    "TFTPVolume",
};

void ReadRoot(const char* name, TAdvStream* stream) {
  try {
    TRef<TAdvObject> made = Factory().Make(name);
    auto* root = dynamic_cast<TAdvPersistent*>(made.get());
    if (!root) return;
    auto reader = TAdvFiler::CreateOn<TAdvBinaryReader>(stream);
    root->Load(*reader);
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzzing::RegisterClassesOnce();
  const char* name = kRoots[data[0] % std::size(kRoots)];
  ReadRoot(name, fuzzing::MemoryOf(data + 1, size - 1).get());
  ReadRoot(name, fuzzing::UnsizedStreamOf(data + 1, size - 1).get());
  return 0;
}
