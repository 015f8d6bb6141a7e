// The filtered wizards' page flow without a display.

#include "views/filters/FilteredPageFlows.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using P = TFilteredPage;

// Only the presence of a letter counts, not its place, and "" chooses nothing. The braces fill
// TFilterKinds by position, so its members must stay in the order dates, times, custom filters.
TFilterKinds Kinds(const char* dta) {  // 'd' dates, 't' times, 'a' custom filters
  const std::string s = dta;
  return {s.find('d') != std::string::npos, s.find('t') != std::string::npos,
          s.find('a') != std::string::npos};
}

TEST(FilteredPageFlow, EachChoiceLeadsToItsPagesAndBackFromTheLastPage) {
  struct Case {
    const char* kinds;
    P after_selection;
    P after_dates;
    P after_times;
    P before_last;  // with an enabled criterion
  };
  // Each step goes to the next chosen kind in the order dates, times, filters, or to Output when
  // none is left: "da" runs from Periods straight to Filters. The functions also answer for pages
  // a flow never shows, as with "t", where the page after the dates is Times.
  const Case cases[] = {
      {"", P::Output, P::Output, P::Output, P::Selection},
      {"d", P::Periods, P::Output, P::Output, P::Periods},
      {"t", P::Times, P::Times, P::Output, P::Times},
      {"a", P::Filters, P::Filters, P::Filters, P::Criterion},
      {"dt", P::Periods, P::Times, P::Output, P::Times},
      {"da", P::Periods, P::Filters, P::Filters, P::Criterion},
      {"dta", P::Periods, P::Times, P::Filters, P::Criterion},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds);
    const TFilterKinds kinds = Kinds(c.kinds);
    EXPECT_EQ(PageAfterSelection(kinds), c.after_selection);
    EXPECT_EQ(PageAfterDates(kinds), c.after_dates);
    EXPECT_EQ(PageAfterTimes(kinds), c.after_times);
    EXPECT_EQ(PageBeforeLast(kinds, true), c.before_last);
  }
  // With no enabled criterion there is no Criterion page to return to, so going back from the last
  // page lands on Filters.
  EXPECT_EQ(PageBeforeLast(Kinds("dta"), false), P::Filters);
}

TEST(FilteredPageFlow, SelectDatesEnablesNextAndChecksInOrder) {
  struct Case {
    TDateBoxes boxes;
    TDateValidity valid;
    bool custom_visible;
    bool next_enabled;
    const char* message;
  };
  // Next and the message follow different rules. One usable ticked box is enough for Next, while
  // the message names a ticked box that still lacks its value: relative and weekdays with only the
  // relative part valid enable Next, yet ask for a weekday. The custom box needs no validity but
  // counts only while it is visible. With nothing ticked, Next is off and there is no message.
  const Case cases[] = {
      {{}, {}, true, false, ""},
      {{.custom = true}, {}, true, true, ""},
      {{.custom = true}, {}, false, false, ""},
      {{.absolute = true}, {.absolute = true}, true, true, ""},
      {{.absolute = true}, {}, true, false, kNeedDateRange},
      {{.relative = true}, {.relative = false}, true, false, kNeedRelative},
      {{.relative = true, .days_of_week = true}, {.relative = true}, true, true, kNeedWeekDay},
      {{.absolute = true, .relative = true}, {.relative = true}, true, true, kNeedDateRange},
      {{.days_of_week = true}, {.days_of_week = true}, false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(PeriodsNextEnabled(c.boxes, c.valid, c.custom_visible), c.next_enabled);
    EXPECT_EQ(PeriodsCheckMessage(c.boxes, c.valid), c.message);
  }
}

TEST(FilteredPageFlow, DateBoxesExcludeOneAnother) {
  using B = TDateBox;
  // A combination that clicks alone could not produce; ticking Custom still has to reduce it to
  // Custom alone.
  const TDateBoxes all{true, true, true, true};
  struct Case {
    TDateBoxes before;
    B box;
    bool ticked;
    TDateBoxes after;
  };
  // Custom excludes the other three, and absolute and relative exclude each other. Weekdays
  // combine with either range, so ticking them over relative and custom drops only custom.
  const Case cases[] = {
      {all, B::Custom, true, {.custom = true}},
      {{.absolute = true, .days_of_week = true},
       B::Relative,
       true,
       {.relative = true, .days_of_week = true}},
      {{.relative = true, .custom = true}, B::Absolute, true, {.absolute = true}},
      {{.relative = true, .custom = true},
       B::DaysOfWeek,
       true,
       {.relative = true, .days_of_week = true}},
      // Unticking takes only the box itself.
      {{.absolute = true, .relative = true}, B::Relative, false, {.absolute = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.box));
    EXPECT_EQ(ClickDateBox(c.before, c.box, c.ticked), c.after);
  }
}

TEST(FilteredPageFlow, TheCriteriaWalkVisitsOnlyEnabledOnes) {
  // Positions count from 0, and the search leaves out the position it is given: from 1 the next is
  // 3 and from 3 the previous is 1. The result is -1 when nothing is left in that direction, and
  // also for an empty list.
  const std::vector<bool> enabled = {false, true, false, true, true, false};
  EXPECT_EQ(FirstEnabled(enabled), 1);
  EXPECT_EQ(NextEnabled(enabled, 1), 3);
  EXPECT_EQ(NextEnabled(enabled, 4), -1);
  EXPECT_EQ(LastEnabled(enabled), 4);
  EXPECT_EQ(PreviousEnabled(enabled, 3), 1);
  EXPECT_EQ(PreviousEnabled(enabled, 1), -1);
  EXPECT_EQ(FirstEnabled({}), -1);
  EXPECT_EQ(LastEnabled({false, false}), -1);
}

TEST(FilteredPageFlow, FinishEnablesOnlyWhatIsTicked) {
  struct Case {
    const char* kinds;
    TDateBoxes boxes;
    TFilterEnables enables;
  };
  // The dates member follows the custom box, not the 'd' kind: the first row has dates chosen but
  // no custom box, and leaves it off. Times and criteria depend on their kinds alone.
  const Case cases[] = {
      {"dta",
       {.relative = true, .days_of_week = true},
       {.days_of_week = true, .relative = true, .times = true, .criteria = true}},
      // Unticked dates leave all four date members disabled, whatever the boxes.
      {"t", {true, true, true, true}, {.times = true}},
      {"d", {.absolute = true, .custom = true}, {.dates = true, .absolute = true}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds);
    EXPECT_EQ(EnablesAfterFinish(Kinds(c.kinds), c.boxes), c.enables);
  }
}

}  // namespace
