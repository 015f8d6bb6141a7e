/*
 * Checks the filters that limit hits by date: fixed ranges, periods relative to now, sets of days
 * and days of the week, alone and joined in a list. A relative filter has no dates until Prepare
 * works them out from the current time, which TPinnedNow holds still so that the results stay the
 * same from run to run. Dates are day numbers with the time of day as the fraction. The storage
 * tests write each filter in the plain and the XML form and compare what comes back.
 */
#include "model/selection/PeriodFilters.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/streams/AdvMemories.h"
#include "tests/model/selection/SelectionTesting.h"

namespace {

using U = TCalendarUnit;

// Writes both ends in the form of the table's range column, so a failure shows the two dates at
// once.
std::string Range(const TAbsoluteFilter& filter) {
  return DateFormat(filter.Start(), "yyyy-mm-dd") + " " + DateFormat(filter.Finish(), "yyyy-mm-dd");
}

// The number counts whole units before the current one. Three months up to now, seen from 15
// March, are December to February plus March until today; seven days without the current one end
// on 14 March. A count of 0 gives the whole current unit. Weeks run from Sunday to Saturday.
TEST(PeriodFilters, RelativePeriodResolvesFromNow) {
  struct Case {
    TDateTime now;
    U style;
    int32_t last;
    bool up_to_now;
    const char* range;
  } cases[] = {
      // Wednesday 15 March 2023.
      {At(2023, 3, 15, 10), U::Month, 1, false, "2023-02-01 2023-02-28"},
      {At(2024, 3, 15, 10), U::Month, 1, false, "2024-02-01 2024-02-29"},
      {At(2023, 3, 15, 10), U::Month, 3, true, "2022-12-01 2023-03-15"},
      {At(2023, 3, 15, 10), U::Day, 7, false, "2023-03-08 2023-03-14"},
      {At(2023, 3, 15, 10), U::Year, 0, false, "2023-01-01 2023-12-31"},
      {At(2023, 3, 15, 10), U::Quarter, 0, true, "2023-01-01 2023-03-31"},
      {At(2023, 3, 15, 10), U::Quarter, 2, false, "2022-07-01 2022-12-31"},
      {At(2023, 3, 15, 10), U::Week, 0, false, "2023-03-12 2023-03-18"},
      // Tuesday 3 January of a year that begins on a Sunday.
      {At(2023, 1, 3, 10), U::Week, 1, false, "2022-12-25 2022-12-31"},
      // A year that begins on a Monday: the week before is clipped to 31 December.
      {At(2024, 1, 5, 10), U::Week, 1, false, "2023-12-31 2023-12-31"},
      {At(2024, 1, 5, 10), U::Week, 2, false, "2023-12-24 2023-12-31"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    // Must stand before Prepare, which reads the time, and lasts for this row.
    TPinnedNow now(c.now);
    auto filter = MakeRef<TRelativeFilter>(c.last, c.style, c.up_to_now);
    // Rows with a count of 0 are excused, because without up_to_now such a filter is inactive;
    // called directly, Prepare still resolves its range.
    EXPECT_TRUE(filter->IsActive() || c.last == 0);
    filter->Prepare();
    EXPECT_EQ(Range(filter->Resolved()), c.range);
    filter->Unprepare();
  }
}

TEST(PeriodFilters, AbsoluteRangeHoldsItsLastDayWhole) {
  TAbsoluteFilter filter(DateDay(Day(2023, 3, 1)), DateDay(Day(2023, 3, 31)));
  EXPECT_TRUE(filter.AcceptsDate(Day(2023, 3, 1)));
  // The finish names a day, not a moment: 23:59:59 on 31 March is still inside, and midnight of 1
  // April is the first moment outside.
  EXPECT_TRUE(filter.AcceptsDate(At(2023, 3, 31, 23, 59, 59)));
  EXPECT_FALSE(filter.AcceptsDate(Day(2023, 4, 1)));
  EXPECT_FALSE(filter.AcceptsDate(At(2023, 2, 28, 23, 59, 59)));
  // A disabled filter restricts nothing, so the date refused above now passes.
  filter.SetEnabled(false);
  EXPECT_TRUE(filter.AcceptsDate(Day(2023, 4, 1)));
}

TEST(PeriodFilters, ActivityOfEachFilter) {
  // A start of 0 counts as not set, and a finish before the start leaves no day; the same day
  // twice is a valid range of one day.
  EXPECT_FALSE(TAbsoluteFilter(0, 10).IsActive());
  EXPECT_FALSE(TAbsoluteFilter(10, 9).IsActive());
  EXPECT_TRUE(TAbsoluteFilter(10, 10).IsActive());
  // No earlier units and no current one leave nothing to select; asking for the current one alone
  // is enough.
  EXPECT_FALSE(TRelativeFilter(0, U::Month, false).IsActive());
  EXPECT_TRUE(TRelativeFilter(0, U::Month, true).IsActive());
  EXPECT_TRUE(TRelativeFilter(2, U::Month, false).IsActive());
  TDatesFilter dates;
  EXPECT_FALSE(dates.IsActive());
  dates.SetDay(45000, true);
  EXPECT_TRUE(dates.IsActive());
  TDaysOfWeekFilter days;
  EXPECT_FALSE(days.IsActive());
  days.SetDay(3, true);
  EXPECT_TRUE(days.IsActive());
  // The day is still set, but a disabled filter doesn't count as active.
  days.SetEnabled(false);
  EXPECT_FALSE(days.IsActive());
}

TEST(PeriodFilters, DatesTestDayNumbersAndCoverage) {
  TDatesFilter dates;
  dates.AddRange(100, 109);
  dates.AddRange(120, 129);
  dates.SetDay(105, false);
  // The time of day is cut off: 100.99 belongs to day 100.
  EXPECT_TRUE(dates.AcceptsDate(100.99));
  EXPECT_FALSE(dates.AcceptsDate(105.5));
  // Two ranges of ten days less the one taken out. From here on the days are 100 to 104, 106 to
  // 109 and 120 to 129.
  EXPECT_EQ(dates.GetDayCount(), 19);
  EXPECT_EQ(dates.GetFirstDay(), 100);
  EXPECT_EQ(dates.GetLastDay(), 129);
  // Coverage is the share of the days from first to last, both included, that the filter holds.
  // From 108 to 121 there are 14 days, of which 108, 109, 120 and 121 are held, hence 4/14. A
  // period that ends before it begins has no days and gives 0.
  struct Case {
    int32_t first, last;
    double coverage;
  } cases[] = {
      {106, 109, 1.0},         // inside one range
      {100, 109, 0.9},         // a gap of one day
      {95, 104, 0.5},          // the range holds the last day
      {108, 121, 4.0 / 14.0},  // the one holds the first, the other the last
      {90, 140, 19.0 / 51.0},  // ranges wholly inside
      {110, 119, 0.0},
      {10, 9, 0.0},  // an empty period
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
    EXPECT_DOUBLE_EQ(dates.GetCoverage(c.first, c.last), c.coverage);
  }
  // Without any day left, the last day reads as 0.
  dates.Clear();
  EXPECT_EQ(dates.GetLastDay(), 0);
}

TEST(PeriodFilters, Descriptions) {
  TPinnedNow now(Day(2023, 3, 15));
  TDatesFilter dates;
  dates.SetDay(DateDay(Day(2023, 3, 1)), true);
  EXPECT_EQ(dates.GetDescription(), "3/1/2023");
  dates.AddRange(DateDay(Day(2020, 1, 1)), DateDay(Day(2023, 5, 31)));
  // The years give 366 + 365 + 365 days and January to May 2023 another 151, together 1247. 1
  // March was already set and is counted once.
  EXPECT_EQ(dates.GetDescription(), "1,247 days (1/1/2020 - 5/31/2023)");
  EXPECT_EQ(TAbsoluteFilter(DateDay(Day(2023, 3, 1)), DateDay(Day(2023, 3, 1))).GetDescription(),
            "3/1/2023");
  EXPECT_EQ(TAbsoluteFilter(DateDay(Day(2023, 3, 1)), DateDay(Day(2023, 4, 2))).GetDescription(),
            "3/1/2023 - 4/2/2023");
  TDaysOfWeekFilter days;
  days.SetDay(0, true);
  EXPECT_EQ(days.GetDescription(), "Days of week: Sunday");
  days.SetDay(1, true);
  days.SetDay(5, true);
  // Sunday is day 0 but is listed last, since the description runs from Monday.
  EXPECT_EQ(days.GetDescription(), "Days of week: Monday, Friday, Sunday");
  TRelativeFilter relative(1, U::Month, false);
  // The description shows the resolved range, so Prepare has to come first.
  relative.Prepare();
  EXPECT_EQ(relative.GetDescription(), "2/1/2023 - 2/28/2023");
}

TEST(PeriodFilters, DaysOfWeekAreStoredMondayFirst) {
  TDaysOfWeekFilter days;
  days.SetDay(0, true);  // Sunday
  days.SetDay(2, true);  // Tuesday
  auto memory = MakeRef<TAdvStretchMemory>();
  days.SaveToStreamWith(memory.get(), &TAdvWriter::ClassInfo());
  // After the class name and Begin: Enabled, then Monday .. Saturday, Sunday.
  const uint8_t* data = memory->GetData();
  const int64_t size = memory->GetSize();
  const uint8_t expected[] = {1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 9};
  // The expected bytes are compared with the end of the stream, which makes the length of what
  // precedes them irrelevant. The size check must come first, or the pointer could land before the
  // start of the data.
  ASSERT_GE(size, static_cast<int64_t>(sizeof(expected)));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data) + size - sizeof(expected),
                        sizeof(expected)),
            std::string(reinterpret_cast<const char*>(expected), sizeof(expected)));
  for (TAdvClass writer : {&TAdvWriter::ClassInfo(), &TAdvXMLWriter::ClassInfo()}) {
    TAdvClass reader = writer == &TAdvWriter::ClassInfo() ? &TAdvReader::ClassInfo()
                                                          : &TAdvXMLReader::ClassInfo();
    auto loaded = RoundTrip(days, writer, reader);
    // In memory the days count from Sunday as 0 whatever the stored order, so a slip in the
    // reader's order would show up here as a wrong day.
    for (int day = 0; day < 7; ++day) EXPECT_EQ(loaded->Day(day), day == 0 || day == 2) << day;
  }
}

