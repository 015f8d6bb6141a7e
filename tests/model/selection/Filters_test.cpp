/*
 * Checks single filters and filter lists against small hits made by hand: what matches, how a list
 * sorts and when it stops asking, and what a save and load brings back. A run goes through AddAll,
 * Prepare, Accepts and Unprepare in that order, and the bundle it shares its members with must
 * come out unchanged. HitAt supplies the hits, while kFilers repeats the storage checks for the
 * plain and the XML form, so that both have to give the same result.
 */
#include "model/selection/Filters.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"
#include "tests/model/selection/SelectionTesting.h"

namespace {

// Answers a fixed verdict and counts the hits it was asked about.
class TCountingFilter : public TFilter {
  ADV_CLASS(TCountingFilter, TFilter)
  TCountingFilter() { SetEnabled(true); }
  // Counts before it answers, so a refusal is counted as well and calls tells whether a list
  // reached this filter at all.
  bool Accepts(THit& /*hit*/) override {
    ++calls;
    return verdict;
  }
  std::string GetDescription() const override { return "counting"; }
  bool verdict = true;
  int calls = 0;
};

// The byte counts default to zero, so tests about dates give a time alone. A call such as
// Accepts(*HitAt(...)) is fine because the temporary reference keeps the hit alive until the whole
// expression ends.
TRef<THit> HitAt(TDateTime date_time, uint32_t bytes_in = 0, uint32_t bytes_out = 0) {
  auto hit = MakeRef<THit>();
  hit->SetDateTime(date_time);
  hit->SetBytesIn(bytes_in);
  hit->SetBytesOut(bytes_out);
  return hit;
}

// A writer class with the reader class that understands its output; the two halves of different
// pairs don't mix.
struct TFilerPair {
  TAdvClass writer, reader;
};
const TFilerPair kFilers[] = {{&TAdvWriter::ClassInfo(), &TAdvReader::ClassInfo()},
                              {&TAdvXMLWriter::ClassInfo(), &TAdvXMLReader::ClassInfo()}};

TEST(Filters, BaseRaisesForValuesItDoesNotHave) {
  TFilter filter;
  // A bare TFilter starts disabled, whereas a TNameFilter made with a text starts enabled.
  EXPECT_FALSE(filter.Enabled());
  EXPECT_TRUE(TNameFilter("a").Enabled());
  try {
    filter.GetValueCount();
    // Reached if nothing was raised; without it a silent return would pass the test.
    FAIL();
  } catch (const EAdvanced& e) {
    EXPECT_NE(std::string(e.what()).find("TFilter.GetValueCount not implemented."),
              std::string::npos);
  }
  try {
    // TTimesFilter has ranges but no values to list, so the call ends in the base class. The
    // message then names the object's own class and method in front of the base's text.
    TTimesFilter().GetValue(0);
    FAIL();
  } catch (const EAdvanced& e) {
    EXPECT_NE(std::string(e.what()).find("(TTimesFilter.GetValue): TFilter.GetValue not"),
              std::string::npos);
  }
}

// The rank depends on the kind of filter, not on its contents: number, size, numbers, range,
// ranges, name, names. TCountingFilter, a kind known to this test alone, sorts after them.
TEST(Filters, CompareFiltersOrdersByKind) {
  TFilters list;
  list.Add(new TCountingFilter());
  list.Add(new TNamesFilter());
  list.Add(new TTimesFilter());  // a ranges filter
  list.Add(new TNameFilter("x"));
  list.Add(new TTimeFilter(1, 2));  // a range filter
  list.Add(new TNumbersFilter());
  list.Add(new TSizeFilter());
  list.Add(new TNumberFilter(3));
  EXPECT_EQ(list.CompareFilters(list.GetFilter(1), list.GetFilter(1)), 0);
  // Index 7 holds the number filter and index 0 the counting one, so the first argument ranks
  // lower and the result is -1. The next line asks the other way round, with the name filter at
  // index 3.
  EXPECT_EQ(list.CompareFilters(list.GetFilter(7), list.GetFilter(0)), -1);
  EXPECT_EQ(list.CompareFilters(list.GetFilter(0), list.GetFilter(3)), 1);
  list.Sort();
  std::string order;
  // The + 1 steps over the leading T, so TNumberFilter adds "NumberFilter" to the text.
  for (int32_t i = 0; i < list.GetCount(); ++i) order += list.GetFilter(i)->ClassName() + 1;
  EXPECT_EQ(order, "NumberFilterSizeFilterNumbersFilterTimeFilterTimesFilterNameFilterNamesFilter"
                   "CountingFilter");
}

TEST(Filters, AcceptsStopsAtTheFirstRefusal) {
  auto hit = HitAt(45000.5);
  TFilters list;
  EXPECT_TRUE(list.Accepts(*hit));  // an empty list accepts every hit
  auto* first = new TCountingFilter();
  auto* refusing = new TCountingFilter();
  auto* last = new TCountingFilter();
  refusing->verdict = false;
  list.Add(first);
  list.Add(refusing);
  list.Add(last);
  // The members are asked in list order and the second one refuses, so the third is not asked and
  // its count stays at 0.
  EXPECT_FALSE(list.Accepts(*hit));
  EXPECT_EQ(first->calls, 1);
  EXPECT_EQ(refusing->calls, 1);
  EXPECT_EQ(last->calls, 0);
  // A disabled member is passed over without being asked: its count stays at 1 although its
  // verdict is still false, and the hit now gets through to the last filter.
  refusing->SetEnabled(false);
  EXPECT_TRUE(list.Accepts(*hit));
  EXPECT_EQ(refusing->calls, 1);
  EXPECT_EQ(last->calls, 1);
}

// A run sets inactive members aside for itself only: the bundle the user
// edits and saves keeps every filter as it was set.
TEST(Filters, RunLeavesTheStoredEnabledFlagsAlone) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  TFilters bundle;
  auto* absolute = new TAbsoluteFilter();  // Start 0: inactive, would refuse every hit
  auto* times = new TTimesFilter();        // no range: inactive
  auto* nested = new TFilters();           // enabled, but nothing in it is active
  nested->SetEnabled(true);
  nested->Add(new TTimesFilter());
  auto* days = new TDaysOfWeekFilter();
  days->SetDay(3, true);  // Wednesdays
  bundle.Add(absolute);
  bundle.Add(times);
  bundle.Add(nested);
  bundle.Add(days);

