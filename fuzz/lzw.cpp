// One LZW block's stored data decoded, the first two input bytes giving
// the plain length the block declares: nothing is written outside the block
// buffer, whatever the codes say.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "fuzz/FuzzInputs.h"
#include "upgrades/Compressions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2 || size > 65537) return 0;
  static TRef<TLZWCompression> codec = MakeRef<TLZWCompression>();
  std::vector<uint8_t> target(static_cast<std::size_t>(codec->BlockSize()));
  const int32_t limit = (data[0] | (data[1] << 8)) % (codec->BlockSize() + 1);
  try {
    const int32_t made =
        codec->Decompress(data + 2, target.data(), static_cast<int32_t>(size - 2), limit);
    if (made < 0 || made > limit) std::abort();
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
