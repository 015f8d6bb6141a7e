/*
 * Checks the queries about the operating system, memory, folders, time zone, language and screen,
 * and the raw memory helpers. Version text is tested on fixed records, while answers from the live
 * machine are only checked against each other. Settings that belong to the whole process, such as
 * environment variables and the screen query, are changed just for the checks that need them.
 */
#include "foundation/support/AdvSystem.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "foundation/support/TimeZones.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

using namespace support_testing;

TEST(AdvSystem, NamesWindowsVersionsAndThisSystem) {
  struct Case {
    TOSVersionInfo version;
    const char* expected;
  };
  // The platform picks the family and the version numbers pick the name within it. In the Windows
  // 98 row the build is 0x040A0BB8, of which only the low 16 bits are printed: 0x0BB8 is 3000. The
  // POSIX row takes its name from the text field, and the unknown platform 9 falls back to plain
  // "Windows".
  const Case cases[] = {
      {{5, 1, 2600, kPlatformNT, ""}, "Windows XP [5.1.2600]"},
      {{5, 0, 2195, kPlatformNT, ""}, "Windows 2000 [5.0.2195]"},
      {{5, 2, 3790, kPlatformNT, ""}, "Windows NT [5.2.3790]"},
      {{6, 0, 6000, kPlatformNT, ""}, "Windows NT 6 [6.0.6000]"},
      {{4, 10, 0x040A0BB8, kPlatformWindows, ""}, "Windows 98 [4.10.3000]"},
      {{4, 0, 950, kPlatformWindows, ""}, "Windows 95 [4.0.950]"},
      {{4, 90, 3000, kPlatformWindows, ""}, "Windows ME [4.90.3000]"},
      {{3, 11, 0, kPlatformWin32s, ""}, "Windows 3.11 [3.11.0]"},
      {{6, 1, 0, kPlatformPosix, "Linux 6.1.0-18-amd64"}, "Linux 6.1.0-18-amd64 [6.1.0]"},
      {{1, 2, 3, 9, ""}, "Windows [1.2.3]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(SystemVersionTextOf(c.version), c.expected);
  }
}

TEST(AdvSystem, DescribesTheRunningSystem) {
  const TOSVersionInfo version = SystemVersionInformation();
  EXPECT_EQ(version.platform_id, kPlatformPosix);
  EXPECT_TRUE(SystemIsWindowsNT());
  EXPECT_EQ(SystemIsWindows2000OrLater(), version.major_version >= 5);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(SystemVersionText().rfind(version.csd_version + " [", 0), 0u) << SystemVersionText();
  EXPECT_FALSE(SystemComputerName().empty());
  EXPECT_NE(SystemProcessID(), 0u);
  const uint32_t before = SystemTickCount();
  SystemSleep(20);
  // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF8 to 12 is 20. The
  // limit of 15 leaves room for a coarse clock.
  EXPECT_GE(static_cast<uint32_t>(SystemTickCount() - before), 15u);
}

TEST(AdvSystem, ReportsMemoryConsistently) {
  const TMemoryStatus status = SystemMemoryStatus();
  EXPECT_GT(status.total_phys, 0u);
  EXPECT_LE(status.avail_phys, status.total_phys);
  EXPECT_LE(status.memory_load, 100u);
  EXPECT_GE(status.total_page_file, status.total_phys);
  // Strictly greater, because the running process already occupies some address space.
  EXPECT_GT(status.total_virtual, status.avail_virtual);
}

TEST(AdvSystem, TakesTheTemporaryFolderFromTheEnvironment) {
  struct Case {
    // Empty for the case without a value, which gives "/tmp/" just as a relative path does.
    std::optional<std::string> tmpdir;
    const char* expected;
  };
  const Case cases[] = {
      {"/var/tmp", "/var/tmp/"},
      {"/scratch/", "/scratch/"},
      {"relative", "/tmp/"},
      {std::nullopt, "/tmp/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TEnvironmentScope env({{"TMPDIR", c.tmpdir}});
    EXPECT_EQ(SystemTempFolder(), c.expected);
  }
  EXPECT_EQ(SystemFolder().back(), '/');
}

TEST(AdvSystem, NamesTheZoneAndLanguageInForce) {
  const TFixedTimeZone zone(3600, "CET");
  {
    // Declared after the zone and closed by its own block, so the scope ends while the zone it
    // refers to still exists.
    const TTimeZoneScope scope(zone);
    EXPECT_EQ(SystemTimeZoneName(), "CET");
  }
  // LC_ALL overrides the other locale variables, so the result does not depend on how the tests
  // were started.
  TEnvironmentScope env({{"LC_ALL", "C.UTF-8"}});
  EXPECT_EQ(SystemLanguageName(), "C.UTF-8");
}

// Matches the callback that SetScreenSizeQuery takes: it fills both sizes and returns true.
bool FixedScreen(int32_t& width, int32_t& height) {
  width = 1920;
  height = 1080;
  return true;
}

TEST(AdvSystem, AsksTheInterfaceForTheScreenSize) {
  EXPECT_EQ(SystemScreenResolution(), "0x0");
  SetScreenSizeQuery(&FixedScreen);
  EXPECT_EQ(SystemScreenResolution(), "1920x1080");
  // The query outlives this test unless it is removed, and would then affect later ones in the
  // same process.
  SetScreenSizeQuery(nullptr);
  EXPECT_EQ(SystemScreenResolution(), "0x0");
}

TEST(AdvSystem, ZeroesComparesAndFreesRawBlocks) {
  char a[4] = {1, 2, 3, 4};
  char b[4] = {1, 2, 3, 5};
  EXPECT_EQ(MemoryCompare(a, b, 3), 0);
  // The result is 1 although 4 is below 5: it says that the blocks differ, not which sorts first.
  EXPECT_EQ(MemoryCompare(a, b, 4), 1);
  EXPECT_EQ(MemoryCompare(a, b, 0), 0);
  MemoryZero(a, 0);
  EXPECT_EQ(a[0], 1);
  MemoryZero(a, 4);
  EXPECT_EQ(MemoryCompare(a, "\0\0\0\0", 4), 0);
  void* block = std::malloc(16);
  int32_t size = 16;
  // Takes over the malloc block, then resets both variables, so the test must not free it again.
  MemoryDestroy(block, size);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0);
  MemoryDestroy(block, size);  // nothing left to free
}

}  // namespace
