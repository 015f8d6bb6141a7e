/*
 * Checks single-file operations, attribute and time conversions, folder searches and mask matching
 * against real entries on disk. The disk tests build their files in a TTempFolder, call the
 * function under test, then read the result back through std::filesystem or ReadWholeFile, so a
 * wrong return value and a wrong effect show up separately. Modification times are set explicitly
 * from Unix seconds, which lets the expected file times be computed rather than observed. The
 * search tests share a fixture folder and walk it with FileFindFirst, FileFindNext and
 * FileFindClose, in that order.
 */
#include "foundation/support/AdvFileSupport.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/Clocks.h"
#include "foundation/support/TimeZones.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

using namespace support_testing;

namespace fs = std::filesystem;

// 100-ns units between 1601 and 1970.
constexpr TFileTime kUnixEpochFileTime = 116444736000000000LL;

// Scales seconds to 100-ns units and shifts them to the 1601 epoch: 1167706800 becomes
// 11677068000000000 + 116444736000000000 = 128121804000000000.
TFileTime FileTimeOfUnix(int64_t seconds) { return kUnixEpochFileTime + seconds * 10000000LL; }

void SetModified(const std::string& path, int64_t unix_seconds) {
  // The file clock may have an epoch of its own, so the Unix time is converted with from_sys
  // rather than passed as a bare count.
  fs::last_write_time(path, fs::file_time_type::clock::from_sys(
                                std::chrono::sys_seconds(std::chrono::seconds(unix_seconds))));
}

// Whether this process may write files whose owner may not (a privileged
// user): then read-only files say nothing about FileCanWrite.
bool WritesReadOnlyFiles(const TTempFolder& temp) {
  // The answer is found by trying: the probe is made read-only and then opened for appending,
  // which succeeds only if the permission bits do not bind this process.
  const std::string probe = temp.Write("probe-read-only");
  fs::permissions(probe, fs::perms::owner_read);
  // The stream is a temporary and is closed at the end of this statement, before the probe is
  // removed.
  const bool writes = static_cast<bool>(std::ofstream(probe, std::ios::app));
  fs::remove(probe);
  return writes;
}

TEST(AdvFileSupport, CopiesOnlyWhereAllowedAndNeverOntoTheSource) {
  TTempFolder temp;
  struct Case {
    const char* name;
    bool destination_exists;
    bool fail_if_exists;
    bool expected;
    const char* expected_content;
  };
  // Only an existing target combined with fail_if_exists refuses the copy, and then the old
  // content must survive.
  const Case cases[] = {
      {"new, fail if exists", false, true, true, "source"},
      {"new, overwrite", false, false, true, "source"},
      {"existing, fail if exists", true, true, false, "old"},
      {"existing, overwrite", true, false, true, "source"},
  };
  const std::string source = temp.Write("source.txt", "source");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = temp / "target.txt";
    // Each case starts without a target, because the case before may have left one; removing a
    // missing file is no error for fs::remove.
    fs::remove(target);
    if (c.destination_exists) temp.Write("target.txt", "old");
    EXPECT_EQ(FileCopy(source, target, c.fail_if_exists), c.expected);
    EXPECT_EQ(ReadWholeFile(target), c.expected_content);
  }
  // A missing source and a folder as source both fail, even though overwriting is allowed.
  EXPECT_FALSE(FileCopy(temp / "missing", temp / "x", false));
  EXPECT_FALSE(FileCopy(temp.Path(), temp / "y", false));
  // Opening the target for writing would empty the source before it was read, so copying a file
  // onto itself has to be refused up front.
  EXPECT_FALSE(FileCopy(source, source, false));
  // The same file under another spelling, so comparing the two path strings is not enough to
  // notice it. This relies on Path() ending in a separator.
  EXPECT_FALSE(FileDuplicate(source, temp.Path() + "./source.txt", false));
  EXPECT_EQ(ReadWholeFile(source), "source");
}

