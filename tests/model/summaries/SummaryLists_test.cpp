/*
 * Checks how a list of summaries spreads hits over its members, merges with another list and finds
 * members by name. Prepare decides whether the list may send a hit straight to a member by key,
 * feeding then counts the hits, and Complete ends the keyed dispatch. The tests feed the same few
 * hits to lists made with and without keys, so the plain filter test serves as the measure for the
 * keyed one.
 */
#include "model/summaries/SummaryLists.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/model/summaries/SummaryPrinter.h"
#include "tests/model/summaries/SummaryTesting.h"

namespace {

// A level per user (each with a day filter too), optionally keyed.
TRef<TSummaryList> UserLevels(std::initializer_list<const char*> users, bool keyed) {
  auto list = MakeRef<TSummaryList>();
  // This only permits the dispatch. Whether it is used is settled in Prepare, from the filters the
  // members have.
  list->SetKeyedAllowed(keyed);
  for (const char* user : users) {
    auto level = MakeRef<TTestLevel>();
    level->SetName(user);
    level->AddFilter(MakeRef<TTestUserFilter>(user));
    // Lets hits through from day 10 on, the day being the last number of a hit row.
    level->AddFilter(MakeRef<TTestDayFilter>(10));
    // The list takes over the reference that release gives up.
    list->Add(level.release());
  }
  return list;
}

// Prints each level followed by its sites, one step further in. The cast needs every member to be
// a TTestLevel, so lists with other members must not come here.
std::string PrintLevels(const TSummaryList& list) {
  return PrintSummaryList(list, [](const TSummary& member) {
    const auto& level = static_cast<const TTestLevel&>(member);
    return PrintSummary(level) + PrintSummary(level.Sites(), 1);
  });
}

// Of these, user A gets the hit of day 10. B gets those of days 11 and 13 but not the one of day
// 9, though two of its rows are spelled "b". C gets the hit of day 12, and d belongs to no level.
const std::vector<TTestHit> kHits = {
    {"a", "x.com", 0, 10, 1, 1, 10}, {"B", "x.com", 0, 20, 1, 1, 11},
    {"b", "y.com", 0, 30, 1, 1, 9},  {"c", "y.com", 0, 40, 1, 1, 12},
    {"d", "x.com", 0, 50, 1, 1, 12}, {"b", "z.com", 0, 60, 1, 1, 13},
};

}  // namespace

TEST(SummaryLists, KeyedDispatchCountsWhatTestingEveryFilterCounts) {
  TRef<TSummaryList> tested = UserLevels({"A", "B", "C"}, false);
  TRef<TSummaryList> keyed = UserLevels({"A", "B", "C"}, true);
  // Prepare has to come before the hits: it sets up the dispatch and the active filters that
  // feeding relies on.
  tested->Prepare();
  keyed->Prepare();
  EXPECT_FALSE(tested->IsKeyed());
  ASSERT_TRUE(keyed->IsKeyed());
  EXPECT_EQ(keyed->KeyClass(), &TTestUserFilter::ClassInfo());
  // The dispatch does the user filters' work; the day filters stay.
  for (int32_t i = 0; i < keyed->Count(); ++i) {
    const auto& level = static_cast<TTestLevel&>(*keyed->Member(i));
    // The user filter is no longer active, as the key already picks the member. The day filter
    // must remain, or B would also count the hit of day 9 and come to 3.
    ASSERT_EQ(level.ActiveFilterCount(), 1);
    EXPECT_TRUE(IsA<TTestDayFilter>(level.ActiveFilter(0)));
  }
  FeedHits(*tested, kHits);
  FeedHits(*keyed, kHits);
  tested->Complete();
  keyed->Complete();
  // Complete drops the dispatch, but the counts it led to remain.
  EXPECT_FALSE(keyed->IsKeyed());
  EXPECT_EQ(PrintLevels(*keyed), PrintLevels(*tested));
  EXPECT_EQ(PrintLevels(*keyed),
            "A hits=1\n"
            "  TestSites hits=0\n"
            "    x.com hits=1 in=10 out=1 time=1\n"
            "B hits=2\n"
            "  TestSites hits=0\n"
            "    x.com hits=1 in=20 out=1 time=1\n"
            "    z.com hits=1 in=60 out=1 time=1\n"
            "C hits=1\n"
            "  TestSites hits=0\n"
            "    y.com hits=1 in=40 out=1 time=1\n");
}

