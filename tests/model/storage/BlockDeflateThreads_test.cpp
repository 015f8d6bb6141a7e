// Blocks deflated on a worker thread: the same bytes as in line, written in
// order, and failures carried back to the writer. Named for threads, so these
// suites also run under ThreadSanitizer.

#include "model/storage/BlockDeflateQueues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/streams/AdvMemories.h"
#include "model/storage/Compressed.h"
#include "model/storage/DeflateCompressors.h"

namespace {

// `count` records of 84 bytes that deflate to blocks of different sizes.
std::string VariedRecords(int count) {
  std::string bytes;
  uint32_t state = 12345;
  for (int i = 0; i < count; ++i) {
    std::string record(84, static_cast<char>(i % 7));
    std::memcpy(record.data(), &i, sizeof i);
    state = state * 1664525u + 1013904223u;
    if (i % 3 == 0) std::memcpy(record.data() + 8, &state, sizeof state);
    bytes += record;
  }
  return bytes;
}

// The plain bytes written through a TCompressed in records of 84 bytes, a
// Flush after every `flush_every` records (0: none), and what it stored; by
// the record encoder of the hit stores or the adapter's default.
std::string FramedThroughAdapter(const std::string& plain, bool on_worker, int32_t capacity,
                                 int flush_every, bool record_encoder = false) {
  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(2 * static_cast<int32_t>(plain.size()) + 64);
  TRef<TCompressed> adapter = TCompressed::CreateOn(memory.get(), capacity, 65536);
  if (record_encoder) adapter->SetCompressor(new TRecordDeflateCompressor());
  adapter->SetDeflateOnWorker(on_worker);
  adapter->Open();
  int records = 0;
  for (std::size_t at = 0; at < plain.size(); at += 84) {
    adapter->Write(plain.data() + at, 84);
    if (flush_every && ++records % flush_every == 0) adapter->Flush();
  }
  adapter->Close();
  adapter->SetDeflateOnWorker(false);
  return std::string(reinterpret_cast<const char*>(memory->GetData()),
                     static_cast<std::size_t>(memory->GetSize()));
}

TEST(BlockDeflateThread, AdapterStoresTheSameBytesAsDeflatingInLine) {
  struct Case {
    const char* name;
    int records;
    int32_t capacity;
    int flush_every;
  };
  const Case cases[] = {
      {"many full blocks", 40000, 262144, 0},
      {"small blocks, many in flight", 5000, 1000, 0},
      {"flushes between blocks", 20000, 65536, 997},
      {"one partial block", 10, 262144, 0},
      {"nothing", 0, 262144, 0},
  };
  for (const Case& c : cases) {
    for (bool records : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (records ? ", the record encoder" : ", the default"));
      const std::string plain = VariedRecords(c.records);
      const std::string in_line = FramedThroughAdapter(plain, false, c.capacity, c.flush_every, records);
      EXPECT_EQ(FramedThroughAdapter(plain, true, c.capacity, c.flush_every, records), in_line);
    }
  }
}

TEST(BlockDeflateThread, ReadingBackAfterWritingOnTheWorkerSeesEveryByte) {
  const std::string plain = VariedRecords(12000);
  TRef<TAdvMemory> memory = TAdvMemory::CreateCapacity(2 * static_cast<int32_t>(plain.size()));
  TRef<TCompressed> adapter = TCompressed::CreateOn(memory.get(), 65536, 65536);
  adapter->SetDeflateOnWorker(true);
  adapter->Open();
  adapter->Write(plain.data(), static_cast<int32_t>(plain.size()));
  // Moving waits for the blocks in flight: the size is the whole stream's.
  adapter->Rewind();
  EXPECT_EQ(adapter->GetSize(), memory->GetSize());
  std::string back(plain.size(), '\0');
  adapter->Read(back.data(), static_cast<int32_t>(back.size()));
  EXPECT_EQ(back, plain);
  EXPECT_FALSE(adapter->HasMore());
}

// Fails its `fail_at`-th compression, counted over every compressor made.
class TFailingCompressor : public TDeflateCompressor {
 public:
  TFailingCompressor(std::atomic<int>& calls, int fail_at)
      : TDeflateCompressor(1), calls_(calls), fail_at_(fail_at) {}
  int32_t Compress(const void* data, int32_t length) override {
    if (++calls_ == fail_at_) throw std::runtime_error("deflate failed");
    return TDeflateCompressor::Compress(data, length);
  }

 private:
  std::atomic<int>& calls_;
  int fail_at_;
};

// Blocks of one repeated byte each, '0' + their number.
std::vector<uint8_t> NumberedBlock(int n) { return std::vector<uint8_t>(4096, uint8_t('0' + n)); }

TEST(BlockDeflateThread, FailuresComeBackToTheWriterAndLaterBlocksAreDropped) {
  struct Case {
    const char* name;
    int fail_deflate_at;  // 0: none
    int fail_sink_at;     // 0: none
    int written;          // blocks that reached the sink before the failure
  };
  const Case cases[] = {
      {"no failure", 0, 0, 8},
      {"the third deflate", 3, 0, 2},
      {"the first deflate", 1, 0, 0},
      {"the fifth write", 0, 5, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<int> calls{0};
    TBlockDeflateQueue queue([&]() -> TAdvCompressor* {
      return new TFailingCompressor(calls, c.fail_deflate_at);
    });
    TRef<TDeflateCompressor> inflater(new TDeflateCompressor(1));
    std::vector<int> written;
    const TBlockDeflateQueue::BlockSink sink = [&](const uint8_t* data, int32_t length) {
      if (static_cast<int>(written.size()) + 1 == c.fail_sink_at) throw std::runtime_error("disk full");
      inflater->Decompress(data, length);
      written.push_back(inflater->GetBuffer()[0] - '0');
    };
    bool failed = false;
    try {
      for (int n = 0; n < 8; ++n) {
        std::vector<uint8_t> plain = NumberedBlock(n);
        queue.Push(plain, static_cast<int32_t>(plain.size()), sink);
        // The writer always gets a whole buffer back.
        ASSERT_EQ(plain.size(), 4096u);
      }
      queue.Drain(sink);
    } catch (const std::runtime_error& error) {
      failed = true;
      EXPECT_NE(std::string(error.what()).find(c.fail_sink_at ? "disk" : "deflate"), std::string::npos);
    }
    EXPECT_EQ(failed, c.fail_deflate_at != 0 || c.fail_sink_at != 0);
    EXPECT_EQ(queue.Pending(), 0);
    // In order, and none after a failed one.
    ASSERT_EQ(static_cast<int>(written.size()), c.written);
    for (int n = 0; n < c.written; ++n) EXPECT_EQ(written[n], n);
  }
}

}  // namespace