TEST(AdvFileSupport, CopyKeepsLastWriteTimeAndPermissions) {
  TTempFolder temp;
  // Long enough that a copy in blocks has to loop and finish with a short one: with 64 KB blocks,
  // four full ones and 37856 bytes more.
  const std::string source = temp.Write("source.txt", std::string(300000, 'z'));
  // Set after the content is written, since writing would move the time on again.
  SetModified(source, 1167706800);
  fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(FileDuplicate(source, temp / "copy.txt", true));
  EXPECT_EQ(FileGetLastWriteTime(temp / "copy.txt"), FileTimeOfUnix(1167706800));
  EXPECT_EQ(fs::status(temp / "copy.txt").permissions(), fs::status(source).permissions());
  EXPECT_EQ(ReadWholeFile(temp / "copy.txt"), ReadWholeFile(source));
}

TEST(AdvFileSupport, MovesAndRenamesWithoutReplacing) {
  TTempFolder temp;
  const std::string a = temp.Write("a.txt", "a");
  const std::string b = temp.Write("b.txt", "b");
  // A plain rename on POSIX silently replaces the target, so the refusal has to come from FileMove
  // itself; both files are read back to show that neither was touched.
  EXPECT_FALSE(FileMove(a, b));
  EXPECT_EQ(ReadWholeFile(a), "a");
  EXPECT_EQ(ReadWholeFile(b), "b");
  EXPECT_TRUE(FileRename(a, temp / "c.txt"));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(ReadWholeFile(temp / "c.txt"), "a");
  // The inner folder shows that a folder moves together with what it holds.
  temp.MakeFolder("folder/inner");
  EXPECT_TRUE(FileMove(temp / "folder", temp / "moved"));
  EXPECT_TRUE(FolderExists(temp / "moved/inner"));
}

TEST(AdvFileSupport, MapsEntriesToAttributes) {
  TTempFolder temp;
  temp.Write("plain.txt");
  temp.Write(".hidden");
  temp.MakeFolder("folder");
  const std::string locked = temp.Write("locked.txt");
  fs::permissions(locked, fs::perms::owner_read);
  fs::create_directory_symlink(temp / "folder", temp / "link-folder");
  fs::create_symlink(temp / "plain.txt", temp / "link-file");
  // The target does not exist, and creating a link to it is still valid.
  fs::create_symlink(temp / "nowhere", temp / "link-broken");
  struct Case {
    const char* name;
    uint32_t expected;
  };
  // Normal stands alone, only when no other attribute applies. A link has the reparse bit, plus
  // the directory bit when its target is a folder. A broken link is still an entry and so differs
  // from a missing name, which gives the invalid value.
  const Case cases[] = {
      {"plain.txt", kFileAttributeNormal},
      {".hidden", kFileAttributeHidden},
      {"folder", kFileAttributeDirectory},
      {"folder/", kFileAttributeDirectory},
      {"locked.txt", kFileAttributeReadOnly},
      {"link-folder", kFileAttributeDirectory | kFileAttributeReparsePoint},
      {"link-file", kFileAttributeReparsePoint},
      {"link-broken", kFileAttributeReparsePoint},
      {"missing", kFileAttributesInvalid},
  };
  // The locked file is expected to be read-only for a privileged user too, so the attribute has to
  // come from the permission bits and not from an attempt to write.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileGetAttributes(temp / c.name), c.expected);
  }
  EXPECT_TRUE(FolderExists(temp / "folder"));
  EXPECT_TRUE(FolderExists(temp / "link-folder"));
  EXPECT_FALSE(FolderExists(temp / "plain.txt"));
  EXPECT_FALSE(FolderExists(temp / "missing"));

  // Read-only is set and then taken back with Normal, so the second call must restore write
  // permission and not just add bits.
  EXPECT_TRUE(FileSetAttributes(temp / "plain.txt", kFileAttributeReadOnly));
  EXPECT_EQ(FileGetAttributes(temp / "plain.txt"), kFileAttributeReadOnly);
  EXPECT_TRUE(FileSetAttributes(temp / "plain.txt", kFileAttributeNormal));
  EXPECT_EQ(FileGetAttributes(temp / "plain.txt"), kFileAttributeNormal);
  EXPECT_FALSE(FileSetAttributes(temp / "missing", kFileAttributeNormal));
}

