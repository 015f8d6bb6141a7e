// A block stream read as plain bytes through the block adapter, the first
// input byte picking the codec (even LZRW1, odd LZW); read until the stream
// ends, in steps of many sizes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "fuzz/FuzzInputs.h"
#include "upgrades/CompressAdapters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  auto memory = fuzzing::MemoryOf(data + 1, size - 1);
  try {
    auto adapter = TCompressAdapter::CreateKind(memory.get(), data[0] & 1);
    std::vector<char> buffer(70000);
    // Each block yields at most 65534 bytes from at least four stored ones,
    // so the walk ends with the input.
    int32_t step = 1;
    for (int64_t left = adapter->Readable(); left > 0; left = adapter->Readable()) {
      step = step * 3 % 65521;
      adapter->Read(buffer.data(), static_cast<int32_t>(std::min<int64_t>(left, 1 + step % 4096)));
    }
  } catch (const std::exception& e) {
    fuzzing::Refused(e);
  }
  return 0;
}
