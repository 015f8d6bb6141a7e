/*
 * Checks the decisions behind a summary table as plain functions, without a widget: sorting,
 * type-ahead, the offer of a chart, cell contents and which addresses may be opened. Row names and
 * bar ratios are handed in as callbacks, so the tests can supply fixed names and count the calls.
 */
#include "views/summaries/SummaryTableRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(SummaryTableRules, HeaderClicksSortNamesUpAndMeasuresDownThenFlip) {
  struct Case {
    TSummarySort before;
    int32_t clicked;
    TSummarySort after;
  };
  // Column -1 with direction 0 is an unsorted table; 1 is ascending and -1 descending. Columns 0
  // and 1 start ascending, 2 and 3 descending, and a click on the column already sorted flips it.
  const Case cases[] = {
      {{-1, 0}, 1, {1, 1}},   // name: ascending first
      {{2, -1}, 0, {0, 1}},   // rank: ascending first
      {{-1, 0}, 3, {3, -1}},  // a measure of an unsorted table: descending
      {{3, -1}, 3, {3, 1}},   // again: flipped
      {{3, 1}, 3, {3, -1}},
      {{1, 1}, 1, {1, -1}},
      {{1, -1}, 2, {2, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicked);
    const TSummarySort after = SortAfterClick(c.before, c.clicked);
    EXPECT_EQ(after.column, c.after.column);
    EXPECT_EQ(after.direction, c.after.direction);
  }
}

TEST(SummaryTableRules, TypeAheadSearchesFromTheStartRowAndWrapsOnce) {
  const std::vector<std::string> names{"alpha", "Beta", "gamma", "bravo", "delta"};
  const auto name_of = [&names](int32_t row) { return names[row]; };
  struct Case {
    int32_t start;
    const char* typed;
    int32_t row;
  };
  // Start 4 with "b" looks at delta, wraps to alpha and stops at Beta in row 1. The typed text
  // must be the beginning of the name, so "alphabet" does not find alpha.
  const Case cases[] = {
      {0, "b", 1},    // case ignored
      {2, "b", 3},    // from the start row on
      {4, "b", 1},    // wrapping past the last row
      {1, "be", 1},   // the start row itself counts
      {0, "z", -1},   // back at the start: none
      {0, "alphabet", -1},
      {5, "a", -1},   // no such start row
      {-1, "a", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + c.typed);
    EXPECT_EQ(TypeAheadRow(static_cast<int32_t>(names.size()), c.start, c.typed, name_of), c.row);
  }
}

TEST(SummaryTableRules, ChartNeedsRowsSeveralColumnsAndKeptItems) {
  // The first call meets all three conditions, and each call after it breaks just one.
  EXPECT_TRUE(ChartOffered(true, 4, 25));
  EXPECT_FALSE(ChartOffered(true, 1, 25));
  EXPECT_FALSE(ChartOffered(true, 4, 0));
  EXPECT_FALSE(ChartOffered(false, 4, 25));
}

TEST(SummaryTableRules, CellsEncodeLogDataAndBarsFollowTheSetting) {
  // Markup characters from the log are escaped so that they show as text inside the link's own
  // tags.
  EXPECT_EQ(FormatLinkCell("<script>&\"x\""), "<b><a>&lt;script&gt;&amp;\"x\"</a></b>");
  EXPECT_FALSE(UsesAlternateRowColour(0));
  EXPECT_TRUE(UsesAlternateRowColour(1));
  int asked = 0;
  // Counts its calls: of the three requests below only the first needs a ratio, and the other two
  // give -1 without asking.
  const auto ratio = [&asked] {
    ++asked;
    return 0.5;
  };
  EXPECT_EQ(EmbeddedBarRatio(true, 2, ratio), 0.5);
  EXPECT_EQ(EmbeddedBarRatio(false, 2, ratio), -1);
  EXPECT_EQ(EmbeddedBarRatio(true, -1, ratio), -1);
  EXPECT_EQ(asked, 1);
}

TEST(SummaryTableRules, OnlyWebAddressesAreBrowsed) {
  EXPECT_TRUE(IsBrowsableURL("http://www.example.com/"));
  EXPECT_TRUE(IsBrowsableURL("HTTPS://www.example.com/a?b"));
  EXPECT_FALSE(IsBrowsableURL("file:///etc/passwd"));
  EXPECT_FALSE(IsBrowsableURL("javascript:alert(1)"));
  EXPECT_FALSE(IsBrowsableURL("www.example.com"));
  EXPECT_FALSE(IsBrowsableURL("http://"));
  EXPECT_FALSE(IsBrowsableURL(""));
}

}  // namespace
