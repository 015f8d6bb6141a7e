/*
 * Exercises a calendar that holds a date, steps it back and forth by a chosen unit, and answers
 * the first and last day of the unit around it. Weeks run from Sunday to Saturday but are cut at
 * New Year, so a week that spans two years counts as two shorter ones. Dates are compared as text
 * to the minute, which keeps rounding in the floating-point values out of the results.
 */
#include "model/selection/Calendars.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/model/selection/SelectionTesting.h"

namespace {

// The result is 16 characters wide, and the week-by-week test relies on that width to cut a date
// out of a longer string.
std::string Text(TDateTime value) { return DateTimeFormat(value, "yyyy-mm-dd hh:nn"); }

TEST(Calendars, StepsAndBoundsOfEachUnit) {
  using U = TCalendarUnit;
  // Steps keep the time of day, and a day that the target month lacks becomes its last: 31 March
  // goes back to 28 February. A week step that would leave the year stops at its edge: 29 December
  // 2023 plus seven days is 5 January, which would jump over the one-day week of 31 December, so
  // Next stops on that day.
  struct Case {
    U unit;
    TDateTime date, previous, next, start, finish;
  } cases[] = {
      {U::Day, At(2023, 3, 15, 12), At(2023, 3, 14, 12), At(2023, 3, 16, 12), At(2023, 3, 15, 12),
       At(2023, 3, 15, 12)},
      {U::Week, At(2023, 3, 15, 9), At(2023, 3, 8, 9), At(2023, 3, 22, 9), Day(2023, 3, 12),
       Day(2023, 3, 18)},
      // 2023 begins on a Sunday: its first week is whole.
      {U::Week, Day(2023, 1, 3), Day(2022, 12, 31), Day(2023, 1, 10), Day(2023, 1, 1),
       Day(2023, 1, 7)},
      // 2024 begins on a Monday: its first week is clipped, and so is the last of 2023.
      {U::Week, Day(2024, 1, 5), Day(2023, 12, 31), Day(2024, 1, 12), Day(2024, 1, 1),
       Day(2024, 1, 6)},
      {U::Week, Day(2023, 12, 29), Day(2023, 12, 22), Day(2023, 12, 31), Day(2023, 12, 24),
       Day(2023, 12, 30)},
      {U::Week, Day(2023, 12, 31), Day(2023, 12, 24), Day(2024, 1, 1), Day(2023, 12, 31),
       Day(2023, 12, 31)},
      // 1 January of a leap year steps on into its own year, not back.
      {U::Week, Day(2024, 1, 1), Day(2023, 12, 31), Day(2024, 1, 8), Day(2024, 1, 1),
       Day(2024, 1, 6)},
      {U::Month, At(2023, 3, 31, 8), At(2023, 2, 28, 8), At(2023, 4, 30, 8), Day(2023, 3, 1),
       Day(2023, 3, 31)},
      {U::Quarter, Day(2024, 5, 31), Day(2024, 2, 29), Day(2024, 8, 31), Day(2024, 4, 1),
       Day(2024, 6, 30)},
      {U::Year, Day(2024, 2, 29), Day(2023, 2, 28), Day(2025, 2, 28), Day(2024, 1, 1),
       Day(2024, 12, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Text(c.date) + " unit " + std::to_string(static_cast<int>(c.unit)));
    TCalendar calendar;
    calendar.SetCalendarUnit(c.unit);
    calendar.SetDate(c.date);
    EXPECT_EQ(Text(calendar.GetStart()), Text(c.start));
    EXPECT_EQ(Text(calendar.GetFinish()), Text(c.finish));
    calendar.Previous();
    EXPECT_EQ(Text(calendar.Date()), Text(c.previous));
    // Setting the date again is needed because steps do not undo each other: from 31 March, back
    // and forth by a month would end on 28 March.
    calendar.SetDate(c.date);
    calendar.Next();
    EXPECT_EQ(Text(calendar.Date()), Text(c.next));
  }
}

TEST(Calendars, DecodesTheDateItHolds) {
  TCalendar calendar;
  // One minute before midnight, so a time rounded up would show as 1 March.
  calendar.SetDate(At(2024, 2, 29, 23, 59));
  EXPECT_EQ(calendar.Year(), 2024);
  EXPECT_EQ(calendar.Month(), 2);
  EXPECT_EQ(calendar.Day(), 29);
}

// Stepping week by week across New Year visits every clipped week once, in
// order, both ways.
TEST(Calendars, WeekStepsVisitEveryClippedWeekAcrossNewYear) {
  // The New Years crossed here, 2016 to 2031, fall on each day of the week, so each way of cutting
  // a week is met.
  for (int year = 2015; year <= 2030; ++year) {
    SCOPED_TRACE(year);
    TCalendar calendar;
    calendar.SetCalendarUnit(TCalendarUnit::Week);
    calendar.SetDate(Day(year, 12, 1));
    std::vector<std::string> weeks;
    // About ten weeks fit in the two months; the bound of 20 ends the loop should Next stop
    // advancing.
    while (calendar.Date() < Day(year + 1, 2, 1) && weeks.size() < 20) {
      if (!weeks.empty()) {
        // The last 16 characters of the previous entry are its finish. The day before the new
        // start must equal it, so weeks leave no gap and do not overlap.
        ASSERT_EQ(Text(calendar.GetStart() - 1), weeks.back().substr(weeks.back().size() - 16));
      }
      weeks.push_back(Text(calendar.GetStart()) + " " + Text(calendar.GetFinish()));
      calendar.Next();
    }
    ASSERT_LT(weeks.size(), 20u);
    // The loop above left the date one week past the last entry, so Previous comes before each
    // comparison.
    for (auto week = weeks.rbegin(); week != weeks.rend(); ++week) {
      calendar.Previous();
      EXPECT_EQ(Text(calendar.GetStart()) + " " + Text(calendar.GetFinish()), *week);
    }
  }
}

TEST(Calendars, WeekBackFromTheSecondWeekIsTheClippedFirstWeek) {
  // 2021 begins on a Friday: its first week is 1 and 2 January.
  TCalendar calendar;
  calendar.SetCalendarUnit(TCalendarUnit::Week);
  // A Tuesday in the week of 3 to 9 January. Seven days back is 29 December 2020, which would jump
  // over the two-day first week.
  calendar.SetDate(Day(2021, 1, 5));
  calendar.Previous();
  EXPECT_EQ(Text(calendar.GetStart()), Text(Day(2021, 1, 1)));
  EXPECT_EQ(Text(calendar.GetFinish()), Text(Day(2021, 1, 2)));
}

}  // namespace