TEST(PeriodFilters, StoredFiltersReadBackAsTheUserSetThem) {
  TPinnedNow now(Day(2023, 3, 15));
  for (TAdvClass writer : {&TAdvWriter::ClassInfo(), &TAdvXMLWriter::ClassInfo()}) {
    TAdvClass reader = writer == &TAdvWriter::ClassInfo() ? &TAdvReader::ClassInfo()
                                                          : &TAdvXMLReader::ClassInfo();
    SCOPED_TRACE(writer->name);
    TDatesFilter dates;
    dates.AddRange(45000, 45010);
    dates.SetStyle(3);
    // A disabled filter must keep its days when stored, so that the user can turn it on again
    // later.
    dates.SetEnabled(false);
    auto dates_back = RoundTrip(dates, writer, reader);
    EXPECT_FALSE(dates_back->Enabled());
    EXPECT_EQ(dates_back->GetDayCount(), 11);
    EXPECT_EQ(dates_back->Style(), 3);

    TAbsoluteFilter absolute(45000, 45031);
    auto absolute_back = RoundTrip(absolute, writer, reader);
    EXPECT_EQ(absolute_back->Start(), 45000);
    EXPECT_EQ(absolute_back->Finish(), 45031);

    TRelativeFilter relative(3, U::Quarter, true);
    // Resolved before it is saved, so that the empty range after loading shows the writer left it
    // out.
    relative.Prepare();
    auto relative_back = RoundTrip(relative, writer, reader);
    EXPECT_EQ(relative_back->Last(), 3);
    EXPECT_EQ(relative_back->Style(), U::Quarter);
    EXPECT_TRUE(relative_back->UpToNow());
    EXPECT_EQ(relative_back->Resolved().Start(), 0);  // the resolved range is not stored
    // A copy takes the resolved range with it.
    TRef<TRelativeFilter> copy(AdvClone(&relative));
    EXPECT_EQ(Range(copy->Resolved()), Range(relative.Resolved()));
  }
}

TEST(PeriodFilters, ListAcceptsADateEveryMemberAccepts) {
  TPeriodFilters list;
  list.Add(new TAbsoluteFilter(DateDay(Day(2023, 3, 1)), DateDay(Day(2023, 3, 31))));
  // The pointer is kept so that the member can be disabled further down; it stays valid while the
  // list holds the filter.
  auto* days = new TDaysOfWeekFilter();
  days->SetDay(3, true);  // Wednesdays
  list.Add(days);
  EXPECT_TRUE(list.AcceptsDate(At(2023, 3, 15, 8)));
  EXPECT_FALSE(list.AcceptsDate(At(2023, 3, 16, 8)));
  // 5 April 2023 is a Wednesday, but it lies outside March, and one refusal is enough.
  EXPECT_FALSE(list.AcceptsDate(At(2023, 4, 5, 8)));
  days->SetEnabled(false);
  EXPECT_TRUE(list.AcceptsDate(At(2023, 3, 16, 8)));
}

}  // namespace
