// The record encoder's streams: whatever the input, zlib itself and the
// stores' own inflater give it back, and the stream stays within the stored
// form's bound (which the block reader holds every block to).

#include "model/storage/RecordDeflaters.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/storage/Compressed.h"
#include "model/storage/DeflateCompressors.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> RandomBytes(std::size_t count, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

// Records shaped like stored hits: a slowly rising time, indexes drawn from
// small sets, a few fields that change on every record.
std::vector<uint8_t> HitLikeRecords(std::size_t count, std::size_t record, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count * record);
  for (std::size_t i = 0; i < count; ++i) {
    uint8_t* at = bytes.data() + i * record;
    for (std::size_t b = 0; b < record; ++b) at[b] = static_cast<uint8_t>(b * 7);
    const auto next = [&](uint32_t below) { return static_cast<uint32_t>(random() % below); };
    const uint32_t fields[] = {46000u, static_cast<uint32_t>(i / 3), next(40), next(300),
                               next(5000), static_cast<uint32_t>(random())};
    std::memcpy(at, fields, std::min(sizeof fields, record));
  }
  return bytes;
}

std::vector<uint8_t> InflatedByZlib(const uint8_t* stream, std::size_t length, std::size_t plain) {
  std::vector<uint8_t> out(plain + 1);
  uLongf made = out.size();
  EXPECT_EQ(uncompress(out.data(), &made, stream, static_cast<uLong>(length)), Z_OK);
  out.resize(made);
  return out;
}

struct TCase {
  const char* name;
  std::vector<uint8_t> input;
  int32_t record = 84;
};

std::vector<TCase> Cases() {
  std::vector<TCase> cases = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"one byte short of a record", Bytes(std::string(83, 'x'))},
      {"a record and a byte", Bytes(std::string(85, 'y'))},
      {"hit-like records", HitLikeRecords(3120, 84, 1)},
      {"records and a cut one", HitLikeRecords(1000, 84, 2)},
      {"random bytes, the largest block", RandomBytes(TCompressed::kMaxBlockSize, 3)},
      {"one byte repeated, the largest block", std::vector<uint8_t>(TCompressed::kMaxBlockSize, 0)},
      {"records over several deflate blocks", HitLikeRecords(9000, 84, 4)},
      {"random bytes over several deflate blocks", RandomBytes(700001, 5)},
      {"records of one byte", HitLikeRecords(5000, 1, 6), 1},
      {"records of 7 bytes", HitLikeRecords(5000, 7, 7), 7},
      // Records shorter than the bytes looked at in one step, and of a
      // length that puts each record's changes at another place in it.
      {"records of 20 bytes", HitLikeRecords(5000, 20, 15), 20},
      {"records of 33 bytes", HitLikeRecords(5000, 33, 16), 33},
      {"records of the longest", HitLikeRecords(40, 16384, 8), 16384},
  };
  cases[5].input.resize(cases[5].input.size() - 50);
  // Random records half way, repeated ones after: a deflate block of each.
  std::vector<uint8_t> mixed = RandomBytes(TRecordDeflater::kChunk, 9);
  const std::vector<uint8_t> records = HitLikeRecords(4000, 84, 10);
  mixed.insert(mixed.end(), records.begin(), records.end());
  cases.push_back({"a random deflate block, then records", mixed});
  // Stored blocks after a dynamic one begin inside a byte.
  std::vector<uint8_t> then_random = HitLikeRecords(TRecordDeflater::kChunk / 84 + 1, 84, 13);
  const std::vector<uint8_t> random = RandomBytes(70000, 14);
  then_random.insert(then_random.end(), random.begin(), random.end());
  cases.push_back({"records, then random bytes", then_random});
  return cases;
}

