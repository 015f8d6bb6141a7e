#include "loader/ClockTimes.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/support/Locales.h"
#include "model/loaders/DateTimeSupport.h"

namespace {

// The hand reader takes only what the general reader reads the same way, to
// the bit; everything else it leaves to that reader.
TEST(ClockTimes, ReadsPlainTimesAsTheGeneralReaderAndLeavesTheRest) {
  struct TCase {
    const char* text;
    bool taken;
  };
  const TCase cases[] = {
      {"00:00:00", true},      {"12:30:45", true},      {"23:59:59", true},
      {"23:59:60", true},      // a leap second reads as the next minute
      {"99:99:99", true},      // beyond a day, as the general reader allows
      {"10:11:12 ", true},     {"10:11:12   ", true},   // Apache's date before its zone
      {"1:05:07", false},      {"10:11", false},        {"10:11:1", false},
      {"10:11:123", false},    {"10:11:12.5", false},   {"10:11:12.123456", false},
      {"10:11:12 PM", false},  {"10:11:12 am", false},  {"10:11:12 +0200", false},
      {" 10:11:12", false},    {"10.11.12", false},     {"1a:11:12", false},
      {"10:1b:12", false},     {"10:11:1-", false},     {"10-11-12", false},
      {"10:11:12\t", false},   {"", false},             {"10:11:12x", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime fast = -1;
    const bool taken = TryReadClockTime(c.text, fast);
    EXPECT_EQ(taken, c.taken);
    if (!taken) {
      EXPECT_EQ(fast, -1);  // untouched
      continue;
    }
    TDateTime general = -1;
    ASSERT_TRUE(TryStrToTimeOfDay(c.text, general));
    EXPECT_EQ(fast, general);  // the same double, not merely close
  }
}

// The locale's time separator plays no part in what the hand reader takes:
// under a locale that separates by "." or by a blank the general reader
// still gives the same value for those texts.
TEST(ClockTimes, AgreeWithTheGeneralReaderUnderOtherLocales) {
  for (const char separator : {'.', ' ', ':'}) {
    SCOPED_TRACE(std::string(1, separator));
    TLocale locale;
    locale.time_separator = separator;
    TLocaleScope scope(locale);
    for (const char* text : {"07:08:09", "07:08:09  ", "23:00:01 "}) {
      SCOPED_TRACE(text);
      TDateTime fast = 0, general = 0;
      ASSERT_TRUE(TryReadClockTime(text, fast));
      ASSERT_TRUE(TryStrToTimeOfDay(text, general));
      EXPECT_EQ(fast, general);
    }
  }
}

}  // namespace
