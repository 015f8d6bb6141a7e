// Format recognition of a log's head: the head decoded as the line reader
// decodes it (every encoding, cut at any byte), its line ends put back, and
// handed to each format class's head test.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "foundation/streams/AdvMemories.h"
#include "fuzz/FuzzInputs.h"
#include "loader/StreamFormats.h"
#include "loader/StreamLoaders.h"
#include "model/inputs/StreamInputs.h"

namespace {

class THeadInput : public TStreamInput {
  ADV_CLASS(THeadInput, TStreamInput)
  TRef<TAdvMemory> memory;
  TAdvAccessStream* GetStream() override { return memory.get(); }
};

class TFieldsFormat : public TStreamFormat {
  ADV_CLASS(TFieldsFormat, TStreamFormat)
  static bool Recognise(std::string_view head) { return head.starts_with("#Fields"); }
};

class TAnyFormat : public TStreamFormat {
  ADV_CLASS(TAnyFormat, TStreamFormat)
};

class THeadLoader : public TStreamLoader {
  ADV_CLASS(THeadLoader, TStreamLoader)
  THeadLoader() {
    RegisterFormat<TFieldsFormat>();
    RegisterFormat<TAnyFormat>();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterClassesOnce();
  auto input = MakeRef<THeadInput>();
  input->memory = fuzzing::MemoryOf(data, size);
  auto loader = MakeRef<THeadLoader>();
  try {
    loader->FormatFor(*input);
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
