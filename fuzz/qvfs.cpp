// The paged container of a storage: its header, directory, free stack and
// page chains, opened and every file read.

#include <cstddef>
#include <cstdint>

#include "foundation/volumes/Volumes.h"
#include "fuzz/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  fuzzing::RegisterClassesOnce();
  auto volume = TVFSVolume::CreateNamed(fuzzing::ScratchFileOf(data, size, ".qvfs"));
  fuzzing::ReadVolume(*volume);
  return 0;
}
