/*
 * Builds the two overview tables, overall totals and most active items, from small collections and
 * compares them as printed text. PrintOverview carries most tests: it builds the view from the
 * collection, sets up its columns and prints it. The other tests add rows by hand to reach the
 * rules for refused rows, ties and shown values. Metrics must be set before rows are added, since
 * they decide which ones are taken.
 */
#include "model/summaries/Overviews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/summaries/TotalViews.h"
#include "tests/model/summaries/SummaryViewsTesting.h"

namespace {

// Build is not called through TObjectView, so the view's real type is found by cast. A view of
// neither type is printed as it stands.
std::string PrintOverview(TObjectView& view, TSummaries& collection) {
  if (auto* overalls = AdvCast<TOveralls>(&view)) overalls->Build(collection);
  if (auto* primaries = AdvCast<TPrimaries>(&view)) primaries->Build(collection);
  view.SetupColumns();
  return PrintTable(view);
}

}  // namespace

TEST(Overviews, OverallsOfTotalsAreSortedByCaption) {
  auto metrics = MakeRef<TMetrics>();
  metrics->SizeUnit = 0;
  metrics->TimeUnit = 0;
  // After the name come hits, incoming, outgoing and time: 1200 + 3 gives 1,203 hits, and 100 + 20
  // gives 120 B outgoing.
  auto users = MakeSites({{"ann", 1200, 5000, 100, 40}, {"bob", 3, 0, 20, 0}});
  users->SetQualifier("Users");
  auto overalls = MakeRef<TOveralls>();
  overalls->SetMetrics(metrics.get());
  // The total switch is off: no "Total transferred" row.
  EXPECT_EQ(PrintOverview(*overalls, *users),
            "Type | Value\n"
            "Number of users | 2\n"
            "Total download time | 40 ms\n"
            "Total hits | 1,203\n"
            "Total incoming | 5,000 B\n"
            "Total outgoing | 120 B\n");
  EXPECT_EQ(overalls->Columns()->GetColumn(0)->Width(), "50%");
}

// A zero value adds no row. After that the first row with a caption wins, compared without case
// and across Add and AddText alike, so three attempts at "Total hits" leave one row.
TEST(Overviews, OverallRowsNeedAValueAndADistinctCaption) {
  auto overalls = MakeRef<TOveralls>();
  overalls->Add("Total hits", 4, 0);
  EXPECT_EQ(overalls->GetCount(), 0);
  overalls->Add("Total hits", 4, 5);
  overalls->Add("TOTAL HITS", 4, 6);
  overalls->AddText("total hits", "many");
  EXPECT_EQ(overalls->GetCount(), 1);
  overalls->AddText("Generated", "today");
  overalls->SetupColumns();
  // Rows go by caption, so First lands on "Generated" although it was added after "Total hits".
  overalls->First();
  EXPECT_EQ(overalls->GetText(1), "today");
}

// A single item is "Only active". Among several the top ones are named in alphabetical order, as
// "ann, cy" for "cy" and "ann" at 9 hits, and six tied items give just their number.
TEST(Overviews, PrimaryNamesTheMostActiveItems) {
  struct Case {
    const char* what;
    std::vector<TTestTotal> items;
    const char* printed;
  };
  const std::vector<Case> cases = {
      {"one item", {{"ann", 4, 0, 0, 0}}, "Type | Value\nOnly active user by hits | ann\n"},
      {"two tied",
       {{"cy", 9, 0, 0, 0}, {"bob", 1, 0, 0, 0}, {"ann", 9, 0, 0, 0}},
       "Type | Value\nMost active user by hits | ann, cy\n"},
      {"six tied",
       {{"a", 2, 0, 0, 0}, {"b", 2, 0, 0, 0}, {"c", 2, 0, 0, 0}, {"d", 2, 0, 0, 0},
        {"e", 2, 0, 0, 0}, {"f", 2, 0, 0, 0}, {"g", 1, 0, 0, 0}},
       "Type | Value\nMost active user by hits | 6 users were equal.\n"},
      {"empty", {}, "Type | Value\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto users = MakeSites(c.items);
    users->SetQualifier("Users");
    auto primaries = MakeRef<TPrimaries>();
    EXPECT_EQ(PrintOverview(*primaries, *users), c.printed);
  }
}

// Names and qualifiers holding "%d" or "%s" must come out as they are. If a noun were used as a
// pattern, formatting would look for arguments that nobody passed.
TEST(Overviews, NounsAreArgumentsNeverPatterns) {
  auto users = MakeSites({{"100%s", 4, 0, 0, 0}});
  users->SetQualifier("%d%s");
  auto primaries = MakeRef<TPrimaries>();
  // The singular drops the last "s".
  EXPECT_EQ(PrintOverview(*primaries, *users), "Type | Value\nOnly active %d% by hits | 100%s\n");
  auto overalls = MakeRef<TOveralls>();
  overalls->Build(*users);
  EXPECT_EQ(overalls->GetOverall(0)->Caption, "Number of %d%s");
}

TEST(Overviews, PrimaryShowsItsValueAndKeepsTiesByCompare) {
  auto metrics = MakeRef<TMetrics>();
  auto primaries = MakeRef<TPrimaries>();
  primaries->SetMetrics(metrics.get());
  // Switched off before Add, because Add itself drops a row whose metric is hidden.
  metrics->ShowIncoming = false;
  primaries->Add(CompareTotalIncoming, "Most active %s by incoming", 0, 0);
  EXPECT_EQ(primaries->GetCount(), 0);  // not shown
  primaries->Add(CompareTotalOutgoing, "Most active %s by outgoing", 1, 0);
  primaries->Add(CompareTotalHits, "Most active %s by hits", 4, 7);
  // By outgoing, y and z tie at 9 and are both named. By hits z leads alone, and the "(7)" printed
  // is the value given to Add, not z's 9 hits; a value of 0 prints nothing.
  auto sites = MakeSites({{"x", 1, 0, 5, 0}, {"y", 1, 0, 9, 0}, {"z", 9, 0, 9, 0}});
  sites->SetQualifier("sites");
  // Each row is built on its own, so that only the rows added by hand are in the table.
  for (int32_t i = 0; i < primaries->GetCount(); ++i) primaries->GetPrimary(i)->Build(*sites);
  primaries->SetupColumns();
  EXPECT_EQ(PrintTable(*primaries),
            "Type | Value\n"
            "Most active site by outgoing | y, z\n"
            "Most active site by hits | z (7)\n");
}
