/*
 * Runs TZLibCompressor in both directions and sets each against zlib itself: what Compress writes
 * is inflated by zlib's own uncompress, and Decompress is also fed blocks that Compress did not
 * make. A call returns a byte count while the bytes stay in the compressor's Output, which both
 * directions share, so the tests copy a result out before the next call. Refused blocks raise
 * EDecompressionError, and the same compressor must go on working afterwards.
 */
#include "foundation/compression/ZLibCompressors.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/foundation/compression/CompressionSamples.h"

namespace {

// The length must be the count the last call returned: the buffer may be far larger than the
// result, as it starts at 65536 bytes.
std::string OutputOf(const TZLibCompressor& compressor, int32_t length) {
  return std::string(reinterpret_cast<const char*>(compressor.GetBuffer()),
                     static_cast<std::size_t>(length));
}

// zlib's own one-shot inflate, as a second opinion on what Compress wrote.
std::string Uncompress(const std::string& block, std::size_t plain_size) {
  std::string plain(plain_size, '\0');
  // Goes in as the room available and comes back as the bytes written, so a short result shows up
  // in the caller's comparison.
  uLongf size = plain_size;
  int result = uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                          reinterpret_cast<const Bytef*>(block.data()), block.size());
  EXPECT_EQ(result, Z_OK);
  plain.resize(size);
  return plain;
}

// Also returns an empty string when nothing was raised, but the test is then already marked as
// failed.
std::string ExpectDecompressFails(TZLibCompressor& compressor, const std::string& block) {
  try {
    compressor.Decompress(block.data(), static_cast<int32_t>(block.size()));
  } catch (const EDecompressionError& e) {
    EXPECT_EQ(e.MethodName(), "Decompress");
    return e.Reason();
  }
  ADD_FAILURE() << "no EDecompressionError";
  return {};
}

TEST(ZLibCompressors, RoundTripsBlocksWithOneReusedCompressor) {
  auto compressor = MakeRef<TZLibCompressor>();
  EXPECT_EQ(compressor->Output()->GetCapacity(), 65536);
  // The 262144-byte text needs more than the initial capacity when it is unpacked, and the short
  // text at the end shows that nothing of a longer result leaks into a later one.
  const std::vector<std::string> plains = {
      "", "x", samples::LogText(262144), samples::RandomBytes(1 << 20), samples::LogText(1000, 3)};
  for (const std::string& plain : plains) {
    SCOPED_TRACE(plain.size());
    int32_t packed = compressor->Compress(plain.data(), static_cast<int32_t>(plain.size()));
    EXPECT_EQ(compressor->Output()->GetSize(), packed);
    EXPECT_EQ(compressor->Output()->GetPosition(), 0);
    std::string block = OutputOf(*compressor, packed);
    EXPECT_EQ(Uncompress(block, plain.size()), plain);

    // The input is the copy in `block`, because Decompress writes into the same Output that held
    // the packed bytes.
    int32_t unpacked = compressor->Decompress(block.data(), packed);
    ASSERT_EQ(unpacked, static_cast<int32_t>(plain.size()));
    EXPECT_EQ(OutputOf(*compressor, unpacked), plain);
  }
}

TEST(ZLibCompressors, IncompressibleMegabyteGrowsOutputToItsExactLength) {
  auto compressor = MakeRef<TZLibCompressor>();
  const std::string plain = samples::RandomBytes(1 << 20);
  int32_t packed = compressor->Compress(plain.data(), static_cast<int32_t>(plain.size()));
  // Random bytes do not shrink, and the zlib header, block headers and checksum come on top, so
  // the result is longer than the input.
  EXPECT_GT(packed, 1 << 20);
  EXPECT_GE(compressor->Output()->GetCapacity(), packed);
  // Default level, zlib format: byte for byte what zlib itself makes.
  EXPECT_EQ(OutputOf(*compressor, packed), samples::ZLibBlock(plain));
  EXPECT_EQ(Uncompress(OutputOf(*compressor, packed), plain.size()), plain);
}

TEST(ZLibCompressors, DecompressStopsAtTheLimit) {
  auto compressor = MakeRef<TZLibCompressor>();
  const std::string plain = samples::LogText(300000);
  const std::string block = samples::ZLibBlock(plain);

  // The limit is inclusive: 300000 bytes pass at 300000 and fail at 299999.
  compressor->SetDecompressLimit(300000);
  EXPECT_EQ(compressor->Decompress(block.data(), static_cast<int32_t>(block.size())), 300000);

  compressor->SetDecompressLimit(299999);
  EXPECT_NE(ExpectDecompressFails(*compressor, block).find("exceeds the limit of 299999"),
            std::string::npos);
  // The successful call above needed room for 300000 bytes; the refused one must not enlarge it
  // further.
  EXPECT_LE(compressor->Output()->GetCapacity(), 300000);

  // A small block (17 KB) that would inflate to 17 MB stops at the default
  // limit.
  const std::string bomb = samples::Deflate(std::string(17 << 20, '\0'), 15, 1);
  auto fresh = MakeRef<TZLibCompressor>();
  ExpectDecompressFails(*fresh, bomb);
  EXPECT_LE(fresh->Output()->GetCapacity(), TZLibCompressor::kDefaultDecompressLimit);

  // Zero is refused, not taken to mean "no limit".
  EXPECT_THROW(compressor->SetDecompressLimit(0), EAdvanced);
}

TEST(ZLibCompressors, DamagedBlocksRaiseAndLeaveTheCompressorUsable) {
  const std::string plain = samples::LogText(100000);
  const std::string good = samples::ZLibBlock(plain);
  // XOR with 0x55 changes the byte whatever it held; 0x78, for instance, becomes 0x2D.
  auto flipped = [&](std::size_t at) {
    std::string copy = good;
    copy[at] = static_cast<char>(copy[at] ^ 0x55);
    return copy;
  };
  // A zlib stream that asks for a preset dictionary: inflate can never go on.
  std::string with_dictionary;
  {
    z_stream zs{};
    deflateInit(&zs, 6);
    // For the zlib format this must come after deflateInit and before the first deflate, because
    // the header records that a dictionary is needed.
    deflateSetDictionary(&zs, reinterpret_cast<const Bytef*>("GET /"), 5);
    std::string out(1024, '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>("GET /index.html"));
    zs.avail_in = 15;
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = 1024;
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    with_dictionary = out;
  }
  struct Case {
    const char* what;
    std::string block;
    const char* reason;
  };
  // The last four bytes of a zlib block are its checksum. Cutting them off loses no plain text,
  // yet the block must still be refused; size - 2 damages a byte inside them.
  const std::vector<Case> cases = {
      {"empty", "", "buffer error"},
      {"cut in the data", good.substr(0, good.size() / 2), "buffer error"},
      {"cut before the checksum", good.substr(0, good.size() - 4), "buffer error"},
      {"bad header", flipped(0), "data error"},
      {"bad checksum", flipped(good.size() - 2), "data error"},
      {"bad data", flipped(good.size() / 3), ""},
      {"preset dictionary", with_dictionary, "need dictionary"},
  };
  auto compressor = MakeRef<TZLibCompressor>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reason = ExpectDecompressFails(*compressor, c.block);
    // An empty reason accepts any text: damage in the middle may show as an invalid code or only
    // later.
    if (*c.reason) {
      EXPECT_EQ(reason, c.reason);
    }
    // Nothing of the failed stream may remain, so the good block must unpack in full after each
    // case.
    EXPECT_EQ(compressor->Decompress(good.data(), static_cast<int32_t>(good.size())),
              static_cast<int32_t>(plain.size()));
  }
}

}  // namespace
