/*
 * Tests the adapter that cuts a byte stream into blocks, each stored as a four-byte length and a
 * zlib stream. Written sends plain bytes through the adapter into memory, and ReadAll takes framed
 * bytes back through a second adapter. Blocks opens the same framing with zlib alone, so the
 * stored form is checked independently of the adapter's own reader. The last test feeds ReadAll
 * broken framing and expects an exception.
 */
#include "model/storage/Compressed.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/compression/ZLibCompressors.h"
#include "foundation/streams/AdvMemories.h"
#include "tests/foundation/volumes/VolumesTesting.h"

namespace {

using volumes_testing::Int32;

// 10000 records of 84 bytes, each different.
std::string Records(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    std::string record(84, static_cast<char>(i % 251));
    // The fill byte repeats every 251 records, so records 0 and 251 would be equal without the
    // index in their first four bytes.
    std::memcpy(record.data(), &i, sizeof i);
    bytes += record;
  }
  return bytes;
}

std::string Written(const std::string& plain, TAdvCompressor* compressor = nullptr) {
  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(2 * static_cast<int32_t>(plain.size()) + 64);
  TRef<TCompressed> adapter = TCompressed::CreateOn(memory.get(), 262144, 65536);
  // Set before Open and the first Write; with no compressor given, the adapter keeps its default.
  if (compressor) adapter->SetCompressor(compressor);
  adapter->Open();
  for (std::size_t at = 0; at < plain.size(); at += 84) {
    adapter->Write(plain.data() + at, static_cast<int32_t>(std::min<std::size_t>(84, plain.size() - at)));
  }
  // Closed before the memory is copied, so that the last, partly filled block is in the result.
  adapter->Close();
  return std::string(reinterpret_cast<const char*>(memory->GetData()),
                     static_cast<std::size_t>(memory->GetSize()));
}

// The blocks of a framed stream, each inflated by zlib itself.
std::vector<std::string> Blocks(const std::string& framed) {
  std::vector<std::string> blocks;
  std::size_t at = 0;
  while (at < framed.size()) {
    int32_t length;
    std::memcpy(&length, framed.data() + at, 4);
    at += 4;
    std::string plain(262144, '\0');
    uLongf plain_length = plain.size();
    // The output has room for 262144 bytes, so a block that inflates to more fails here instead of
    // returning Z_OK.
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &plain_length,
                         reinterpret_cast<const Bytef*>(framed.data() + at), length),
              Z_OK);
    plain.resize(plain_length);
    blocks.push_back(plain);
    at += length;
  }
  // The lengths must lead exactly to the end of the stream, with no bytes left over.
  EXPECT_EQ(at, framed.size());
  return blocks;
}

std::string ReadAll(const std::string& framed, int32_t piece) {
  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(static_cast<int32_t>(framed.size()) + 1);
  memory->Write(framed.data(), static_cast<int32_t>(framed.size()));
  // Writing left the position at the end; the adapter has to start at the first length.
  memory->SetPosition(0);
  TRef<TCompressed> adapter = TCompressed::CreateOn(memory.get(), 262144, 65536);
  adapter->Open();
  std::string plain;
  std::vector<char> buffer(piece);
  while (adapter->HasMore()) {
    adapter->Read(buffer.data(), piece);
    // Each pass appends a whole piece, so the plain length must be a multiple of `piece`, as it is
    // for records of 84 bytes.
    plain.append(buffer.data(), piece);
  }
  return plain;
}

}  // namespace

TEST(TCompressed, RecordsStraddleBlocksOfAtMost262144Bytes) {
  const std::string plain = Records(10000);
  const std::string framed = Written(plain);
  std::vector<std::string> blocks = Blocks(framed);
  // 10000 records make 840000 bytes: three full blocks take 786432 and the fourth holds the other
  // 53568. Since 84 does not divide 262144, record 3120 starts at 262080 and has 64 bytes in the
  // first block and 20 in the second.
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].size(), 262144u);
  EXPECT_EQ(blocks[1].size(), 262144u);
  EXPECT_EQ(blocks[2].size(), 262144u);
  EXPECT_EQ(blocks[3].size(), 53568u);
  EXPECT_EQ(blocks[0] + blocks[1] + blocks[2] + blocks[3], plain);
  EXPECT_EQ(ReadAll(framed, 84), plain);
}

TEST(TCompressed, ReadsBlocksOfEitherDeflater) {
  const std::string plain = Records(4000);
  const std::string by_zlib = Written(plain, new TZLibCompressor());
  EXPECT_EQ(ReadAll(by_zlib, 84), plain);
  EXPECT_EQ(ReadAll(Written(plain), 84), plain);
}

TEST(TCompressed, DamagedFramingIsRefusedBeforeAnythingIsAllocated) {
  const std::string good = Written(Records(100));
  // One byte more than a block may hold; equal bytes deflate to a short stream, so its stored
  // length looks ordinary and only inflating it shows the excess.
  std::string zeros(262145, '\0');
  std::string exploding(compressBound(zeros.size()), '\0');
  uLongf exploding_length = exploding.size();
  compress(reinterpret_cast<Bytef*>(exploding.data()), &exploding_length,
           reinterpret_cast<const Bytef*>(zeros.data()), zeros.size());
  exploding.resize(exploding_length);

  // Most cases replace the four length bytes and keep or swap what follows: 1000, for example, is
  // promised with at most 100 bytes behind it. The last keeps only two bytes of the length itself.
  const std::pair<const char*, std::string> cases[] = {
      {"negative length", Int32(-5) + good.substr(4)},
      {"zero length", Int32(0) + good.substr(4)},
      {"longer than any block", Int32(262238) + std::string(262238, 'x')},
      {"longer than the stream", Int32(1000) + good.substr(4, 100)},
      {"huge length", Int32(0x7FFFFFFF) + good.substr(4)},
      {"not a zlib stream", Int32(8) + "garbage!"},
      {"inflates past a block", Int32(static_cast<int32_t>(exploding.size())) + exploding},
      {"cut inside the length", good.substr(0, 2)},
  };
  for (const auto& [what, framed] : cases) {
    EXPECT_THROW(ReadAll(framed, 84), EAdvanced) << what;
  }
}
