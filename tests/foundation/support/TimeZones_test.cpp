/*
 * Checks UTC offsets at instants and at local wall-clock times, and the scopes that replace the
 * zone and clock in force. A zone answers for a UTC instant; TimeZoneOffsetAtLocal goes the other
 * way and must decide where a local time occurs twice or not at all. Most cases use made-up zones,
 * and the one that reads the system's database is skipped unless TZ names Berlin.
 */
#include "foundation/support/TimeZones.h"

#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

#include "foundation/support/Clocks.h"
#include "tests/foundation/support/SwitchingTimeZone.h"

namespace {

// Seconds since 1970 of a wall-clock time in 2007 (day of the year from 1).
constexpr int64_t Local2007(int day_of_year, int hour, int minute) {
  // 1 January 2007 is day 13514 since 1970, hence 13513 plus a day counted from 1. Day 84 is 25
  // March (31 + 28 + 25) and day 301 is 28 October.
  return ((int64_t{13513} + day_of_year) * 24 + hour) * 3600 + minute * 60;
}

// Looks at TZ alone, in both spellings, with and without the leading colon. A machine set to
// Berlin by other means still skips the test.
bool TimeZoneIsBerlin() {
  const char* tz = std::getenv("TZ");
  return tz &&
         (std::string_view(tz) == "Europe/Berlin" || std::string_view(tz) == ":Europe/Berlin");
}

TEST(TimeZones, LocalTimesAroundDaylightSavingChanges) {
  const TSwitchingTimeZone zone(3600, kSummer2007Start, kSummer2007End);
  // In the gap the offset before the change applies. In the repeated hour the first, daylight
  // reading wins: 02:30 less two hours is 00:30 UTC, still before the end at 01:00. At 03:00 the
  // same sum gives 01:00 UTC, where daylight saving is already over, so the offset is 3600.
  struct Case {
    const char* name;
    int64_t local;
    int32_t offset;
  } cases[] = {
      {"winter", Local2007(15, 12, 0), 3600},
      {"last minute before the gap", Local2007(84, 1, 59), 3600},
      {"inside the gap", Local2007(84, 2, 30), 3600},
      {"first minute after the gap", Local2007(84, 3, 0), 7200},
      {"summer", Local2007(182, 12, 0), 7200},
      {"before the repeated hour", Local2007(301, 1, 59), 7200},
      {"repeated hour: first occurrence", Local2007(301, 2, 30), 7200},
      {"after the repeated hour", Local2007(301, 3, 0), 3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t offset = 0;
    ASSERT_TRUE(TimeZoneOffsetAtLocal(zone, c.local, offset));
    EXPECT_EQ(offset, c.offset);
  }
}

TEST(TimeZones, SystemZoneReadsTheTzDatabase) {
  if (!TimeZoneIsBerlin()) GTEST_SKIP() << "needs TZ=Europe/Berlin";
  const TSystemTimeZone zone;
  int32_t offset = 0;
  // The change takes effect at the start second itself, not one later.
  ASSERT_TRUE(zone.OffsetAt(kSummer2007Start - 1, offset));
  EXPECT_EQ(offset, 3600);
  ASSERT_TRUE(zone.OffsetAt(kSummer2007Start, offset));
  EXPECT_EQ(offset, 7200);
  ASSERT_TRUE(TimeZoneOffsetAtLocal(zone, Local2007(301, 2, 30), offset));
  EXPECT_EQ(offset, 7200);
  ASSERT_TRUE(TimeZoneOffsetAtLocal(zone, Local2007(301, 3, 0), offset));
  EXPECT_EQ(offset, 3600);

  TTimeZoneInformation information;
  ASSERT_TRUE(zone.Information(kSummer2007Start, information));
  // The bias is in minutes and has the opposite sign to the offset: 3600 seconds east is -60. It
  // stays the standard one even at a summer instant, with the daylight hour given separately.
  EXPECT_EQ(information.bias, -60);
  EXPECT_EQ(information.daylight_bias, -60);
  EXPECT_EQ(information.standard_name, "CET");
  EXPECT_EQ(information.daylight_name, "CEST");
}

TEST(TimeZones, FixedZoneHasNoDaylightSaving) {
  // Five and a half hours west is -19800 seconds, or a bias of 330 minutes; the half hour shows
  // that nothing is rounded to whole hours.
  const TFixedTimeZone zone(-5 * 3600 - 30 * 60, "X");
  int32_t offset = 0;
  ASSERT_TRUE(zone.OffsetAt(kSummer2007Start, offset));
  EXPECT_EQ(offset, -19800);
  TTimeZoneInformation information;
  ASSERT_TRUE(zone.Information(0, information));
  EXPECT_EQ(information.bias, 330);
  EXPECT_EQ(information.daylight_bias, 0);
  EXPECT_EQ(information.standard_name, "X");
}

TEST(TimeZones, ScopesRestoreTheZoneAndClockInForce) {
  const TFixedTimeZone outer(3600, "A");
  const TFixedTimeZone inner(7200, "B");
  const TFixedClock outer_clock(1000);
  const TFixedClock inner_clock(2000);
  // Kept as addresses, because the scopes must bring back the very same objects, not equal ones.
  const TTimeZone* system_zone = &TimeZone();
  const TClock* system_clock = &Clock();
  {
    TTimeZoneScope outer_scope(outer);
    TClockScope outer_clock_scope(outer_clock);
    {
      // Scopes must nest: each puts back what it found, so the inner ones return the outer zone
      // and clock, not the system's.
      TTimeZoneScope inner_scope(inner);
      TClockScope inner_clock_scope(inner_clock);
      EXPECT_EQ(&TimeZone(), &inner);
      EXPECT_EQ(Clock().NowMilliseconds(), 2000);
    }
    EXPECT_EQ(&TimeZone(), &outer);
    EXPECT_EQ(Clock().NowMilliseconds(), 1000);
  }
  EXPECT_EQ(&TimeZone(), system_zone);
  EXPECT_EQ(&Clock(), system_clock);
  // The system clock reads a time after 2020.
  EXPECT_GT(Clock().NowMilliseconds(), int64_t{1577836800} * 1000);
}

}  // namespace
