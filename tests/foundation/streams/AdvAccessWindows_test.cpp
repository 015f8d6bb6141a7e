/*
 * Checks a window over bytes 6 to 11 of an 18-byte memory stream: positions count from the
 * window's start, and Readable stops at its end although the stream goes on.
 */
#include "foundation/streams/AdvAccessWindows.h"

#include <gtest/gtest.h>

#include "foundation/streams/AdvMemories.h"

namespace {

TEST(AdvAccessWindows, TranslatePositionsAndBoundWhatIsLeft) {
  auto memory = MakeRef<TAdvStretchMemory>();
  memory->Write("headerBLOCKtrailer", 18);
  auto window = TAdvAccessStreamAdapter::CreateOn<TAdvAccessWindow>(memory.get());
  window->SetStart(6);
  window->SetEnd(11);
  EXPECT_EQ(window->GetSize(), 5);

  window->SetPosition(0);
  EXPECT_EQ(memory->GetPosition(), 6);
  EXPECT_EQ(window->Readable(), 5);
  char block[6] = {};
  window->Read(block, static_cast<int32_t>(window->Readable()));
  EXPECT_STREQ(block, "BLOCK");
  EXPECT_EQ(window->GetPosition(), 5);
  EXPECT_EQ(window->Readable(), 0);

  memory->SetPosition(15);  // past the end: nothing left, not "unknown"
  EXPECT_EQ(window->Readable(), 0);
  EXPECT_EQ(window->GetPosition(), 9);

  // The size counts from the start, so the end moves to 6 + 2 = 8 and position 1 leaves one byte.
  window->SetSize(2);
  EXPECT_EQ(window->End(), 8);
  window->SetPosition(1);
  EXPECT_EQ(window->Readable(), 1);
  EXPECT_EQ(window->Writeable(), 1);
}

}  // namespace