TEST(TRecordDeflater, EveryInputInflatesBackByZlibAndTheStoresInflater) {
  TRef<TDeflateCompressor> inflater(new TDeflateCompressor());
  inflater->SetDecompressLimit(1 << 20);
  std::vector<uint8_t> stream;
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    TRecordDeflater deflater(c.record);
    const std::size_t length = deflater.Compress(c.input.data(), c.input.size(), stream);
    EXPECT_LE(length, TRecordDeflater::StoredBound(c.input.size()));
    if (c.input.size() <= static_cast<std::size_t>(TCompressed::kMaxBlockSize)) {
      EXPECT_LE(length, static_cast<std::size_t>(TCompressed::kMaxStoredBlock));
    }
    EXPECT_EQ(InflatedByZlib(stream.data(), length, c.input.size()), c.input);
    const int32_t plain = inflater->Decompress(stream.data(), static_cast<int32_t>(length));
    ASSERT_EQ(plain, static_cast<int32_t>(c.input.size()));
    const auto* inflated = static_cast<const uint8_t*>(inflater->GetBuffer());
    EXPECT_TRUE(std::equal(c.input.begin(), c.input.end(), inflated));
  }
}

// A copy of bytes that ends where an unreadable page begins: reading a
// byte past the input faults.
class TGuardedCopy {
 public:
  explicit TGuardedCopy(const std::vector<uint8_t>& bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (bytes.size() + page - 1) / page;
    size_ = (pages + 1) * page;
    void* map = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::runtime_error("no memory for the guarded copy");
    base_ = static_cast<uint8_t*>(map);
    mprotect(base_ + pages * page, page, PROT_NONE);
    data_ = base_ + pages * page - bytes.size();
    if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
  }
  ~TGuardedCopy() { munmap(base_, size_); }
  TGuardedCopy(const TGuardedCopy&) = delete;
  TGuardedCopy& operator=(const TGuardedCopy&) = delete;
  const uint8_t* data() const { return data_; }

 private:
  uint8_t* base_ = nullptr;
  uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

TEST(TRecordDeflater, NoInputIsReadPastItsEnd) {
  // A store hands over its write buffer, whose last block may end anywhere.
  std::vector<uint8_t> stream;
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TGuardedCopy guarded(c.input);
    TRecordDeflater deflater(c.record);
    const std::size_t length = deflater.Compress(guarded.data(), c.input.size(), stream);
    EXPECT_EQ(InflatedByZlib(stream.data(), length, c.input.size()), c.input);
  }
}

TEST(TRecordDeflater, RepeatedRecordsDeflateWellAndRandomOnesNoLargerThanStored) {
  std::vector<uint8_t> stream;
  TRecordDeflater deflater;
  const std::vector<uint8_t> records = HitLikeRecords(3120, 84, 11);
  // Of each 84-byte record about 12 bytes change: the matches must be found.
  EXPECT_LT(deflater.Compress(records.data(), records.size(), stream), records.size() / 4);
  const std::vector<uint8_t> random = RandomBytes(100000, 12);
  EXPECT_EQ(deflater.Compress(random.data(), random.size(), stream),
            TRecordDeflater::StoredBound(random.size()));
}

TEST(TRecordDeflater, OneDeflaterGivesEachInputItsOwnStream) {
  // Buffers kept from a long input must not leak into a short one.
  TRecordDeflater reused;
  std::vector<uint8_t> stream;
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    if (c.record != 84) continue;
    const std::size_t length = reused.Compress(c.input.data(), c.input.size(), stream);
    std::vector<uint8_t> fresh;
    const std::size_t fresh_length = TRecordDeflater().Compress(c.input.data(), c.input.size(), fresh);
    ASSERT_EQ(length, fresh_length);
    EXPECT_EQ(std::memcmp(stream.data(), fresh.data(), length), 0);
  }
}

TEST(TRecordDeflater, RecordsOfNoLengthOrBeyondTheWindowAreRefused) {
  EXPECT_THROW(TRecordDeflater(0), std::invalid_argument);
  EXPECT_THROW(TRecordDeflater(16385), std::invalid_argument);
}

}  // namespace
