#include "foundation/net/FtpListings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/AdvDates.h"

namespace {

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  TDateTime time = 0;
  EXPECT_TRUE(TimeTryEncode(hour, minute, second, 0, time));
  return DateEncode(year, month, day) + time;
}

struct TLineCase {
  const char* line;
  bool parsed;
  const char* name;
  int64_t size;
  TDateTime modified;
  bool folder;
};

void ExpectEntry(const TLineCase& c, bool parsed, const TFtpListEntry& entry) {
  SCOPED_TRACE(c.line);
  ASSERT_EQ(parsed, c.parsed);
  if (!parsed) return;
  EXPECT_EQ(entry.name, c.name);
  EXPECT_EQ(entry.size, c.size);
  EXPECT_NEAR(entry.modified, c.modified, 1e-7);
  EXPECT_EQ(entry.folder, c.folder);
}

TEST(FtpListings, ReadsMachineListingFacts) {
  // Times are UTC; the tests run in Europe/Berlin (UTC+1 in winter, +2 in summer).
  const TLineCase cases[] = {
      {"type=file;size=1234;modify=20230304050607; access.log", true, "access.log", 1234,
       At(2023, 3, 4, 6, 6, 7), false},
      {"modify=20230704050607.123;perm=r;size=5;type=file; two  blanks.log", true,
       "two  blanks.log", 5, At(2023, 7, 4, 7, 6, 7), false},
      {"Type=DIR;Modify=20230101000000; logs", true, "logs", 0, At(2023, 1, 1, 1), true},
      {"type=file;size=7; no time", true, "no time", 7, 0, false},
      {"type=cdir;modify=20230101000000; .", false, "", 0, 0, false},
      {"type=pdir;modify=20230101000000; ..", false, "", 0, 0, false},
      {"type=file;size=1;", false, "", 0, 0, false},
  };
  for (const TLineCase& c : cases) {
    TFtpListEntry entry;
    ExpectEntry(c, ParseMachineListLine(c.line, entry), entry);
  }
}

TEST(FtpListings, ReadsUnixAndDosListLines) {
  const TDateTime now = At(2024, 2, 10, 12);
  const TLineCase cases[] = {
      {"-rw-r--r--   1 ftp      ftp          1234 Mar  4  2023 access.log", true, "access.log",
       1234, At(2023, 3, 4), false},
      {"-rw-r--r-- 1 owner group 99 Jan 05 09:30 name with  blanks.log", true,
       "name with  blanks.log", 99, At(2024, 1, 5, 9, 30), false},
      // A time without a year later than now lies in the year before.
      {"-rw-r--r-- 1 owner group 5 Dec 24 18:00 last year.log", true, "last year.log", 5,
       At(2023, 12, 24, 18), false},
      {"-rw-r--r-- 1 1000 5 Feb 29 2024 nogroup", true, "nogroup", 5, At(2024, 2, 29), false},
      {"drwxr-xr-x   2 ftp      ftp          4096 Mar  4 05:06 logs", true, "logs", 4096,
       At(2023, 3, 4, 5, 6), true},
      {"lrwxrwxrwx 1 root root 11 Mar  4  2023 current -> access.log", true, "current", 11,
       At(2023, 3, 4), false},
      {"03-04-23  05:06PM       <DIR>          Old Logs", true, "Old Logs", 0,
       At(2023, 3, 4, 17, 6), true},
      {"12-31-1999  12:00AM               123456 ex991231.log", true, "ex991231.log", 123456,
       At(1999, 12, 31), false},
      {"01-02-70  23:59                  1 late", true, "late", 1, At(1970, 1, 2, 23, 59), false},
      {"total 12", false, "", 0, 0, false},
      {"", false, "", 0, 0, false},
      {"-rw-r--r-- 1 ftp ftp 12 Mar  4 2023", false, "", 0, 0, false},
      {"-rw-r--r-- 1 ftp ftp 12 Foo  4 2023 name", false, "", 0, 0, false},
      {"13-45-23  05:06AM  1 bad date", false, "", 0, 0, false},
      {"03-04-23  13:06PM  1 bad hour", false, "", 0, 0, false},
  };
  for (const TLineCase& c : cases) {
    TFtpListEntry entry;
    ExpectEntry(c, ParseListLine(c.line, now, entry), entry);
  }
}

TEST(FtpListings, KeepsOnlyPlainNamesOfAWholeAnswer) {
  const std::string listing =
      "type=file;size=1; a.log\r\n"
      "type=file;size=2; ..\r\n"
      "type=file;size=3; ../../etc/passwd\r\n"
      "type=dir; sub\n"
      "type=file;size=4; bell\a\r\n"
      "garbage\r\n"
      "type=file;size=5; last";
  std::vector<TFtpListEntry> entries;
  ParseFtpListing(listing, true, At(2024, 1, 1), entries);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "a.log");
  EXPECT_EQ(entries[1].name, "sub");
  EXPECT_TRUE(entries[1].folder);
  EXPECT_EQ(entries[2].name, "last");
  EXPECT_EQ(entries[2].size, 5);

  for (const char* name : {"", ".", "..", "a/b", "tab\t"}) {
    EXPECT_FALSE(IsPlainFtpName(name)) << name;
  }
  EXPECT_TRUE(IsPlainFtpName("...and #1 100%"));
}

}  // namespace
