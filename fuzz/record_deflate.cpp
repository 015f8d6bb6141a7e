// The hit stores' record encoder: any bytes, deflated, inflate back to
// themselves, through the stores' own inflater and through zlib, within the
// stored form's bound. The first byte picks the record length (84, the hit
// record, most often), the rest is the data. A difference aborts: unlike the
// readers' targets, no input may be refused.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/storage/DeflateCompressors.h"
#include "model/storage/RecordDeflaters.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  static constexpr int32_t kRecords[8] = {84, 84, 84, 84, 1, 3, 168, 16384};
  const int32_t record = kRecords[data[0] % 8];
  const uint8_t* plain = data + 1;
  const std::size_t count = size - 1;

  static std::vector<uint8_t> stream;
  TRecordDeflater deflater(record);
  const std::size_t length = deflater.Compress(plain, count, stream);
  Check(length <= TRecordDeflater::StoredBound(count));

  static TRef<TDeflateCompressor> inflater = [] {
    TRef<TDeflateCompressor> made(new TDeflateCompressor());
    made->SetDecompressLimit(1 << 20);
    return made;
  }();
  const int32_t made = inflater->Decompress(stream.data(), static_cast<int32_t>(length));
  Check(made == static_cast<int32_t>(count) &&
        (count == 0 || std::memcmp(inflater->GetBuffer(), plain, count) == 0));

  std::vector<uint8_t> by_zlib(count + 1);
  uLongf zlib_made = by_zlib.size();
  Check(uncompress(by_zlib.data(), &zlib_made, stream.data(), static_cast<uLong>(length)) == Z_OK);
  Check(zlib_made == count && (count == 0 || std::memcmp(by_zlib.data(), plain, count) == 0));
  return 0;
}