  TFilters run;
  run.AddAll(bundle);  // shared, as a built list shares the bundle's filters
  // The count is 0 for an object with a single holder, so 1 here means two holders: bundle and
  // run.
  EXPECT_EQ(absolute->ReferenceCount(), 1);
  // Prepare decides which members take part in this run. The outcome shows in EnabledForRun, while
  // Enabled keeps what the user set, which is why absolute answers false to one and true to the
  // other below.
  run.Prepare();
  EXPECT_FALSE(absolute->EnabledForRun());
  EXPECT_FALSE(times->EnabledForRun());
  EXPECT_FALSE(nested->EnabledForRun());
  EXPECT_TRUE(days->EnabledForRun());
  EXPECT_TRUE(absolute->Enabled());
  // The weekday filter is the one member left, so it alone supplies the description and the
  // verdicts: 15 March 2023 is a Wednesday and 16 March a Thursday.
  EXPECT_EQ(run.GetDescription(), "Days of week: Wednesday");
  EXPECT_TRUE(run.Accepts(*HitAt(At(2023, 3, 15, 10))));
  EXPECT_FALSE(run.Accepts(*HitAt(At(2023, 3, 16, 10))));
  // Ends the run and lifts the setting aside, so EnabledForRun follows the user's flag again.
  run.Unprepare();
  EXPECT_TRUE(absolute->EnabledForRun());

  // Filled after the run, the filters take effect in the next.
  absolute->SetStart(DateDay(Day(2023, 3, 1)));
  absolute->SetFinish(DateDay(Day(2023, 3, 31)));
  // Times of day are milliseconds since midnight, 3600000 to the hour, so this range is 8:00 to
  // 12:00.
  times->AddRange(8 * 3600000, 12 * 3600000);
  for (const TFilerPair& filers : kFilers) {
    SCOPED_TRACE(filers.writer->name);
    auto loaded = RoundTrip(bundle, filers.writer, filers.reader);
    ASSERT_EQ(loaded->GetCount(), 4);
    for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(loaded->GetFilter(i)->Enabled()) << i;
    loaded->Prepare();
    // Wednesday 15 March at 10:00 meets the dates, the hours and the weekday. At 13:00 the hours
    // refuse, and 5 April is a Wednesday again but lies after 31 March. The nested list still has
    // nothing active in it and must not refuse the first hit.
    EXPECT_TRUE(loaded->Accepts(*HitAt(At(2023, 3, 15, 10))));
    EXPECT_FALSE(loaded->Accepts(*HitAt(At(2023, 3, 15, 13))));
    EXPECT_FALSE(loaded->Accepts(*HitAt(At(2023, 4, 5, 10))));
    loaded->Unprepare();
  }
}

