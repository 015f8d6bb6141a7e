/*
 * Checks how a kernel release string is split into three numbers, and that a locale without a
 * usable name gives an empty display name.
 */
#include "platform/SystemInfo.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(SystemInfo, ReadsTheFirstThreeReleaseNumbers) {
  struct Case {
    const char* release;
    uint32_t major, minor, patch;
  };
  const Case cases[] = {
      {"6.1.0-18-amd64", 6, 1, 0},
      {"5.15.90.1-microsoft", 5, 15, 90},
      {"6.18", 6, 18, 0},
      {"4.19.0.5", 4, 19, 0},
      {"6.x", 6, 0, 0},
      {"", 0, 0, 0},
      {"99999999999.1", UINT32_MAX, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    // Starting at 7 shows that a part absent from the text is written as 0 and not left alone. A
    // number too large for 32 bits stops at UINT32_MAX.
    uint32_t major = 7, minor = 7, patch = 7;
    platform::ParseReleaseNumbers(c.release, major, minor, patch);
    EXPECT_EQ(major, c.major);
    EXPECT_EQ(minor, c.minor);
    EXPECT_EQ(patch, c.patch);
  }
}

TEST(SystemInfo, GivesNoDisplayNameForTheCLocaleOrAMissingOne) {
  EXPECT_EQ(platform::LocaleDisplayName("C"), "");
  EXPECT_EQ(platform::LocaleDisplayName("xx_NOWHERE.UTF-8"), "");
}

}  // namespace
