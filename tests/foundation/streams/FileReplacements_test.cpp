/*
 * Saves files through a callback that writes the new content under a temporary name, and checks
 * that the old file is replaced only if the callback succeeds. Permission bits and descriptor
 * flags are read inside the callback as well as the result afterwards, because the new file must
 * be right before it holds any content.
 */
#include "foundation/streams/FileReplacements.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/streams/AdvFiles.h"
#include "tests/foundation/support/DescriptorTesting.h"
#include "tests/foundation/support/FileTesting.h"

using namespace support_testing;

namespace {

void WriteText(TAdvFile& file, const std::string& text) {
  file.Write(text.data(), static_cast<int32_t>(text.size()));
}

// The permission bits of the saved file, by what was there and the mode
// asked, under the umask 022 that would make a new file 0644.
TEST(FileReplacements, SavedFileGetsTheModeItsContentNeeds) {
  struct Case {
    const char* name;
    unsigned existing;  // 0: no file before
    uint32_t mode;
    unsigned expected;
  };
  // An ordinary document keeps the bits it had. A secret one keeps only those within 0600: 0664 is
  // narrowed to 0600, while 0400 stays as it is.
  const Case cases[] = {
      {"new document", 0, kDocumentMode, 0644},
      {"new secret document", 0, kSecretDocumentMode, 0600},
      {"document keeps its bits", 0640, kDocumentMode, 0640},
      {"document keeps narrow bits", 0400, kDocumentMode, 0400},
      {"secret document narrowed", 0664, kSecretDocumentMode, 0600},
      {"secret document keeps narrower bits", 0400, kSecretDocumentMode, 0400},
  };
  TUmaskScope umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so that the file saved by one does not count as existing for the
    // next.
    TTempFolder folder;
    const std::string name = folder.File("doc.xml");
    if (c.existing != 0) {
      folder.Write("doc.xml", "old");
      ::chmod(name.c_str(), c.existing);
    }
    unsigned while_written = 0;
    SaveFileReplacing(name, c.mode, [&](TAdvFile& file) {
      while_written = ModeOf(file.Name());  // set before any byte is there
      WriteText(file, "new");
    });
    EXPECT_EQ(ModeOf(name), c.expected);
    EXPECT_EQ(while_written, c.expected);
    EXPECT_EQ(ReadWholeFile(name), "new");
  }
}

TEST(FileReplacements, NewFileIsNotInheritedAndAFailureKeepsTheOldOne) {
  TTempFolder folder;
  const std::string name = folder.Write("doc.xml", "previous");
  // Stays at -1 if the callback never runs, which the check for a value of at least 0 then
  // reports.
  int flags = -1;
  EXPECT_THROW(SaveFileReplacing(name, kDocumentMode,
                                 [&](TAdvFile& file) {
                                   flags = OpenDescriptorFlags(name + ".~");
                                   WriteText(file, "half");
                                   // Raises the exception after half the content is written, so
                                   // the replacement never takes place.
                                   file.Error("Write", "The disk is full");
                                 }),
               EAdvFile);
  ASSERT_GE(flags, 0);
  EXPECT_NE(flags & FD_CLOEXEC, 0);
  EXPECT_EQ(ReadWholeFile(name), "previous");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"doc.xml"});  // no new file left
}

}  // namespace