TEST(SummaryLists, SameKeyInTwoMembersReachesTheLaterOnly) {
  // The names "B" and "b" make the same key, because keys ignore case. A key leads to one member,
  // and the one added later takes the place.
  TRef<TSummaryList> list = UserLevels({"A", "B", "b"}, true);
  list->Prepare();
  FeedHits(*list, kHits);
  EXPECT_EQ(list->Member(1)->Hits(), 0u);
  // Both spellings of the user arrive here: the hits of days 11 and 13 count, the one of day 9
  // falls to the day filter.
  EXPECT_EQ(list->Member(2)->Hits(), 2u);
}

// One unfit member is enough to make the whole list fall back to testing filters. The list must
// then still count correctly, which the last check of each case shows.
TEST(SummaryLists, NoKeyedDispatchUnlessEveryMemberSharesAKeyedClass) {
  struct Case {
    const char* name;
    std::function<TRef<TSummaryList>()> make;
  } cases[] = {
      {"not allowed", [] { return UserLevels({"A", "B"}, false); }},
      {"a collection among the levels",
       [] {
         TRef<TSummaryList> list = UserLevels({"A", "B"}, true);
         list->Add(MakeRef<TTestSites>().release());
         return list;
       }},
      {"a member without the keyed filter",
       [] {
         TRef<TSummaryList> list = UserLevels({"A"}, true);
         auto level = MakeRef<TTestLevel>();
         level->AddFilter(MakeRef<TTestDayFilter>(10));
         list->Add(level.release());
         return list;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRef<TSummaryList> list = c.make();
    list->Prepare();
    EXPECT_FALSE(list->IsKeyed());
    for (int32_t i = 0; i < list->Count(); ++i) {
      // The cast gives null for the plain collection in the second case, which has no filters to
      // look at.
      if (auto* level = AdvCast<TTestLevel>(list->Member(i))) {
        EXPECT_GE(level->ActiveFilterCount(), 1);
      }
    }
    FeedHits(*list, kHits);
    list->Complete();
    // Shows that the user filter is still at work: with the day filter alone this member would
    // count 5 of the six hits.
    EXPECT_EQ(list->Member(0)->Hits(), 1u);  // user A, from day 10
  }
}

TEST(SummaryLists, MergeNeedsListsOfOneShape) {
  TRef<TSummaryList> two = UserLevels({"A", "B"}, false);
  TRef<TSummaryList> three = UserLevels({"A", "B", "C"}, false);
  two->Prepare();
  three->Prepare();
  FeedHits(*two, kHits);
  FeedHits(*three, kHits);
  const std::string before_two = PrintLevels(*two);
  const std::string before_three = PrintLevels(*three);
  try {
    two->Merge(*three);
    // Reached only if the merge raises nothing; it fails the test and leaves it at once.
    FAIL() << "merged lists of different length";
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Reason(), "Sorry can only Merge two identical summary lists.");
  }
  // The lengths must be checked before any member is merged, as a late refusal would leave the
  // first members already added up.
  EXPECT_EQ(PrintLevels(*two), before_two);
  EXPECT_EQ(PrintLevels(*three), before_three);

  TRef<TSummaryList> copy(AdvClone(two.get()));
  copy->Merge(*two);
  // The clone starts with B's 2 hits and the merge adds the same 2 again.
  EXPECT_EQ(copy->Member(1)->Hits(), 4u);
  EXPECT_EQ(copy->GetCountedHits(), 0u);  // levels here count no totals
}

TEST(SummaryLists, FindsMembersByNameOrByClass) {
  auto list = MakeRef<TSummariesList>();
  auto sites = MakeRef<TTestSites>();
  list->Add(MakeRef<TTotals>().release());
  list->Add(sites.get()->Link());
  // A null member is ignored and not stored, so the count stays at two.
  list->Add(nullptr);
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->GetByName("testsites"), sites.get());
  EXPECT_EQ(list->GetByName("Users"), nullptr);

  TRef<TSummaryList> levels = UserLevels({"C", "A", "B"}, false);
  // Unsorted, the members stay in the order they were added, so B is the third.
  EXPECT_EQ(levels->GetByName("b"), levels->Member(2));
  // From here the look-up works on a sorted list. It must find a name in the middle and give null
  // for "d", which lies past the last name.
  levels->SetSorted(true);
  EXPECT_EQ(levels->GetByName("b")->Name(), "B");
  EXPECT_EQ(levels->GetByName("d"), nullptr);
}
