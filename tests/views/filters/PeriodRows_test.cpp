// The period lists without a display: groups of each view, their check
// states against a dates filter, and the choice buttons.

#include "views/filters/PeriodRows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/AdvDates.h"
#include "foundation/support/Locales.h"

namespace {

int32_t Day(int year, int month, int day) {
  return static_cast<int32_t>(DateEncode(year, month, day));
}

// Four stored days across the turn of January 2024, the 31st with issues.
TRef<TPeriods> FourDays() {
  auto periods = MakeRef<TPeriods>();
  periods->AddSize(Day(2024, 1, 30), 1000);
  periods->AddSize(Day(2024, 1, 31), 3000);
  periods->Force(Day(2024, 1, 31))->AddIssue();
  periods->AddSize(Day(2024, 2, 1), 500);
  periods->AddSize(Day(2024, 2, 2), 700);
  return periods;
}

std::string States(const TPeriodRows& rows, const TPeriodSelection& selection) {
  std::string states;
  for (int32_t row = 0; row < rows.RowCount(); ++row)
    states += "-FP"[static_cast<int>(selection.StateOf(rows.GroupAt(row)))];
  return states;
}

struct PeriodFixture {
  PeriodFixture() : periods(FourDays()) {
    rows.MergePeriods(*periods);
    selection.LoadKnown(rows.Periods());
  }
  void View(int32_t view) {
    rows.SetView(view);
    rows.Rebuild();
  }
  TRef<TPeriods> periods;
  TPeriodRows rows;
  TPeriodSelection selection;
};

TEST(PeriodRows, GroupsByViewWithSortedRowsAndFooters) {
  TLocaleScope locale{TLocale{}};
  PeriodFixture f;
  struct Case {
    int32_t view;
    std::string header;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {0,
       "Days",
       {"Tuesday, 1/30/2024", "Wednesday, 1/31/2024", "Thursday, 2/1/2024", "Friday, 2/2/2024"}},
      {2, "Months", {"January, 2024", "February, 2024"}},
      {4, "Years", {"Year 2024"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    f.View(c.view);
    EXPECT_EQ(f.rows.ViewName(), c.header);
    std::vector<std::string> names;
    for (int32_t row = 0; row < f.rows.RowCount(); ++row) names.push_back(f.rows.NameCell(row));
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(f.rows.NameFooter(), "Total: " + std::to_string(c.names.size()));
  }
  // By size, largest first: January (4000 bytes) before February (1200).
  f.View(2);
  f.rows.SetSort(1, -1);
  f.rows.Rebuild();
  EXPECT_EQ(f.rows.GroupAt(0).Size(), 4000);
  EXPECT_EQ(f.rows.GroupAt(1).Size(), 1200);
  EXPECT_TRUE(f.rows.HasIssues());
  EXPECT_EQ(f.rows.SizeHeader(nullptr), "Size (MB)");
  // An unknown view is days.
  f.rows.SetView(9);
  EXPECT_EQ(f.rows.View(), 0);
}

TEST(PeriodSelection, GroupStatesFollowTheChosenDaysInEveryView) {
  PeriodFixture f;
  f.View(0);
  f.selection.Toggle(f.rows.GroupAt(1));  // 31 January
  f.selection.Toggle(f.rows.GroupAt(2));  // 1 February
  EXPECT_EQ(States(f.rows, f.selection), "-FF-");
  // Months: neither month is chosen whole, both have some days.
  f.View(2);
  EXPECT_EQ(States(f.rows, f.selection), "PP");
  EXPECT_EQ(f.selection.Filter().GetDayCount(), 2);
  // Toggling a partial month chooses all of it; toggling it again empties it.
  f.selection.Toggle(f.rows.GroupAt(1));
  EXPECT_EQ(States(f.rows, f.selection), "PF");
  EXPECT_EQ(f.selection.Filter().GetDayCount(), 1 + 29);
  f.selection.Toggle(f.rows.GroupAt(1));
  EXPECT_EQ(States(f.rows, f.selection), "P-");
  // Back to days: the view change kept the days.
  f.View(0);
  EXPECT_EQ(States(f.rows, f.selection), "-F--");
}

TEST(PeriodSelection, AllIssuesClearAndInvert) {
  PeriodFixture f;
  f.View(0);
  // Invert with nothing chosen chooses every known day.
  f.selection.Invert();
  EXPECT_EQ(States(f.rows, f.selection), "FFFF");
  EXPECT_EQ(f.selection.Filter().GetDayCount(), 4);
  // Issues: exactly the groups with issues.
  f.selection.SelectIssues(f.rows.Groups());
  EXPECT_EQ(States(f.rows, f.selection), "-F--");
  // Invert: the known days less the chosen ones.
  f.selection.Invert();
  EXPECT_EQ(States(f.rows, f.selection), "F-FF");
  f.selection.Clear();
  EXPECT_FALSE(f.selection.HasSelection());
  // All in months chooses whole months, beyond the known days.
  f.View(2);
  f.selection.SelectAll(f.rows.Groups());
  EXPECT_EQ(States(f.rows, f.selection), "FF");
  EXPECT_EQ(f.selection.Filter().GetDayCount(), 31 + 29);
}

TEST(PeriodSelection, LoadingKeepsOnlyKnownChosenDays) {
  PeriodFixture f;
  f.selection.Filter().AddRange(Day(2024, 1, 1), Day(2024, 1, 31));
  f.selection.LoadKnown(*f.periods);
  EXPECT_EQ(f.selection.Filter().GetDayCount(), 2);
  EXPECT_TRUE(f.selection.Filter().ContainsDay(Day(2024, 1, 30)));
  EXPECT_FALSE(f.selection.Filter().ContainsDay(Day(2024, 1, 29)));
  TLocaleScope locale{TLocale{}};
  EXPECT_EQ(f.selection.GetDescription(), "2 days (1/30/2024 - 1/31/2024)");
}

TEST(PeriodSelection, DaysAddedByDateAreKnownChosenAndRemovedTogether) {
  PeriodFixture f;
  f.View(0);
  // A range over a stored day keeps that day's size; new days get size 1.
  f.selection.AddDays(f.rows.Periods(), Day(2024, 2, 2), Day(2024, 2, 4));
  f.selection.AddDays(f.rows.Periods(), Day(2024, 3, 1), Day(2024, 2, 1));  // reversed: nothing
  f.selection.AddDays(f.rows.Periods(), Day(2024, 3, 1), Day(2024, 3, 1));
  f.rows.Rebuild();
  EXPECT_EQ(f.rows.Periods().Count(), 7);
  EXPECT_EQ(f.rows.Periods().Force(Day(2024, 2, 2))->Size(), 700);
  EXPECT_EQ(f.rows.Periods().Force(Day(2024, 2, 3))->Size(), 1);
  EXPECT_EQ(States(f.rows, f.selection), "---FFFF");
  EXPECT_EQ(f.selection.Filter().GetDayCount(), 4);
  // Invert now reaches the added days too: they are known.
  f.selection.Invert();
  f.selection.Invert();
  EXPECT_EQ(f.selection.Filter().GetDayCount(), 4);
  // Removing forgets every chosen day, stored or added, not only one.
  f.selection.RemoveChosenDays(f.rows.Periods());
  f.rows.Rebuild();
  EXPECT_EQ(f.rows.Periods().Count(), 3);
  EXPECT_FALSE(f.selection.HasSelection());
  EXPECT_FALSE(f.selection.Known().Contains(Day(2024, 2, 2)));
  EXPECT_TRUE(f.selection.Known().Contains(Day(2024, 2, 1)));
}

}  // namespace