TEST(AdvFileSupport, TellsWhetherAFileCanBeWrittenWithoutLeavingOneBehind) {
  TTempFolder temp;
  // A name that is still free counts as writable if a file could be made there, and the check must
  // not leave that file behind.
  EXPECT_TRUE(FileCanWrite(temp / "new.txt"));
  EXPECT_FALSE(fs::exists(temp / "new.txt"));
  // The content must survive the check, so the file may not be opened in a way that truncates it.
  EXPECT_TRUE(FileCanWrite(temp.Write("there.txt", "keep")));
  EXPECT_EQ(ReadWholeFile(temp / "there.txt"), "keep");
  EXPECT_FALSE(FileCanWrite(temp / "no/such/folder.txt"));
  EXPECT_FALSE(FileCanWrite(temp.MakeFolder("folder")));
  // For a privileged user the locked file would be writable, and the expectation below would fail
  // without telling anything about FileCanWrite.
  if (!WritesReadOnlyFiles(temp)) {
    const std::string locked = temp.Write("locked.txt");
    fs::permissions(locked, fs::perms::owner_read);
    EXPECT_FALSE(FileCanWrite(locked));
  }
}

TEST(AdvFileSupport, SizesOnlyRegularFiles) {
  TTempFolder temp;
  temp.Write("five.txt", "12345");
  fs::create_symlink(temp / "five.txt", temp / "link");
  EXPECT_EQ(FileSize(temp / "five.txt"), 5);
  // The link is followed, so this is the size of five.txt and not the length of the path stored in
  // the link.
  EXPECT_EQ(FileSize(temp / "link"), 5);
  // Folders and missing files both give 0, so a size of 0 does not tell an empty file from no
  // file.
  EXPECT_EQ(FileSize(temp.Path()), 0);
  EXPECT_EQ(FileSize(temp / "missing"), 0);
}

TEST(AdvFileSupport, ReadsFileTimes) {
  TTempFolder temp;
  const std::string file = temp.Write("t.txt");
  SetModified(file, 1167706800);
  EXPECT_EQ(FileGetLastWriteTime(file), FileTimeOfUnix(1167706800));
  EXPECT_EQ(FileGetLastWriteTime(temp / "missing"), 0);
  EXPECT_EQ(FileGetCreationTime(temp / "missing"), 0);
  // Read before the attempt to change it, so the comparison also holds where the platform reports
  // no creation time and both reads give 0.
  const TFileTime created = FileGetCreationTime(file);
  SetFileCreated(file, FileTimeOfUnix(0));  // never raises; the file keeps its own
  EXPECT_EQ(FileGetCreationTime(file), created);
  SetFileCreated(temp / "missing", 0);
  EXPECT_EQ(FileTimeCompare(1, 2), -1);
  EXPECT_EQ(FileTimeCompare(2, 2), 0);
  EXPECT_EQ(FileTimeCompare(3, 2), 1);
}

