// A zip archive: its directory read, every entry opened and inflated.

#include <cstddef>
#include <cstdint>

#include "foundation/volumes/ZipVolumes.h"
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterClassesOnce();
  auto volume = TZipVolume::CreateNamed(fuzzing::ScratchFileOf(data, size, ".zip"));
  fuzzing::ReadVolume(*volume);
  return 0;
}
