// A report container, alone or inside a self-viewing program: opened and
// every file read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/volumes/VXRVolumes.h"
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterClassesOnce();
  // A container alone, and one inside a self-viewing program (".exe": the
  // container starts at the offset the program's stub records).
  for (const char* suffix : {".vxr", ".exe"}) {
    const std::string path = fuzzing::ScratchFileOf(data, size, suffix);
    fuzzing::ReadVolume(*TVXRVolume::CreateNamed(path));
    fuzzing::ReadVolume(*TTalladorVolume::CreateNamed(path));
  }
  return 0;
}