TEST(AdvFileSupport, UnpacksFileDatesAndTimes) {
  struct Case {
    uint32_t date, time;
    int year, month, day, hour, minute, second;
  };
  // The date packs the year since 1980 from bit 9, the month from bit 5 and the day below; the
  // time packs the hour from bit 11, the minute from bit 5 and half the seconds below. In the
  // first case 27 gives 2007 and a seconds field of 2 gives 4. The last case is the upper end,
  // where 29 gives 58.
  const Case cases[] = {
      {(27u << 9) | (1u << 5) | 2u, (3u << 11) | (4u << 5) | 2u, 2007, 1, 2, 3, 4, 4},
      {(0u << 9) | (1u << 5) | 1u, 0u, 1980, 1, 1, 0, 0, 0},
      {(127u << 9) | (12u << 5) | 31u, (23u << 11) | (59u << 5) | 29u, 2107, 12, 31, 23, 59, 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    TDateTime time = 0;
    ASSERT_TRUE(TimeTryEncode(c.hour, c.minute, c.second, 0, time));
    // The date goes into the high half. For 2107 the top bit is set and the int32_t is negative,
    // so unpacking must not let the sign spread into the year.
    EXPECT_DOUBLE_EQ(FileDosDateToDateTime(static_cast<int32_t>((c.date << 16) | c.time)),
                     DateEncode(c.year, c.month, c.day) + time);
  }
  // Fields that form no real date or time give 0 instead of rolling over into a neighbouring month
  // or day.
  EXPECT_EQ(FileDosDateToDateTime(static_cast<int32_t>(((27u << 9) | 2u) << 16)), 0);  // month 0
  EXPECT_EQ(FileDosDateToDateTime(
                static_cast<int32_t>(((27u << 9) | (1u << 5) | 2u) << 16 | (24u << 11))),
            0);  // hour 24
}

TEST(AdvFileSupport, GivesTheModifiedTimeInLocalTimeInTwoSecondSteps) {
  TTempFolder temp;
  // Zone and clock are declared before their scopes, so they are destroyed after them. The fixed
  // clock makes DateNow() give the same value in the call and in the expectation.
  const TFixedTimeZone zone(3600, "CET");
  const TTimeZoneScope zone_scope(zone);
  const TFixedClock clock(1500000000000);
  const TClockScope clock_scope(clock);
  const std::string file = temp.Write("t.txt");
  SetModified(file, 1167707045);  // 2007-01-02 03:04:05 UTC
  TDateTime expected_time = 0;
  // 03:04:05 UTC is 04:04:05 in a zone one hour ahead, and the odd second is rounded down to
  // 04:04:04.
  ASSERT_TRUE(TimeTryEncode(4, 4, 4, 0, expected_time));
  EXPECT_DOUBLE_EQ(FileGetModifiedDateTime(file), DateEncode(2007, 1, 2) + expected_time);
  // A missing file gives the current time, not 0.
  EXPECT_DOUBLE_EQ(FileGetModifiedDateTime(temp / "missing"), DateNow());
  // Packed years start at 1980, so an earlier date takes the same way out as a missing file.
  SetModified(file, 0);  // 1970 cannot be packed
  EXPECT_DOUBLE_EQ(FileGetModifiedDateTime(file), DateNow());
}

class AdvFileSearch : public testing::Test {
 protected:
  // Covers upper and lower case, a name without a dot, a hidden file, a folder, and one link each
  // to a folder and to a file.
  void SetUp() override {
    temp_.Write("a.txt", "aaa");
    temp_.Write("B.TXT");
    temp_.Write("c.log");
    temp_.Write("noext");
    temp_.Write(".hidden");
    temp_.MakeFolder("sub");
    fs::create_directory_symlink(temp_ / "sub", temp_ / "link-sub");
    fs::create_symlink(temp_ / "c.log", temp_ / "link-log");
  }

  // Runs a whole search and collects the names. A result of 0 means an entry was found. The names
  // are sorted because directory order is unspecified; the sort is by byte, so "B.TXT" comes
  // before "a.txt".
  std::vector<std::string> Find(const std::string& mask, uint32_t attributes) {
    std::vector<std::string> names;
    TSearchRec entry;
    for (int found = FileFindFirst(temp_ / mask, attributes, entry); found == 0;
         found = FileFindNext(entry)) {
      names.push_back(entry.name);
    }
    // Also reached when the first call found nothing, so closing must cope with a search that
    // never started.
    FileFindClose(entry);
    std::sort(names.begin(), names.end());
    return names;
  }

  TTempFolder temp_;
};

TEST_F(AdvFileSearch, MatchesMasksAndAttributeMasks) {
  using Names = std::vector<std::string>;
  const Names files = {"B.TXT", "a.txt", "c.log", "link-log", "noext"};
  Names all = {".",     "..",       ".hidden",  "B.TXT", "a.txt",
               "c.log", "link-log", "link-sub", "noext", "sub"};
  struct Case {
    const char* mask;
    uint32_t attributes;
    Names expected;
  };
  // The attributes widen the result rather than select from it: 0 leaves out folders and hidden
  // entries, the directory bit adds folders to the files, and the reparse bit alone keeps nothing
  // out, as link-log shows. The dot names come back like other folders. "*.*" and "noext.*" also
  // match a name without a dot.
  const Case cases[] = {
      {"*.txt", 0, {"B.TXT", "a.txt"}},
      {"?.TxT", 0, {"B.TXT", "a.txt"}},
      {"*", 0, files},
      {"*.*", 0, files},
      {"*",
       kFileAttributeDirectory,
       {".", "..", "B.TXT", "a.txt", "c.log", "link-log", "link-sub", "noext", "sub"}},
      {"*", kFileAttributesAny, all},
      {"noext.*", 0, {"noext"}},
      {"*o*", 0, {"c.log", "link-log", "noext"}},
      {"c.log", 0, {"c.log"}},
      {"C.LOG", 0, {}},  // a name without wildcards is taken as spelt
      {"sub", 0, {}},
      {"sub", kFileAttributeDirectory, {"sub"}},
      {"*.none", kFileAttributesAny, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mask << " / " << c.attributes);
    EXPECT_EQ(Find(c.mask, c.attributes), c.expected);
  }
}

TEST_F(AdvFileSearch, ReportsEntriesWithoutFollowingLinks) {
  TSearchRec entry;
  ASSERT_EQ(FileFindFirst(temp_ / "a.txt", 0, entry), 0);
  EXPECT_EQ(entry.name, "a.txt");
  EXPECT_EQ(entry.size, 3);
  EXPECT_EQ(entry.attributes, kFileAttributeNormal);
  EXPECT_NE(entry.time, 0);
  EXPECT_NE(entry.last_write_time, 0);
  // A mask without wildcards names one entry, so the search ends after it.
  EXPECT_NE(FileFindNext(entry), 0);
  ASSERT_EQ(FileFindFirst(temp_ / "link-sub", kFileAttributeDirectory, entry), 0);
  EXPECT_EQ(entry.attributes, kFileAttributeDirectory | kFileAttributeReparsePoint);
  FileFindClose(entry);
  EXPECT_NE(FileFindFirst(temp_ / "missing/*", kFileAttributesAny, entry), 0);
  // An empty path finds nothing, and going on after a failed first call must report the end as
  // well.
  EXPECT_NE(FileFindFirst("", kFileAttributesAny, entry), 0);
  EXPECT_NE(FileFindNext(entry), 0);
}

TEST(AdvFileSupport, MatchesMasksIgnoringCase) {
  struct Case {
    const char* name;
    const char* mask;
    bool expected;
  };
  // '*' may take no characters, '?' takes exactly one. In "a*s.l?g" the star takes "cces" and the
  // question mark "o". A closing ".*" also accepts a name that ends before the dot, so "abc"
  // matches "abc.*" but "abcd" does not.
  const Case cases[] = {
      {"access.LOG", "*.log", true},
      {"access.log", "a*s.l?g", true},
      {"log", "*.log", false},
      {"a", "?", true},
      {"", "?", false},
      {"abc", "*", true},
      {"abc.d", "abc.*", true},
      {"abc", "abc.*", true},
      {"abcd", "abc.*", false},
      {"aXbXc", "a*b*c", true},
      {"aXbX", "a*b*c", false},
      {"", "*", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " ~ " << c.mask);
    EXPECT_EQ(FileMaskMatches(c.name, c.mask), c.expected);
  }
}

}  // namespace
