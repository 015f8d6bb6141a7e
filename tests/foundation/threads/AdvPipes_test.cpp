/*
 * Tests a pipe that copies bytes from a memory source to a destination stream through a buffer of
 * limited size. The recording stream notes the size of each write, so the tests see the chunks as
 * well as the content. The source must be rewound before the pipe reads it.
 */
#include "foundation/threads/AdvPipes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"

namespace {

// Keeps what is written and the size of every write.
class TRecordingStream : public TAdvStream {
  ADV_CLASS(TRecordingStream, TAdvStream)
  void Write(const void* buffer, int32_t count) override {
    writes.push_back(count);
    bytes.append(static_cast<const char*>(buffer), count);
  }
  std::vector<int32_t> writes;
  std::string bytes;
};

TRef<TAdvMemory> SourceOf(const std::string& bytes) {
  auto source = MakeRef<TAdvStretchMemory>();
  if (!bytes.empty()) source->Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  // Writing leaves the position behind the last byte, so without this the pipe would find nothing
  // to read.
  source->SetPosition(0);
  return source;
}

std::string Pattern(int size) {
  std::string bytes(size, '\0');
  // The second term breaks the 256-byte period of the first, so mixed-up chunks show: byte 0 is 0,
  // but byte 4096 is 16.
  for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

TEST(AdvPipes, CopyAllMovesTheSourceInBufferSizedChunks) {
  struct Case {
    int size;
    std::vector<int32_t> writes;
  };
  // 10000 bytes make two full buffers and 1808 left over; an empty source causes no write at all.
  const Case cases[] = {{0, {}}, {10000, {4096, 4096, 1808}}, {4096, {4096}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string bytes = Pattern(c.size);
    auto source = SourceOf(bytes);
    auto destination = MakeRef<TRecordingStream>();
    auto pipe = TAdvPipe::CreatePipe(source.get(), destination.get());
    EXPECT_EQ(pipe->GetBufferSize(), 4096);
    pipe->CopyAll();
    EXPECT_EQ(destination->writes, c.writes);
    EXPECT_EQ(destination->bytes, bytes);
    EXPECT_EQ(source->Readable(), 0);
  }
}

TEST(AdvPipes, CopyAndPumpKeepToTheCountAndTheBuffer) {
  auto source = SourceOf("abcdefghij");
  auto destination = MakeRef<TRecordingStream>();
  auto pipe = TAdvPipe::CreatePipe(source.get(), destination.get());
  pipe->SetBufferSize(3);
  pipe->Copy(7);
  EXPECT_EQ(destination->writes, (std::vector<int32_t>{3, 3, 1}));
  pipe->Pump();  // three bytes left, and the buffer holds three
  EXPECT_EQ(destination->bytes, "abcdefghij");
  EXPECT_THROW(pipe->Copy(1), EAdvanced);  // the source is exhausted
  EXPECT_THROW(pipe->SetBufferSize(0), EAdvanced);
  // The refused size leaves the earlier one in force.
  EXPECT_EQ(pipe->GetBufferSize(), 3);
}

}  // namespace
