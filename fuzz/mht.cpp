// An MHT document: its MIME parts listed, every part opened and decoded.

#include <cstddef>
#include <cstdint>

#include "foundation/volumes/MhtVolumes.h"
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterClassesOnce();
  auto volume = TMhtVolume::CreateNamed(fuzzing::ScratchFileOf(data, size, ".mht"));
  fuzzing::ReadVolume(*volume);
  return 0;
}
