/*
 * Checks how a syslog date, which carries no year, gets one from a reference time. The reference
 * is the input's modified time or, failing that, the pinned clock. The year chosen is the latest
 * that puts the date no more than a day past the reference, and the parser's loose conversion
 * follows the same rule.
 */
#include "loader/SyslogDates.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/FoundationClasses.h"
#include "loader/DateParsers.h"
#include "tests/model/inputs/InputTesting.h"
#include "tests/model/loaders/DatesTesting.h"

namespace {

using dates_testing::Stamp;

// The clock stands at 2026-06-15 12:00 (UTC zone).
class SyslogDates : public dates_testing::TPinnedDates {
 protected:
  SyslogDates() { input_testing::RegisterClasses(); }
};

// Dates count in days, so hours are added as a fraction: 6 hours are 0.25.
TDateTime At(int year, int month, int day, double hours = 0) {
  return DateEncode(year, month, day) + hours / 24;
}

TEST_F(SyslogDates, YearAgainstTheReference) {
  // One day ahead is allowed for: seen from 1 January 2027 at 23:00, 2 January stays in 2027 but 3
  // January falls back to 2026. 29 February goes back to a year that has one, from 2101 past 2100
  // to 2096. A date that exists in no year takes the reference's year.
  struct Case {
    const char* what;
    TDateTime reference;
    int month, day;
    int year;
  } cases[] = {
      {"new year's eve read on new year's day", At(2027, 1, 1, 10), 12, 31, 2026},
      {"new year's day itself", At(2027, 1, 1, 10), 1, 1, 2027},
      {"one day ahead of the reference (clock skew)", At(2027, 1, 1, 23), 1, 2, 2027},
      {"two days ahead: last year", At(2027, 1, 1, 23), 1, 3, 2026},
      {"a log read a year late keeps its own year", At(2025, 5, 1, 8), 4, 30, 2025},
      {"a year late, later than its last write", At(2025, 5, 1, 8), 6, 1, 2024},
      {"29 February, latest leap year before", At(2026, 6, 15), 2, 29, 2024},
      {"29 February one day ahead", At(2028, 2, 28), 2, 29, 2028},
      {"29 February two days ahead", At(2028, 2, 27), 2, 29, 2024},
      {"29 February across a century without one", At(2101, 3, 1), 2, 29, 2096},
      {"28 February of a leap year", At(2028, 3, 1), 2, 28, 2028},
      {"no reference: the clock's 15 June", 0, 6, 16, 2026},
      {"no reference: two days past the clock", -1, 6, 17, 2025},
      {"no month: the reference's year", At(2027, 1, 1), 0, 5, 2027},
      {"month 13: the reference's year", At(2027, 1, 1), 13, 5, 2027},
      {"31 April: the reference's year", At(2027, 1, 1), 4, 31, 2027},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SyslogYear(c.month, c.day, c.reference), c.year);
  }
}

TEST_F(SyslogDates, ReferenceIsTheInputsModifiedTimeElseTheClock) {
  auto input = MakeRef<input_testing::TTestStreamInput>();
  EXPECT_EQ(Stamp(SyslogReference(input.get())), "2026-06-15 12:00:00.000");
  EXPECT_EQ(Stamp(SyslogReference(nullptr)), "2026-06-15 12:00:00.000");
  input->SetModified(At(2025, 1, 2, 6));
  EXPECT_EQ(Stamp(SyslogReference(input.get())), "2025-01-02 06:00:00.000");
  EXPECT_EQ(SyslogYearOf(12, 30, input.get()), 2024);
  // A negative time counts as none, so the clock's June 2026 applies and 30 December belongs to
  // 2025.
  input->SetModified(-3);
  EXPECT_EQ(SyslogYearOf(12, 30, input.get()), 2025);
}

// The two-token dates of the parser's loose conversion take the same year.
TEST_F(SyslogDates, LooseConversionPlacesATwoTokenDate) {
  // A reference of 0 again means the clock, which puts 17 June in 2025. A date with its own year
  // keeps it, even years past the reference.
  struct Case {
    const char* text;
    TDateTime reference;
    const char* stamp;
  } cases[] = {
      {"Dec/31 23:59:59", At(2027, 1, 1, 10), "2026-12-31 23:59:59.000"},
      {"Jan/1 00:00:01", At(2027, 1, 1, 10), "2027-01-01 00:00:01.000"},
      {"29/Feb", At(2026, 6, 15), "2024-02-29 00:00:00.000"},
      {"Jun/17", 0, "2025-06-17 00:00:00.000"},
      {"Dec/31/2030", At(2027, 1, 1), "2030-12-31 00:00:00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TRef<TDateParser> parser(new TDateParser);
    TDateTime value = 0;
    ASSERT_TRUE(parser->TryConvertLoose(c.text, value, c.reference));
    EXPECT_EQ(Stamp(value), c.stamp);
  }
}

}  // namespace
