/*
 * Writes, moves the shared position and reads again on memory streams, then compares raw bytes,
 * size, capacity and position. These values are checked separately because a write, a SetSize and
 * a SetCapacity each change them in a different way. The byte buffer is tested apart, as it has a
 * capacity and data but no position in use here.
 */
#include "foundation/streams/AdvMemories.h"

#include <cstring>

#include <gtest/gtest.h>

#include "tests/foundation/streams/StreamsTesting.h"

namespace {

std::string Contents(const TAdvMemory& memory) {
  return std::string(reinterpret_cast<const char*>(memory.GetData()),
                     static_cast<std::size_t>(memory.GetSize()));
}

TEST(AdvMemories, WriteInTheMiddleCutsTheSize) {
  auto memory = TAdvMemory::CreateCapacity(16);
  memory->Write("abcde", 5);
  memory->SetPosition(2);
  // The size becomes the position where the write ends, 2 + 1 = 3, so "cde" is lost. Nothing is
  // left to read, and 16 - 3 = 13 bytes can still be written.
  memory->Write("X", 1);
  EXPECT_EQ(memory->GetSize(), 3);
  EXPECT_EQ(Contents(*memory), "abX");
  EXPECT_EQ(memory->Readable(), 0);
  EXPECT_EQ(memory->Writeable(), 13);
  memory->Reset();
  char buffer[3];
  memory->Read(buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "abX");
}

TEST(AdvMemories, ReadsAndWritesStayInsideTheBuffer) {
  auto memory = TAdvMemory::CreateCapacity(4);
  memory->Write("abc", 3);
  memory->Reset();
  char buffer[8] = {};
  EXPECT_EQ(TextOf<EAdvMemory>([&] { memory->Read(buffer, 4); }),
            "(TAdvMemory.Read): Unable to read 4 bytes: 3 left");
  // The refused read left the position at 0, so the room is the full capacity of 4 and not the
  // single byte behind the data.
  EXPECT_EQ(TextOf<EAdvMemory>([&] { memory->Write("12345", 5); }),
            "(TAdvMemory.Write): Unable to write 5 bytes: room for 4");
  // A position beyond the data or the capacity reads and writes nothing.
  memory->SetPosition(100);
  EXPECT_NE(TextOf<EAdvMemory>([&] { memory->Read(buffer, 1); }), "<nothing raised>");
  EXPECT_NE(TextOf<EAdvMemory>([&] { memory->Write("x", 1); }), "<nothing raised>");
  EXPECT_NE(TextOf<EAdvMemory>([&] { memory->SetPosition(-1); }), "<nothing raised>");
}

TEST(AdvMemories, SetSizeGrowsTheCapacityOnly) {
  auto memory = MakeRef<TAdvMemory>();
  memory->SetSize(10);
  EXPECT_EQ(memory->GetCapacity(), 10);
  EXPECT_EQ(memory->GetPosition(), 0);
  EXPECT_EQ(memory->Readable(), 10);
  memory->SetSize(4);
  EXPECT_EQ(memory->GetCapacity(), 10);
  memory->SetCapacity(2);  // the data is cut with the capacity
  EXPECT_EQ(memory->GetSize(), 2);
}

TEST(AdvMemories, StretchMemoryGrowsGeometrically) {
  auto memory = MakeRef<TAdvStretchMemory>();
  EXPECT_EQ(memory->GetCapacity(), 0);
  std::string hundred(100, 'h');
  memory->Write(hundred.data(), 100);
  EXPECT_EQ(memory->GetCapacity(), 100);
  memory->Write("x", 1);
  EXPECT_EQ(memory->GetCapacity(), 200);
  // Appending byte by byte reallocates a logarithmic number of times.
  int growths = 0;
  int32_t capacity = memory->GetCapacity();
  for (int i = 0; i < 100000; ++i) {
    memory->Write("y", 1);
    if (memory->GetCapacity() != capacity) {
      ++growths;
      capacity = memory->GetCapacity();
    }
  }
  // From 200, nine doublings give 102,400, which already holds the 100,101 bytes; the limit of 10
  // leaves one to spare.
  EXPECT_LE(growths, 10);
  EXPECT_EQ(memory->GetSize(), 100101);
  // Writing beyond the data (after a move) still finds room.
  memory->SetPosition(capacity + 50);
  memory->Write("z", 1);
  // The 50 bytes skipped over count as data too: the write starts at capacity + 50 and adds one.
  EXPECT_EQ(memory->GetSize(), capacity + 51);
}

TEST(AdvMemories, BufferCopiesItsBytes) {
  auto buffer = TAdvBuffer::CreateCapacity(3);
  std::memcpy(buffer->Data(), "xyz", 3);
  TRef<TAdvBuffer> copy(AdvClone(buffer.get()));
  EXPECT_EQ(copy->Capacity(), 3);
  EXPECT_EQ(std::memcmp(copy->Data(), "xyz", 3), 0);
  buffer->SetCapacity(2);
  EXPECT_EQ(std::memcmp(buffer->Data(), "xy", 2), 0);
  buffer->SetCapacity(0);
  EXPECT_EQ(buffer->Data(), nullptr);
}

}  // namespace
