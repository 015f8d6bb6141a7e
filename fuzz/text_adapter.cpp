// The text reader that every log passes through: encodings, line ends and
// overlong lines, read to the end.

#include <cstddef>
#include <cstdint>
#include <exception>

#include "foundation/streams/AdvMemories.h"
#include "foundation/streams/AdvTextAdapters.h"
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  auto memory = fuzzing::MemoryOf(data, size);
  try {
    auto text = TAdvTextAdapter::CreateOn(memory.get());
    text->Reset();
    // Every line takes at least one byte, so the walk ends.
    for (std::size_t lines = 0; text->More() && lines <= size; ++lines) text->ReadLineView();
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