TEST(Filters, AssignCopiesMembersAndAddAllSharesThem) {
  TFilters source;
  source.Add(new TNumberFilter(7));
  TFilters copy;
  copy.Add(new TNameFilter("gone"));
  // Assign replaces what the list held: the name filter goes, and the number filter arrives as a
  // new object with the same value.
  copy.Assign(&source);
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_NE(copy.GetFilter(0), source.GetFilter(0));
  EXPECT_EQ(copy.GetFilter(0)->GetValue(0), "7");
  // AddAll appends the very objects of the source, so Exists finds the source's pointer in copy.
  copy.AddAll(source);
  EXPECT_TRUE(copy.Exists(source.GetFilter(0)));
  // Removes the member that Assign copied. The shared one moves down to index 0, so index 1 no
  // longer exists.
  copy.Delete(0);
  EXPECT_EQ(copy.GetCount(), 1);
  EXPECT_FALSE(copy.ExistsByIndex(1));
  // Clearing gives up copy's hold on the shared filter but does not destroy it: source still has
  // it, with a count back at 0.
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0);
  EXPECT_EQ(source.GetFilter(0)->ReferenceCount(), 0);
}

TEST(ValueFilters, MatchValuesAndListThem) {
  TNameFilter name("Alice");
  EXPECT_TRUE(name.Matches("ALICE"));
  EXPECT_FALSE(name.Matches("Alicia"));
  TNamesFilter names;
  EXPECT_FALSE(names.IsActive());
  names.AddValue("bob");
  names.AddValue("Carol");
  names.AddValue("BOB");
  EXPECT_TRUE(names.IsActive());
  EXPECT_EQ(names.GetValueCount(), 2);
  EXPECT_TRUE(names.Matches("carol"));
  EXPECT_FALSE(names.Matches("dave"));
  std::string values = names.GetValue(0) + "," + names.GetValue(1);
  // Either order is accepted, but "BOB" must not replace the "bob" added before it: names that
  // differ only in case are one value, in its first spelling.
  EXPECT_TRUE(values == "bob,Carol" || values == "Carol,bob") << values;
  TNumbersFilter numbers;
  for (int32_t n : {30, -5, 30, 12}) numbers.AddValue(n);
  EXPECT_EQ(numbers.GetValueCount(), 3);
  // Numbers are kept once each and in ascending order, so "-5", "12" and "30" join to "-51230".
  EXPECT_EQ(numbers.GetValue(0) + numbers.GetValue(1) + numbers.GetValue(2), "-51230");
  EXPECT_TRUE(numbers.Matches(12));
  EXPECT_FALSE(numbers.Matches(13));
  TRangeFilter range(-10, 10);
  // Both ends belong to the range.
  EXPECT_TRUE(range.Matches(-10) && range.Matches(10));
  EXPECT_FALSE(range.Matches(11));
  // The clone needs values of its own, or clearing names would empty it too.
  TRef<TNamesFilter> copy(AdvClone(&names));
  names.Clear();
  EXPECT_FALSE(names.Matches("bob"));
  EXPECT_TRUE(copy->Matches("bob"));
}

