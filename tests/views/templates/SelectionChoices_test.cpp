/*
 * Checks how selection settings travel between stored values and the texts and options that the
 * controls show. Thresholds are formatted and parsed in the unit of their column, with the rates
 * taken from the metrics. The save functions turn a choice into a style, column, direction and
 * value on a selection or a report parameter, and the load functions turn these back into a
 * choice. The wizard's variant differs from the plain one in how it treats wildcard masks and the
 * threshold, and the tests pin down both.
 */
#include "views/templates/SelectionChoices.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "foundation/support/Locales.h"
#include "model/selection/Metrics.h"
#include "model/summaries/Selections.h"
#include "reports/tasks/ReportTasks.h"
#include "views/templates/ThresholdValues.h"

namespace {

// Sizes in megabytes, times as h:m:s, a megabyte costs 1 and an hour 15.
class SelectionChoicesTest : public ::testing::Test {
 protected:
  // The expected texts rely on the default locale's thousands comma, decimal point and dollar
  // sign, so it is set for the whole test.
  TLocaleScope locale_{TLocale{}};
  TRef<TMetrics> metrics_ = MakeRef<TMetrics>();
};

TEST_F(SelectionChoicesTest, ThresholdsShowAndReadInTheirColumnsUnit) {
  const struct {
    int32_t column;
    double value;  // stored: a count, bytes or milliseconds
    const char* text;
  } cases[] = {
      {2, 1234567, "1,234,567"},   {3, 1572864, "1.50"},     {4, 0, "0.00"},
      {5, 1073741824, "1,024.00"}, {6, 3723000, "01:02:03"}, {7, 90000000, "25:00:00"},
      {8, 2097152, "$2.00"},       {9, 7200000, "$30.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(FormatThreshold(c.column, c.value, *metrics_), c.text);
    // Starts at a value that no case expects, so a parse that returns true without writing its
    // result is caught.
    double read = -1;
    EXPECT_TRUE(ParseThreshold(c.column, c.text, *metrics_, read));
    EXPECT_EQ(read, c.value);
  }
  // A column without a unit makes the parse fail and leaves the output as it was, which the 7
  // proves. Unreadable text in a valid column is different: it succeeds and writes 0.
  double kept = 7;
  EXPECT_FALSE(ParseThreshold(1, "12", *metrics_, kept)) << "the name column has no unit";
  EXPECT_FALSE(ParseThreshold(-1, "12", *metrics_, kept));
  EXPECT_EQ(kept, 7);
  EXPECT_TRUE(ParseThreshold(6, "soon", *metrics_, kept));
  EXPECT_EQ(kept, 0) << "a clock text that is none reads as nothing, not as an error";
  // Two megabytes at 0.5 cost $1.00, and reading divides by the same rate to get back to 2097152
  // bytes.
  metrics_->CostSize().Multiplier = 0.5;
  EXPECT_EQ(FormatThreshold(8, 2097152, *metrics_), "$1.00") << "costs go through the rate";
  EXPECT_TRUE(ParseThreshold(8, "$1.00", *metrics_, kept));
  EXPECT_EQ(kept, 2097152);
}

TEST_F(SelectionChoicesTest, KeptItemsAndChoosableColumns) {
  // A text without a number falls back to 25, and thousands separators are accepted.
  EXPECT_EQ(ParseKeptItems("abc"), 25);
  EXPECT_EQ(ParseKeptItems("1,500"), 1500);
  EXPECT_EQ(ParseKeptItems("12"), 12);
  EXPECT_FALSE(ChoosableColumnCaption(""));
  EXPECT_FALSE(ChoosableColumnCaption("% of Hits"));
  EXPECT_TRUE(ChoosableColumnCaption("Size (MB)"));
  // Entries 1 and 2 can be chosen. A wanted 2 is taken as it is, the refused wishes below all end
  // on 1, and a list with nothing enabled gives -1.
  const std::vector<bool> enabled{false, true, true, false};
  EXPECT_EQ(ChosenColumnEntry(enabled, 2, 1), 2);
  EXPECT_EQ(ChosenColumnEntry(enabled, 3, 1), 1) << "a disabled entry is never chosen";
  EXPECT_EQ(ChosenColumnEntry(enabled, -1, 9), 1) << "the previous place, at most the last";
  EXPECT_EQ(ChosenColumnEntry(enabled, 0, -1), 1);
  EXPECT_EQ(ChosenColumnEntry({false}, 0, 0), -1);
}

TEST_F(SelectionChoicesTest, SelectionSavesStyleColumnDirectionAndValue) {
  const struct {
    TSelectionOption option;
    bool wildcards;
    bool top;
    TSelectionStyle style;
    int32_t column;
    int32_t direction;
    double value;
  } cases[] = {
      {TSelectionOption::All, false, false, TSelectionStyle::All, -1, 1, 99},
      {TSelectionOption::Keep, false, true, TSelectionStyle::TopOrBottom, 3, -1, 2097152},
      {TSelectionOption::Names, false, false, TSelectionStyle::Selected, -1, 1, 99},
      {TSelectionOption::Names, true, true, TSelectionStyle::Matched, -1, -1, 99},
      {TSelectionOption::Having, false, false, TSelectionStyle::Filtered, 5, 1, 2097152},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    TRef<TSelection> selection = MakeRef<TSelection>();
    // 99 marks a value that saving must not touch: it stays for the styles that have no column,
    // and is overwritten for Keep and Having.
    selection->SetValue(99);
    TSelectionChoice choice;
    choice.option = c.option;
    choice.wildcards = c.wildcards;
    choice.top = c.top;
    choice.keep = "abc";
    choice.keep_column = 3;
    choice.having_column = 5;
    // Read in the unit of the column that the style uses. Columns 3 and 5 are both sizes, so
    // "2.00" becomes 2 x 1048576 = 2097152 in either case.
    choice.having = "2.00";
    choice.names = {"alpha", "b*"};
    SaveSelectionChoice(choice, *selection, *metrics_);
    EXPECT_EQ(selection->Style(), c.style);
    EXPECT_EQ(selection->Column(), c.column);
    EXPECT_EQ(selection->Direction(), c.direction);
    EXPECT_EQ(selection->Value(), c.value);
    // The fallback of 25 for "abc" is stored for every style, not just for Keep; the direction
    // likewise follows `top` whatever the style is.
    EXPECT_EQ(selection->Keep(), 25);
    // Names are written to both lists, so changing between plain names and wildcards later does
    // not lose them.
    EXPECT_EQ(selection->Names().GetAsText(), "alpha, b*");
    EXPECT_EQ(selection->Filters().GetAsText(), "alpha, b*");

    // Loaded again, the controls show what was saved.
    const TSelectionChoice loaded = LoadSelectionChoice(*selection, *metrics_);
    EXPECT_EQ(loaded.option, c.option);
    EXPECT_EQ(loaded.wildcards, c.wildcards);
    EXPECT_EQ(loaded.top, c.top);
    // The keep text is not compared, because "abc" was replaced by a number on saving.
    EXPECT_EQ(loaded.names, choice.names);
  }
}

TEST_F(SelectionChoicesTest, ParamKeepsItsMasksWhileTheNamesStayChosen) {
  TRef<TReportParam> param = MakeRef<TReportParam>();
  param->Selection().SetStyle(TSelectionStyle::Matched);
  param->Selection().Filters().Add("*.example");
  param->Direction = 1;
  param->RankBy = 4;
  TParamChoice choice;
  // Fills the caller's choice instead of returning one, and the same choice has to be passed on to
  // the save: it carries what was loaded, including that the names are masks.
  LoadParamChoice(*param, *metrics_, choice);
  EXPECT_EQ(choice.option, TSelectionOption::Names);
  EXPECT_TRUE(choice.ascending);
  EXPECT_EQ(choice.keep_column, 1);
  EXPECT_EQ(choice.having_column, 2);
  // Only the sort order changes, so the style must come back as Matched and the mask list must
  // stay as it was.
  choice.ascending = false;
  SaveParamChoice(choice, *param, *metrics_);
  EXPECT_EQ(param->Selection().Style(), TSelectionStyle::Matched)
      << "Back and Next through the wizard keep the masks";
  EXPECT_EQ(param->Direction, -1);
  EXPECT_EQ(param->RankBy, 4);
  EXPECT_EQ(param->Selection().Filters().GetAsText(), "*.example");

  const struct {
    TSelectionOption option;
    bool top;
    TSelectionStyle style;
    int32_t column;
    int32_t direction;
    double value;
  } cases[] = {
      {TSelectionOption::All, true, TSelectionStyle::All, 2, -1, 5},
      {TSelectionOption::Keep, true, TSelectionStyle::TopOrBottom, 6, -1, 5},
      {TSelectionOption::Keep, false, TSelectionStyle::TopOrBottom, 6, 1, 5},
      {TSelectionOption::Having, false, TSelectionStyle::Filtered, 3, -1, 3145728},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    // Set anew in each round because the Having case overwrites it. Unlike SaveSelectionChoice,
    // the parameter's save leaves the value alone for Keep and converts it for Having only: "3.00"
    // in column 3 is 3 x 1048576 = 3145728.
    param->Selection().SetValue(5);
    TParamChoice other = choice;
    other.option = c.option;
    other.top = c.top;
    other.keep_column = 6;
    other.having_column = 3;
    other.having = "3.00";
    other.keep = "7";
    SaveParamChoice(other, *param, *metrics_);
    EXPECT_EQ(param->Selection().Style(), c.style);
    EXPECT_EQ(param->Selection().Column(), c.column);
    // A false `top` turns the direction to 1 for Keep, but Having stays at -1.
    EXPECT_EQ(param->Selection().Direction(), c.direction);
    EXPECT_EQ(param->Selection().Value(), c.value);
    EXPECT_EQ(param->Selection().Keep(), 7);
  }
  // Loaded without masks, the names option saves plain names.
  param->Selection().SetStyle(TSelectionStyle::Selected);
  LoadParamChoice(*param, *metrics_, choice);
  choice.option = TSelectionOption::Names;
  SaveParamChoice(choice, *param, *metrics_);
  EXPECT_EQ(param->Selection().Style(), TSelectionStyle::Selected);
}

TEST_F(SelectionChoicesTest, CaptionsTakeThePluralNoun) {
  // "entry" is chosen because its plural is not formed by a plain s; "item" below covers the
  // regular case.
  const TSelectionCaptions captions = SelectionCaptions("entry");
  EXPECT_EQ(captions.all, "Include all entries.");
  EXPECT_EQ(captions.wildcards, "Use wildcard matching in the entries.  eg. *, ? and []");
  EXPECT_EQ(ParamCaptions("item").names, "Include the specified items...");
}

}  // namespace
