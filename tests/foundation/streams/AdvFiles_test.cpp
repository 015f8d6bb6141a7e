/*
 * Tests the file stream against real files: open modes, reads that deliver the full count or
 * raise, resizing, 64-bit offsets, region locks, deletion, renaming and modification times, then
 * the free functions for file times and system errors. Tests that need a file work in a temporary
 * folder of their own and so share nothing. Failures are compared by their text, which names the
 * method, the system's error number and message, and the file, so the expected strings depend on
 * the platform's wording.
 */
#include "foundation/streams/AdvFiles.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/foundation/streams/StreamsTesting.h"

namespace {

TEST(AdvFiles, MissingFileFailsToOpenForReading) {
  TTempFolder folder;
  const std::string name = folder.File("missing.bin");
  // Caught by hand instead of through TextOf because the parts of the exception are checked one by
  // one; FAIL keeps the test from passing when nothing is raised.
  try {
    TAdvFile::CreateOpen(name, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
    FAIL() << "opened a missing file";
  } catch (const EAdvFile& e) {
    EXPECT_EQ(e.FileName(), name);
    EXPECT_EQ(e.MethodName(), "Open");
    EXPECT_EQ(e.Reason(), "Unable to open file [2: No such file or directory]: '" + name + "'");
    EXPECT_EQ(e.Message(), "(TAdvFile.Open): " + e.Reason());
  }
}

TEST(AdvFiles, OpenModesFollowTheTable) {
  struct Case {
    int32_t mode;
    bool exists;
    bool opens;
    int64_t size_after;  // of a 3-byte file, or of the created one
  };
  // Mode 0 needs an existing file, 1 and 2 open or create and keep the contents, 3 opens or
  // creates and empties, and 4 refuses a file that exists. The size is not looked at for a case
  // that does not open.
  const Case cases[] = {
      {0, true, true, 3},  {0, false, false, 0}, {1, true, true, 3}, {1, false, true, 0},
      {2, true, true, 3},  {2, false, true, 0},  {3, true, true, 0}, {3, false, true, 0},
      {4, true, false, 3}, {4, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.exists ? " existing" : " missing"));
    TTempFolder folder;
    const std::string name = folder.File("f.bin");
    if (c.exists) WriteWholeFile(name, "abc");
    // CreateNamed does not open yet, so the object outlives a failed Open and can still be asked
    // whether it is open.
    auto file = TAdvFile::CreateNamed(name);
    const std::string failure = TextOf<EAdvFile>([&] { file->Open(c.mode, TAdvFile::kShareNone); });
    EXPECT_EQ(file->IsOpen(), c.opens) << failure;
    if (c.opens) {
      EXPECT_EQ(file->GetSize(), c.size_after);
    } else {
      EXPECT_NE(failure.find("Unable to open file ["), std::string::npos);
    }
    file->Close();
    // A refused open must neither leave a new file behind nor remove the old one.
    EXPECT_EQ(std::filesystem::exists(name), c.exists || c.opens);
  }
}

TEST(AdvFiles, FolderDoesNotOpenAsAFile) {
  TTempFolder folder;
  auto file = TAdvFile::CreateNamed(folder.Path());
  // The system itself lets a folder be opened for reading, so the refusal has to come from the
  // class.
  EXPECT_NE(TextOf<EAdvFile>([&] {
              file->Open(TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
            }).find("Unable to open file [21: Is a directory]"),
            std::string::npos);
  EXPECT_FALSE(file->Exists());
}

TEST(AdvFiles, ReadsNeverStopShortOfTheCount) {
  TTempFolder folder;
  const std::string name = folder.File("data.bin");
  WriteWholeFile(name, "0123456789abcd");
  auto file = TAdvFile::CreateOpen(name, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  char buffer[10];
  file->Read(buffer, 10);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  EXPECT_EQ(file->Readable(), 4);
  // Four bytes left: a read of ten must not hand back six stale bytes.
  EXPECT_EQ(TextOf<EAdvFile>([&] { file->Read(buffer, 10); }),
            "(TAdvFile.Read): Attempted to read past end of file: '" + name + "'");
  // Exactly at the end, with no byte left, the error is the same as for a read that is partly
  // covered.
  file->SeekEnd();
  EXPECT_EQ(TextOf<EAdvFile>([&] { file->Read(buffer, 10); }),
            "(TAdvFile.Read): Attempted to read past end of file: '" + name + "'");
}

TEST(AdvFiles, WriteToAReadOnlyHandleFails) {
  TTempFolder folder;
  const std::string name = folder.File("data.bin");
  WriteWholeFile(name, "x");
  auto file = TAdvFile::CreateOpen(name, TAdvFile::kModeRead, TAdvFile::kShareReadWrite);
  EXPECT_EQ(TextOf<EAdvFile>([&] { file->Write("abc", 3); }),
            "(TAdvFile.Write): Unable to write the requested number of bytes [9: Bad file "
            "descriptor]: '" +
                name + "'");
}

TEST(AdvFiles, SetSizeKeepsThePositionWithinTheFile) {
  TTempFolder folder;
  auto file =
      TAdvFile::CreateOpen(folder.File("s.bin"), TAdvFile::kModeCreate, TAdvFile::kShareNone);
  file->Write("0123456789", 10);
  file->SetSize(4);
  EXPECT_EQ(file->GetSize(), 4);
  // The write left the position at 10, and the cut to 4 pulls it back to the new end.
  EXPECT_EQ(file->GetPosition(), 4);
  file->SetPosition(1);
  // Growing does not move the position: it stays at 1, which leaves 8 - 1 = 7 bytes to read.
  file->SetSize(8);
  EXPECT_EQ(file->GetSize(), 8);
  EXPECT_EQ(file->GetPosition(), 1);
  EXPECT_EQ(file->Readable(), 7);
  EXPECT_EQ(file->Writeable(), 2147483647);
}

TEST(AdvFiles, OffsetsAreSixtyFourBit) {
  TTempFolder folder;
  auto file =
      TAdvFile::CreateOpen(folder.File("big.bin"), TAdvFile::kModeCreate, TAdvFile::kShareNone);
  // A sparse file past 4 GiB; an offset whose low half is all ones is valid.
  const int64_t big = (int64_t{1} << 32) + 5;
  file->SetSize(big);
  EXPECT_EQ(file->GetSize(), big);
  file->SetPosition(0xFFFFFFFFLL);
  EXPECT_EQ(file->GetPosition(), 0xFFFFFFFFLL);
  file->Write("z", 1);
  // A negative skip goes back onto the byte just written.
  file->Skip(-1);
  char byte = 0;
  file->Read(&byte, 1);
  EXPECT_EQ(byte, 'z');
  // That read crossed the 32-bit limit: the position is now 2^32, five short of the size.
  EXPECT_EQ(file->Readable(), 5);
  file->SeekEnd();
  EXPECT_EQ(file->GetPosition(), big);
  // The message shows the offset as two 32-bit halves in hex, so -2 reads ffffffff/fffffffe.
  EXPECT_NE(TextOf<EAdvFile>([&] {
              file->SetPosition(-2);
            }).find("Unable to set the file position ffffffff/fffffffe [22: Invalid argument]"),
            std::string::npos);
}

TEST(AdvFiles, LockedRegionRefusesASecondHandle) {
  TTempFolder folder;
  const std::string name = folder.File("lock.bin");
  auto first = TAdvFile::CreateOpen(name, TAdvFile::kModeCreate, TAdvFile::kShareReadWrite);
  auto second = TAdvFile::CreateOpen(name, TAdvFile::kModeReadWrite, TAdvFile::kShareReadWrite);
  // Locks bytes 100 to 109. Both handles belong to one process, so the lock has to be held by the
  // handle; ordinary POSIX record locks belong to the process and would let the second handle in.
  first->Lock(100, 10);
  EXPECT_NE(TextOf<EAdvFile>([&] {
              second->Lock(105, 1);
            }).find("(TAdvFile.Lock): Unable to lock the specified region ["),
            std::string::npos);
  second->Lock(110, 10);  // the next range is free
  first->Unlock(100, 10);
  second->Lock(105, 1);
  second->Close();  // closing ends the handle's locks
  // This range, 105 to 119, covers both regions the second handle had locked, so it succeeds only
  // if Close released them both.
  first->Lock(105, 15);
}

TEST(AdvFiles, DeleteClosesAndRemoves) {
  TTempFolder folder;
  const std::string name = folder.File("gone.bin");
  auto file = TAdvFile::CreateOpen(name, TAdvFile::kModeCreate, TAdvFile::kShareNone);
  EXPECT_TRUE(file->Exists());
  EXPECT_TRUE(FileExists(name));
  file->Delete();
  EXPECT_FALSE(file->IsOpen());
  EXPECT_FALSE(FileExists(name));
  file->Delete();  // a second delete is not reported
  // Unlike the method above, the free function reports that there was nothing to remove.
  // FileExists answers for files only, hence false for a folder and for an empty name.
  EXPECT_FALSE(FileRemove(name));
  EXPECT_FALSE(FileExists(folder.Path()));
  EXPECT_FALSE(FileExists(""));
}

TEST(AdvFiles, SetNameClosesTheOldFile) {
  TTempFolder folder;
  auto file =
      TAdvFile::CreateOpen(folder.File("a.bin"), TAdvFile::kModeCreate, TAdvFile::kShareNone);
  // The open handle belongs to the old name, so it is closed; the new name takes effect on disk
  // with the next Open.
  file->SetName(folder.File("b.bin"));
  EXPECT_FALSE(file->IsOpen());
  EXPECT_EQ(file->Name(), folder.File("b.bin"));
  file->Open(TAdvFile::kModeCreateNew, TAdvFile::kShareNone);
  file->Write("12", 2);
  file->Flush();
  file->OpenNamed(folder.File("b.bin"), TAdvFile::kModeRead, TAdvFile::kShareRead);
  EXPECT_EQ(file->GetSize(), 2);
}

TEST(AdvFiles, ModifiedTimeIsUniversalTime) {
  TTempFolder folder;
  auto file =
      TAdvFile::CreateOpen(folder.File("t.bin"), TAdvFile::kModeCreate, TAdvFile::kShareNone);
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Date-times count days, with 1970-01-01 as day 25569, so seconds are divided by 86400 and
  // shifted. The tolerance below is one minute.
  const double now_days = std::chrono::duration<double>(now).count() / 86400.0 + 25569.0;
  EXPECT_NEAR(file->GetModified(), now_days, 60.0 / 86400.0);
  file->Close();
  EXPECT_EQ(file->GetModified(), 0);
}

TEST(AdvFiles, FileTimesConvertToDateTimes) {
  struct Case {
    int64_t file_time;
    double date_time;
  };
  // File times count units of 100 nanoseconds from 1601, 864000000000 to a day. The first case is
  // therefore 134774 days, and -109205 + 134774 = 25569. Values outside the years 1601 to 9999
  // give 0.
  const Case cases[] = {
      {116444736000000000LL, 25569.0},                   // 1970-01-01
      {0, -109205.0},                                    // 1601-01-01
      {116444736000000000LL + 432000000000LL, 25569.5},  // plus half a day
      {-1, 0},                                           // before 1601
      {2650467744000000000LL, 0},                        // 10000-01-01
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_time);
    EXPECT_DOUBLE_EQ(FileTimeToDateTime(c.file_time), c.date_time);
  }
}

TEST(AdvFiles, ErrorTextsNameNumberAndMessage) {
  EXPECT_EQ(SystemErrorText(2), "2: No such file or directory");
  // A number the system has no message for stands alone, without the colon.
  EXPECT_EQ(SystemErrorText(987654), "987654");
  // The failed call sets the error that the next line fetches, so no other system call may come
  // between them.
  EXPECT_FALSE(FileRemove("/nonexistent-folder-of-tallador/x"));
  EXPECT_EQ(SystemLastError(), 2);
  EXPECT_EQ(SystemLastError(), 0);  // reset by the first call
  EXPECT_FALSE(FileDelete("/nonexistent-folder-of-tallador/x"));
  EXPECT_EQ(SystemLastErrorText(), "2: No such file or directory");
}

}  // namespace
