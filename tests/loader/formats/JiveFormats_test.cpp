// The chat server's packet time stamps: a 12-hour clock with the month
// written out, read part by part.

#include "loader/formats/JiveFormats.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/AdvDates.h"

namespace {

TEST(JiveWildFireFormat, TimestampsReadTheTwelveHourClock) {
  const struct {
    const char* stamp;
    int year, month, day, hour, minute, second;
  } cases[] = {
      {"Jan 5, 2026 12:30:00 PM", 2026, 1, 5, 12, 30, 0},
      {"Jan 5, 2026 12:30:00 AM", 2026, 1, 5, 0, 30, 0},
      {"Jan 5, 2026 1:00:00 PM", 2026, 1, 5, 13, 0, 0},
      {"Jan 5, 2026 11:59:59 AM", 2026, 1, 5, 11, 59, 59},
      {"December 31, 2026 11:59:59 PM", 2026, 12, 31, 23, 59, 59},
      {"feb 28, 2026 7:05:09 pm", 2026, 2, 28, 19, 5, 9},
  };
  auto format = MakeRef<TJiveWildFireFormat>();
  for (const auto& c : cases) {
    const TDateTime expected =
        DateEncode(c.year, c.month, c.day) + (c.hour * 3600 + c.minute * 60 + c.second) / 86400.0;
    EXPECT_NEAR(format->TimestampToDateTime(c.stamp), expected, 1e-9) << c.stamp;
  }
}

TEST(JiveWildFireFormat, TimestampsThatDoNotReadRaise) {
  const char* const stamps[] = {
      "",                         // nothing
      "Jan 5, 2026",              // no time
      "Janu 5, 2026 1:00:00 PM",  // no month's name
      "Jan 32, 2026 1:00:00 PM",  // no such day
      "Feb 30, 2026 1:00:00 PM",  // no such day in that month
      "Jan 5, 2026 1:xx:00 PM",   // a minute that is no number
      "Jan 5, 2026 13:00:00 PM",  // an hour past the clock
  };
  auto format = MakeRef<TJiveWildFireFormat>();
  for (const char* stamp : stamps) {
    EXPECT_THROW(format->TimestampToDateTime(stamp), EAdvanced) << stamp;
  }
}

}  // namespace
