/*
 * Feeds hits to collections that group them by date, month, week, day of the week, year and hour,
 * and checks their names, codes, counts, filters and browsing times. Feed sets the period and the
 * storage, then calls Prepare, adds the hits and calls Complete. Months, weeks, days and years can
 * also be built from finished dates with MergeFrom, and must then equal the direct feed. The
 * browsing-time test changes the session gap and the catalogue in the context and watches the
 * totals follow.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "foundation/documents/AdvXMLFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "model/selection/Catalogues.h"
#include "model/selection/DateFilters.h"
#include "model/storage/Storages.h"
#include "model/summaries/DateParts.h"
#include "model/summaries/Dates.h"
#include "model/summaries/Years.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/SelectionTesting.h"
#include "tests/model/summaries/SummaryPrinter.h"

namespace {

struct TTimedHit {
  const char* user;
  TDateTime when;
  uint32_t bytes_in = 10;
};

class DateDimensionsTest : public ::testing::Test {
 protected:
  // A period and the hits of it, read through one reused hit; the users are
  // interned first, as an import does.
  void Feed(TSummaries& collection, int32_t first, int32_t last,
            const std::vector<TTimedHit>& hits) {
    std::vector<uint32_t> sources;
    for (const TTimedHit& timed : hits) {
      sources.push_back(static_cast<uint32_t>(storage_->Sources()->Intern(timed.user)));
    }
    collection.SetFirstDay(first);
    collection.SetLastDay(last);
    collection.SetStorage(storage_.get());
    collection.Prepare();
    auto hit = MakeRef<THit>();
    for (std::size_t i = 0; i < hits.size(); ++i) {
      // The one hit is reused, so it is cleared first; otherwise values of the hit before could
      // carry over.
      hit->Clear();
      hit->SetSource(hits[i].user);
      // No store fills this hit, so the index that Intern gave for the user is set by hand beside
      // the name.
      hit->Block().SourceIndex = sources[i];
      hit->SetDateTime(hits[i].when);
      hit->SetBytesIn(hits[i].bytes_in);
      collection.AddHit(*hit);
    }
    collection.Complete();
  }

  TRef<TDates> Dates(int32_t first, int32_t last, const std::vector<TTimedHit>& hits) {
    auto dates = MakeRef<TDates>();
    Feed(*dates, first, last, hits);
    return dates;
  }

  static int32_t DayOf(int year, int month, int day) {
    return static_cast<int32_t>(Day(year, month, day));
  }

  // Members are built in this order and destroyed in reverse, so the context and the pinned time
  // are there for the storage's whole life.
  TRecordingContext context_;
  TPinnedNow now_{Day(2025, 6, 1)};
  TRef<TStorage> storage_ = MakeRef<TStorage>();
};

// The browsing time of each date as "name=milliseconds ", with a space after the last one too. The
// items are sorted by day, so the text does not depend on the order in which the collection walks
// them.
std::string BrowsingTimes(TDates& dates) {
  std::string out;
  std::vector<const TDate*> items;
  dates.First();
  while (dates.More()) items.push_back(static_cast<const TDate*>(dates.Next()));
  std::sort(items.begin(), items.end(),
            [](const TDate* a, const TDate* b) { return a->Day() < b->Day(); });
  for (const TDate* date : items) {
    out += std::string(date->Name()) + "=" + std::to_string(date->GetBrowsingTime()) + " ";
  }
  return out;
}

}  // namespace

TEST_F(DateDimensionsTest, DatesOfThePeriodOnly) {
  storage_->Sources()->BeginUpdate();
  const int32_t first = DayOf(2024, 3, 1);
  const int32_t last = DayOf(2024, 3, 31);
  auto dates = Dates(first, last,
                     {{"ann", At(2024, 3, 1, 9)},
                      {"bob", At(2024, 3, 1, 10)},
                      {"ann", At(2024, 3, 31, 23, 59, 59)},
                      {"ann", At(2024, 4, 1, 0)},     // after the period: not counted
                      {"ann", At(2024, 2, 29, 12)},  // before it
                      {"ann", 0}});                  // no date
  // One place for each day of March: the first and the last day both belong to the period.
  EXPECT_EQ(dates->GetDictionarySize(), 31);
  EXPECT_EQ(PrintSummary(*dates),
            "Dates hits=0\n"
            "  3/1/2024 hits=2 in=20 out=0 time=0\n"
            "  3/31/2024 hits=1 in=10 out=0 time=0\n");
  EXPECT_FALSE(dates->CountsByDay());

  // No period (LastDay before FirstDay): nothing set up, nothing counted.
  auto none = Dates(last, first, {{"ann", At(2024, 3, 5, 9)}});
  EXPECT_FALSE(none->IsUseful());
  EXPECT_EQ(none->GetCount(), 0);

  // A damaged period of millions of years keeps its dates in a hash.
  auto damaged = Dates(0, std::numeric_limits<int32_t>::max(),
                       {{"ann", At(2024, 3, 5, 9)}, {"bob", At(1990, 1, 1, 9)}, {"cy", 5e9}});
  EXPECT_EQ(PrintSummary(*damaged),
            "Dates hits=0\n"
            "  1/1/1990 hits=1 in=10 out=0 time=0\n"
            "  3/5/2024 hits=1 in=10 out=0 time=0\n");
}

TEST_F(DateDimensionsTest, DerivedPartsEqualTheDirectFeed) {
  storage_->Sources()->BeginUpdate();
  // The hits include the first and the last day of the period and a leap day, where a wrong step
  // from a date to its part would show first.
  const std::vector<TTimedHit> hits = {
      {"ann", At(2023, 1, 1, 8)},  {"ann", At(2023, 12, 31, 23)}, {"bob", At(2024, 2, 29, 12), 5},
      {"bob", At(2024, 3, 3, 1)},  {"ann", At(2025, 12, 31, 0)},  {"ann", At(2025, 7, 4, 13), 7}};
  const int32_t first = DayOf(2023, 1, 1);
  const int32_t last = DayOf(2025, 12, 31);
  auto dates = Dates(first, last, hits);
  struct Case {
    const char* what;
    TRef<TSummaries> derived;
    TRef<TSummaries> direct;
  } cases[] = {
      {"months", MakeRef<TMonths>(), MakeRef<TMonths>()},
      {"weeks", MakeRef<TWeeks>(), MakeRef<TWeeks>()},
      {"days", MakeRef<TDays>(), MakeRef<TDays>()},
      {"years", MakeRef<TYears>(), MakeRef<TYears>()},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.derived->IsHitFed());
    EXPECT_EQ(c.derived->GetSourceName(), "Dates");
    c.derived->SetFirstDay(first);
    c.derived->SetLastDay(last);
    c.derived->Prepare();
    // The derived collection gets the period and Prepare as in a feed, but MergeFrom takes the
    // place of the hits and reads the finished dates.
    c.derived->MergeFrom(*dates);
    c.derived->Complete();
    Feed(*c.direct, first, last, hits);
    EXPECT_EQ(PrintSummary(*c.derived), PrintSummary(*c.direct));
  }
  // The years are the fourth case, so the order of the array matters here. 2024 sums 5 and 10
  // bytes, 2025 sums 10 and 7, as two hits set their own count instead of the default 10.
  EXPECT_EQ(PrintSummary(*cases[3].derived),
            "Years hits=0\n"
            "  2023 hits=2 in=20 out=0 time=0\n"
            "  2024 hits=2 in=15 out=0 time=0\n"
            "  2025 hits=2 in=17 out=0 time=0\n");
  // A source other than dates leaves a part collection reset.
  auto months = MakeRef<TMonths>();
  months->MergeFrom(*MakeRef<TYears>());
  EXPECT_EQ(months->GetCount(), 0);
}

TEST_F(DateDimensionsTest, NamesAndCodesOfTheParts) {
  storage_->Sources()->BeginUpdate();
  auto weeks = MakeRef<TWeeks>();
  // The period 0 to 0 does not limit the weeks: all three hits count. 2028 is a leap year that
  // begins on a Saturday, so with weeks starting on Sunday its first week is a single day, and
  // December 31, the 366th day and a Sunday, opens week 54.
  Feed(*weeks, 0, 0,
       {{"a", Day(2028, 1, 1)}, {"a", Day(2027, 1, 1)}, {"a", Day(2028, 12, 31)}});
  EXPECT_EQ(PrintSummary(*weeks),
            "Weeks hits=0\n"
            "  Week 01 hits=2 in=20 out=0 time=0\n"
            "  Week 54 hits=1 in=10 out=0 time=0\n");
  // Codes count from 0, so week 7 has code 6. A number past week 54 gives null, even from Force,
  // while a name without a number is an error.
  EXPECT_EQ(static_cast<TCodeTotal*>(weeks->Get("Week 07"))->Code(), 6);
  EXPECT_EQ(weeks->Get("Week 55"), nullptr);
  EXPECT_EQ(weeks->Force("Week 55"), nullptr);
  EXPECT_THROW(weeks->Get("Week x"), EAdvanced);

  auto hours = MakeRef<THours>();
  TDateTime time = 0;
  TimeTryEncode(23, 59, 59, 999, time);
  // The last millisecond of a day must fall in hour 23 and not be rounded up into an hour 24.
  const TDateTime last_moment = Day(2024, 5, 5) + time;
  // The hit with date 0 has no date and is left out; otherwise the first hour would show two hits.
  Feed(*hours, 0, 0, {{"a", last_moment}, {"a", 0}, {"a", At(2024, 5, 5, 0, 30)}});
  EXPECT_EQ(PrintSummary(*hours),
            "Hours hits=0\n"
            "  00:00 - 01:00 hits=1 in=10 out=0 time=0\n"
            "  23:00 - 24:00 hits=1 in=10 out=0 time=0\n");
  EXPECT_EQ(static_cast<TCodeTotal*>(hours->Get("07:00 - 08:00"))->Code(), 7);
  EXPECT_EQ(hours->Get("24:00 - 25:00"), nullptr);
  EXPECT_TRUE(hours->IsHitFed());

  auto months = MakeRef<TMonths>();
  // Names are found whatever their case, and an unknown one gives null. Months count from 0, so
  // March is 2, and the days of the week begin with Sunday as 0.
  EXPECT_EQ(static_cast<TCodeTotal*>(months->Get("march"))->Code(), 2);
  EXPECT_EQ(months->Get("Brumaire"), nullptr);
  auto days = MakeRef<TDays>();
  EXPECT_EQ(static_cast<TCodeTotal*>(days->Get("SUNDAY"))->Code(), 0);
}

// Years differ from dates here: a hit outside the period raises an error instead of being passed
// over. Both sides are tried, 2026 after the period and 2022 before it.
TEST_F(DateDimensionsTest, YearsOutsideThePeriodAreCorrupt) {
  auto years = MakeRef<TYears>();
  EXPECT_THROW(Feed(*years, DayOf(2023, 1, 1), DayOf(2024, 12, 31), {{"a", At(2026, 1, 1, 1)}}),
               EAdvanced);
  try {
    Feed(*years, DayOf(2023, 1, 1), DayOf(2024, 12, 31), {{"a", At(2022, 1, 1, 1)}});
    FAIL() << "a year before the period was counted";
  } catch (const EAdvanced& error) {
    EXPECT_NE(std::string(error.what()).find("Possibly corrupt normalisation"), std::string::npos);
  }
}

TEST_F(DateDimensionsTest, FiltersOfTheItems) {
  storage_->Sources()->BeginUpdate();
  const int32_t day = DayOf(2024, 3, 5);
  auto dates = Dates(day, day, {{"a", At(2024, 3, 5, 9)}});
  auto* date = dates->Get("3/5/2024");
  ASSERT_NE(date, nullptr);
  auto hit = MakeRef<THit>();
  // Another hour than the counted hit's 9:00: the filter of a date takes the whole day.
  hit->SetDateTime(At(2024, 3, 5, 18));
  EXPECT_TRUE(dates->Filter(*date)->Accepts(*hit));
  auto months = MakeRef<TMonths>();
  TRef<TFilter> march = months->Filter(*months->Get("March"));
  EXPECT_TRUE(march->Accepts(*hit));
  hit->SetDateTime(At(2024, 4, 5, 18));
  EXPECT_FALSE(march->Accepts(*hit));

  auto years = MakeRef<TYears>();
  // The filter of a year needs only an item with the year as its name, not one taken from the
  // collection.
  auto item = MakeRef<TFiniteSummary>();
  item->SetName("2024");
  EXPECT_TRUE(years->Filter(*item)->Accepts(*hit));

  auto hours = MakeRef<THours>();
  // The hour includes its start and excludes its end: 18:00 is accepted, 19:00 is not.
  TRef<TFilter> evening = hours->Filter(*hours->Get("18:00 - 19:00"));
  EXPECT_TRUE(evening->Accepts(*hit));
  hit->SetDateTime(At(2024, 4, 5, 19));
  EXPECT_FALSE(evening->Accepts(*hit));
  // The hour filter stores only Enabled; its flags stay with the object.
  auto stored = RoundTrip(static_cast<THourFilter&>(*evening), &TAdvWriter::ClassInfo(),
                          &TAdvReader::ClassInfo());
  EXPECT_TRUE(stored->Enabled());
  EXPECT_EQ(stored->GetValueCount(), 0);
}

TEST_F(DateDimensionsTest, BrowsingTimeOfADateCountsPeopleOnce) {
  storage_->Sources()->BeginUpdate();
  auto catalogue = MakeRef<TCatalogue>();
  context_.catalogue = catalogue.get();
  const int32_t day = DayOf(2024, 3, 5);
  // ann and anne are one person, whose two names browse at overlapping
  // times: 09:00 - 09:04 and 09:02 - 09:06. bob browses alone for 1 ms.
  const std::vector<TTimedHit> hits = {
      {"ann", At(2024, 3, 5, 9, 0)},  {"ann", At(2024, 3, 5, 9, 4)},
      {"anne", At(2024, 3, 5, 9, 2)}, {"anne", At(2024, 3, 5, 9, 6)},
      {"bob", At(2024, 3, 5, 12, 0)}};
  // ann and anne each browse 4 minutes, 240000 ms, plus 1 ms for the last hit, and bob 1 ms:
  // 240001 + 240001 + 1 = 480003. Without a group the two names count as two people.
  EXPECT_EQ(BrowsingTimes(*Dates(day, day, hits)), "3/5/2024=480003 ");
  {
    // The "Sessions" gap in force when the dates are made holds for their
    // users: a minute parts each name's two hits.
    struct TMinuteGap : TRecordingContext {
      // The gap is in milliseconds. It holds only while this object lives; after the block the
      // longer gap applies again, as the next total shows.
      int64_t Sessions() override { return 60000; }
    } minute;
    // The hits of each name lie 4 minutes apart, more than the gap, so all five stand alone with 1
    // ms each.
    EXPECT_EQ(BrowsingTimes(*Dates(day, day, hits)), "3/5/2024=5 ");
  }

  auto* people = static_cast<TGroupAliases*>(catalogue->ForceGroupPlain("Usernames"));
  // The pattern takes in ann and anne but not bob.
  static_cast<TStringAlias*>(people->ForceByName("Ann"))->AddPattern("ann*");
  // The group alone changes nothing; the names are joined only once SetUnionOriginal is on.
  EXPECT_EQ(BrowsingTimes(*Dates(day, day, hits)), "3/5/2024=480003 ");
  people->SetUnionOriginal(true);
  // Joined, the overlapping times run from 09:00 to 09:06 and count once: 360000 + 1, and 1 for
  // bob.
  EXPECT_EQ(BrowsingTimes(*Dates(day, day, hits)), "3/5/2024=360002 ");
}
