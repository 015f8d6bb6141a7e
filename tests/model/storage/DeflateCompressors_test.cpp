// The stores' inflater: streams of any size up to the limit come back whole
// (the output memory grows with them), one byte past the limit fails as
// too long, and a compressor that inflated a large stream still gives the
// exact size of a small one after it.

#include "model/storage/DeflateCompressors.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int32_t kInflaterTestLimit = 1 << 20;

// Bytes that deflate well but where a block moved or cut short shows.
std::vector<uint8_t> InflaterTestBytes(std::size_t count) {
  std::vector<uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i * 31 ^ (i >> 9));
  return bytes;
}

// A zlib stream made by zlib itself.
std::vector<uint8_t> ZlibStreamOf(const std::vector<uint8_t>& plain) {
  uLongf length = compressBound(static_cast<uLong>(plain.size()));
  std::vector<uint8_t> stream(length);
  EXPECT_EQ(compress2(stream.data(), &length, plain.data(), static_cast<uLong>(plain.size()), 6),
            Z_OK);
  stream.resize(length);
  return stream;
}

TEST(TDeflateCompressor, InflatesEverySizeUpToTheLimitAndNoMore) {
  struct TCase {
    const char* name;
    std::size_t size;
    bool fits;
  };
  const TCase cases[] = {
      {"empty", 0, true},
      {"one byte", 1, true},
      {"a small block", 3000, true},
      {"many times the first room", 700000, true},
      {"exactly the limit", kInflaterTestLimit, true},
      {"one byte past the limit", kInflaterTestLimit + 1, false},
      {"a small block after the large ones", 5, true},
  };
  TRef<TDeflateCompressor> inflater(new TDeflateCompressor());
  inflater->SetDecompressLimit(kInflaterTestLimit);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> plain = InflaterTestBytes(c.size);
    const std::vector<uint8_t> stream = ZlibStreamOf(plain);
    if (!c.fits) {
      try {
        inflater->Decompress(stream.data(), static_cast<int32_t>(stream.size()));
        ADD_FAILURE() << "a stream past the limit was inflated";
      } catch (const EDecompressionError& error) {
        EXPECT_NE(std::string(error.what()).find("exceeds the limit"), std::string::npos)
            << error.what();
      }
      continue;
    }
    const int32_t made = inflater->Decompress(stream.data(), static_cast<int32_t>(stream.size()));
    ASSERT_EQ(made, static_cast<int32_t>(c.size));
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), inflater->GetBuffer()));
  }
}

// A damaged stream fails as damaged, not as too long, whatever room it
// was first given.
TEST(TDeflateCompressor, ADamagedStreamFailsAsDamaged) {
  std::vector<uint8_t> stream = ZlibStreamOf(InflaterTestBytes(200000));
  stream.resize(stream.size() / 2);
  TRef<TDeflateCompressor> inflater(new TDeflateCompressor());
  try {
    inflater->Decompress(stream.data(), static_cast<int32_t>(stream.size()));
    ADD_FAILURE() << "a cut stream was inflated";
  } catch (const EDecompressionError& error) {
    EXPECT_EQ(std::string(error.what()).find("exceeds the limit"), std::string::npos)
        << error.what();
  }
}

}  // namespace
