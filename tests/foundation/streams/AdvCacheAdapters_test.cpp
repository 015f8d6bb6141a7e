/*
 * Tests an adapter that puts a read cache and a write cache between its caller and a stream.
 * Writes gather until a block is full, and the remainder goes out on Flush or when the adapter is
 * released; reads fetch a block at a time. TRecordingStream notes the calls that reach it, so the
 * tests can check block sizes as well as contents. The last test runs the same paths against a
 * real file.
 */
#include "foundation/streams/AdvCacheAdapters.h"

#include <gtest/gtest.h>

#include "foundation/streams/AdvFiles.h"
#include "tests/foundation/streams/StreamsTesting.h"

namespace {

TEST(AdvCacheAdapters, WritesReachTheStreamInCacheBlocks) {
  auto stream = MakeRef<TRecordingStream>();
  std::string data(5000, 'd');
  {
    auto adapter = TAdvStreamAdapter::CreateOn<TAdvCacheAdapter>(stream.get());
    EXPECT_EQ(adapter->WriteCache()->GetCapacity(), 4096);
    adapter->Write(data.data(), 5000);
    EXPECT_EQ(stream->writes, std::vector<int32_t>({4096}));
  }  // releasing the adapter writes the rest
  EXPECT_EQ(stream->writes, std::vector<int32_t>({4096, 904}));
  EXPECT_EQ(stream->written, data);
}

TEST(AdvCacheAdapters, SmallWritesAreGathered) {
  auto stream = MakeRef<TRecordingStream>();
  auto adapter = TAdvCacheAdapter::CreateSized(stream.get(), 8);
  for (int i = 0; i < 10; ++i) adapter->Write("abc", 3);
  adapter->Flush();
  // Thirty bytes make three blocks of 8 and a rest of 6. The third "abc" is split: two bytes fill
  // the first block and one starts the next.
  EXPECT_EQ(stream->writes, std::vector<int32_t>({8, 8, 8, 6}));
  EXPECT_EQ(stream->written, std::string("abcabcabcabcabcabcabcabcabcabc"));
  adapter->Flush();  // nothing pending: nothing written
  EXPECT_EQ(stream->writes.size(), 4u);
}

TEST(AdvCacheAdapters, ReadsRefillFromTheStream) {
  auto stream = MakeRef<TRecordingStream>();
  for (int i = 0; i < 100; ++i) stream->source += static_cast<char>('A' + i % 26);
  auto adapter = TAdvCacheAdapter::CreateSized(stream.get(), 16);
  EXPECT_EQ(adapter->Readable(), 100);
  std::string got;
  // The steps add up to 100, and those of 20, 40 and 32 exceed the block of 16, so a single read
  // has to carry on across refills.
  for (int32_t step : {1, 4, 20, 3, 40, 32}) {
    std::string part(static_cast<std::size_t>(step), '\0');
    adapter->Read(part.data(), step);
    got += part;
  }
  EXPECT_EQ(got, stream->source);
  EXPECT_EQ(adapter->Readable(), 0);
  EXPECT_EQ(stream->read_calls, 7);  // six blocks of 16 and the last 4
  char byte;
  EXPECT_EQ(TextOf<EAdvStream>([&] { adapter->Read(&byte, 1); }),
            "(TAdvCacheAdapter.Restore): Unable to restore from the adapted stream.");
}

TEST(AdvCacheAdapters, FlushDropsBytesReadAhead) {
  auto stream = MakeRef<TRecordingStream>();
  stream->source = "0123456789";
  auto adapter = TAdvCacheAdapter::CreateSized(stream.get(), 8);
  char byte;
  adapter->Read(&byte, 1);
  EXPECT_EQ(adapter->Readable(), 9);  // 7 cached + 2 in the stream
  // The first read fetched '0' to '7'. Flush drops the seven not yet consumed without moving the
  // stream back, so reading goes on at '8', not at '1'.
  adapter->Flush();
  EXPECT_EQ(adapter->Readable(), 2);
  adapter->Read(&byte, 1);
  EXPECT_EQ(byte, '8');
}

TEST(AdvCacheAdapters, EmptyStreamCannotBeRestored) {
  auto memory = MakeRef<TAdvMemory>();
  auto adapter = TAdvStreamAdapter::CreateOn<TAdvCacheAdapter>(memory.get());
  char byte;
  EXPECT_EQ(TextOf<EAdvStream>([&] { adapter->Read(&byte, 1); }),
            "(TAdvCacheAdapter.Restore): Unable to restore from the adapted stream.");
}

TEST(AdvCacheAdapters, CacheWithoutRoomPassesWritesOn) {
  auto stream = MakeRef<TRecordingStream>();
  auto adapter = MakeRef<TAdvCacheAdapter>();
  adapter->SetStream(stream.get());
  // An adapter made without a size has no room in its cache, so the bytes arrive at once, with no
  // Flush.
  adapter->Write("abc", 3);
  EXPECT_EQ(stream->written, "abc");
  auto sized = TAdvCacheAdapter::CreateWithSize(64);
  EXPECT_EQ(sized->ReadCache()->GetCapacity(), 64);
  EXPECT_EQ(sized->Stream(), nullptr);
  EXPECT_NE(TextOf<EAdvStream>([&] { sized->Readable(); }), "<nothing raised>");
}

TEST(AdvCacheAdapters, RoundTripThroughAFile) {
  TTempFolder folder;
  const std::string name = folder.File("cached.bin");
  std::string data;
  // Steps of 7 run through all 256 byte values, zero and line breaks included, so any treatment of
  // the data as text would show.
  for (int i = 0; i < 10000; ++i) data += static_cast<char>(i * 7);
  {
    auto file = TAdvFile::CreateOpen(name, TAdvFile::kModeCreate, TAdvFile::kShareNone);
    auto adapter = TAdvStreamAdapter::CreateOn<TAdvCacheAdapter>(file.get());
    EXPECT_EQ(adapter->Writeable(), 2147483647);
    // Pieces of 333 do not fit evenly into a block, and the last one is only 10 bytes, which is
    // why the count is capped.
    for (std::size_t i = 0; i < data.size(); i += 333) {
      adapter->Write(data.data() + i,
                     static_cast<int32_t>(std::min<std::size_t>(333, data.size() - i)));
    }
    // Without this the file would be short: 10000 bytes are two blocks of 4096 and 1808 bytes
    // still in the cache.
    adapter->Flush();
    EXPECT_EQ(file->GetSize(), 10000);
  }
  EXPECT_EQ(ReadWholeFile(name), data);
  auto file = TAdvFile::CreateOpen(name, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  auto adapter = TAdvStreamAdapter::CreateOn<TAdvCacheAdapter>(file.get());
  std::string back(data.size(), '\0');
  adapter->Read(back.data(), static_cast<int32_t>(back.size()));
  EXPECT_EQ(back, data);
}

}  // namespace
