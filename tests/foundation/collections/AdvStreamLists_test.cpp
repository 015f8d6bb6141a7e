/*
 * Checks that lists of files and of buffers accept only objects of their own class or its
 * descendants. The refusal happens when the object is put in, so the typed getters can rely on
 * what they find.
 */
#include "foundation/collections/AdvStreamLists.h"

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "tests/foundation/collections/CollectionsTesting.h"

namespace {

TEST(AdvStreamLists, FilesHoldOnlyFiles) {
  auto files = MakeRef<TAdvFiles>();
  files->Add(TAdvFile::CreateNamed("/tmp/a.log").release());
  // Growing the count makes an empty second place for SetFile to fill.
  files->SetCount(2);
  files->SetFile(1, TAdvFile::CreateNamed("/tmp/b.log").release());
  EXPECT_EQ(files->GetFile(1)->Name(), "/tmp/b.log");
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { files->Add(TAdvMemory::CreateCapacity(4).release()); }),
            "Can only contain objects descended from TAdvFile");
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { files->SetObject(0, new TAdvObject); }),
            "Can only contain objects descended from TAdvFile");
  // The refused Add left no item behind, and the refused SetObject kept the file already at index
  // 0.
  EXPECT_EQ(files->Count(), 2);
  EXPECT_EQ(files->GetFile(0)->Name(), "/tmp/a.log");
}

TEST(AdvStreamLists, BuffersHoldOnlyBuffers) {
  auto buffers = MakeRef<TAdvBuffers>();
  buffers->Add(TAdvBuffer::CreateCapacity(8).release());
  EXPECT_EQ(ReasonOf<EAdvItems>([&] { buffers->Add(MakeRef<TAdvStrings>().release()); }),
            "Can only contain objects descended from TAdvBuffer");
  EXPECT_EQ(buffers->Count(), 1);
}

}  // namespace