// Fractions of 1/2048 are exact in a double, so the products are true ties and not near misses:
// 42187.5 goes up to the even 42188, while 126562.5 goes down to the even 126562. For -1.25 the
// fraction counts without its sign, and 0.25 of 86400000 is 21600000.
TEST(ValueFilters, TimeOfDayRoundsHalvesToEven) {
  struct Case {
    double date_time;
    int64_t milliseconds;
  } cases[] = {
      {45000.5, 43200000},
      {45000 + 1.0 / 2048, 42188},   // 42187.5
      {45000 + 3.0 / 2048, 126562},  // 126562.5
      {45000.0, 0},
      {-1.25, 21600000},  // before 1899-12-30 the time still counts from midnight
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date_time);
    EXPECT_EQ(HitTimeOfDay(c.date_time), c.milliseconds);
  }
  // A range whose two ends are equal admits that one millisecond, so noon passes and one second
  // later does not.
  TTimeFilter noon(43200000, 43200000);
  EXPECT_TRUE(noon.Accepts(*HitAt(At(2023, 3, 15, 12))));
  EXPECT_FALSE(noon.Accepts(*HitAt(At(2023, 3, 15, 12, 0, 1))));
  TTimesFilter times;
  times.AddRange(43200000, 43200000);
  EXPECT_TRUE(times.Accepts(*HitAt(At(2023, 3, 15, 12))));
}

TEST(ValueFilters, TimesDescribeTheirRanges) {
  TLocaleScope locale{TLocale{}};
  TTimesFilter times;
  EXPECT_EQ(times.GetDescription(), "");
  // The end of the day is written as 0:00, just like its start; the total of 24.00 hours tells the
  // full day from an empty range.
  times.AddRange(0, 86400000);
  EXPECT_EQ(times.GetDescription(), "0:00 - 0:00 (24.00 hours)");
  times.Clear();
  times.AddRange(9 * 3600000, 17 * 3600000);
  // The total adds up the ranges: 8 hours and 1 hour make 9.00.
  times.AddRange(18 * 3600000, 19 * 3600000);
  EXPECT_EQ(times.GetDescription(), "9:00 - 17:00, 18:00 - 19:00 (9.00 hours)");
}

// A hit passes when the chosen counts add up to at least the limit. With the source alone, 99
// bytes in fall short of 100 whatever went out; with neither side chosen the sum is 0, which meets
// a limit of 0 but not of 1.
TEST(ValueFilters, SizeFilterSumsTheChosenByteCounts) {
  struct Case {
    bool source, destination;
    int64_t limit;
    uint32_t bytes_in, bytes_out;
    bool accepted;
  } cases[] = {
      {true, true, 0, 0, 0, true},
      {true, true, 1, 0, 0, false},
      {true, true, 1, 0, 1, true},
      {true, false, 100, 99, 1000, false},
      {false, true, 100, 99, 100, true},
      {false, false, 0, 5, 5, true},
      {false, false, 1, 5, 5, false},
      {true, true, 8589934590, 0xFFFFFFFF, 0xFFFFFFFF, true},  // no 32-bit wrap
      {true, true, -1, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    TSizeFilter size;
    size.SetSourceSize(c.source);
    size.SetDestinationSize(c.destination);
    size.SetLimit(c.limit);
    EXPECT_EQ(size.Accepts(*HitAt(45000, c.bytes_in, c.bytes_out)), c.accepted);
  }
}

TEST(ValueFilters, OnlyRangesAndSizeStoreTheirValues) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  for (const TFilerPair& filers : kFilers) {
    SCOPED_TRACE(filers.writer->name);
    TRangesFilter ranges;
    ranges.AddRange(-5, 5);
    // Bounds beyond 32 bits show that both forms store the full 64-bit value.
    ranges.AddRange(1LL << 40, (1LL << 40) + 1);
    auto ranges_back = RoundTrip(ranges, filers.writer, filers.reader);
    EXPECT_TRUE(ranges_back->Matches(-5));
    EXPECT_TRUE(ranges_back->Matches((1LL << 40) + 1));
    EXPECT_FALSE(ranges_back->Matches(6));
    TSizeFilter size;
    size.SetDestinationSize(true);
    size.SetLimit(1LL << 33);
    auto size_back = RoundTrip(size, filers.writer, filers.reader);
    EXPECT_TRUE(size_back->DestinationSize());
    EXPECT_FALSE(size_back->SourceSize());
    EXPECT_EQ(size_back->Limit(), 1LL << 33);
    // A name filter stores its Enabled flag but not its text, so it comes back disabled and empty.
    TNameFilter name("kept in memory only");
    name.SetEnabled(false);
    auto name_back = RoundTrip(name, filers.writer, filers.reader);
    EXPECT_FALSE(name_back->Enabled());
    EXPECT_EQ(name_back->Text(), "");
  }
}

}  // namespace
