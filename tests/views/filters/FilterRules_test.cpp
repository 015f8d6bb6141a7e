// The rules of the date and time frames without a display: the day boxes,
// the relative count, the clock's ranges in milliseconds, and the range the
// times dialog hands back.

#include <string>

#include <gtest/gtest.h>

#include "controls/TwinClockRanges.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/Locales.h"
#include "views/filters/DateFrameRules.h"
#include "views/filters/TimeRangeRules.h"

namespace {

// Reads exactly seven characters without checking the length, so a shorter string would be read
// past its end. Index 0 is Sunday: "x.....x" sets elements 0 and 6, Sunday and Saturday.
TDayFlags Flags(const char* sunday_first) {
  TDayFlags days{};
  for (int i = 0; i < 7; ++i) days[i] = sunday_first[i] == 'x';
  return days;
}

TEST(DayBoxes, GroupBoxesAndDescriptionFollowTheDays) {
  struct Case {
    const char* days;  // Sunday first
    bool weekdays;
    bool weekend;
    std::string description;
  };
  // The strings start on Sunday but the descriptions start on Monday, so "x.....x" reads
  // "Saturday, Sunday". A group box needs its whole group: ".xxxx.." lacks Friday and leaves the
  // weekdays box clear.
  const Case cases[] = {
      {".......", false, false, ""},
      {".xxxxx.", true, false, "Monday, Tuesday, Wednesday, Thursday, Friday"},
      {"x.....x", false, true, "Saturday, Sunday"},
      {".xxxx..", false, false, "Monday, Tuesday, Wednesday, Thursday"},
      {"x.....", false, false, "Sunday"},
      {"xxxxxxx", true, true, "Monday, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    const TDayFlags days = Flags(c.days);
    EXPECT_EQ(AllWeekdays(days), c.weekdays);
    EXPECT_EQ(WholeWeekend(days), c.weekend);
    EXPECT_EQ(DayFlagsDescription(days), c.description);
    // The expected description doubles as the answer here: it is empty only in the row without
    // days.
    EXPECT_EQ(AnyDay(days), !c.description.empty());
  }
  // Each setter may touch only its own group. Starting from Sunday and Tuesday, ticking the
  // weekdays keeps Sunday; unticking them also takes Tuesday, which was set beforehand; ticking
  // the weekend then adds Saturday.
  TDayFlags days = Flags("x.x....");
  SetWeekdays(days, true);
  EXPECT_EQ(days, Flags("xxxxxx."));
  SetWeekdays(days, false);
  SetWeekend(days, true);
  EXPECT_EQ(days, Flags("x.....x"));
}

TEST(DatePickers, ShowTheLocalesShortDateFormat) {
  struct Case {
    const char* format;
    char separator;
    const char* pattern;
  };
  // A '/' stands for the locale's separator, so "dd/mm/yyyy" with '.' gives quoted dots, while a
  // literal '-' stays even when the separator is '/'. Month letters come out in upper case
  // whatever their case was, a lone y becomes yy, and quoted text joins the literal next to it:
  // the space and 'h' of "d 'h'" become one ' h'.
  const Case cases[] = {
      {"M/d/yyyy", '/', "M'/'d'/'yyyy"},     {"dd/mm/yyyy", '.', "dd'.'MM'.'yyyy"},
      {"yyyy-MM-dd", '/', "yyyy'-'MM'-'dd"}, {"d mmm yy", '/', "d' 'MMM' 'yy"},
      {"dd'de 'mmmm", '/', "dd'de 'MMMM"},   {"d 'h'", '/', "d' h'"},
      {"d/m/y", '/', "d'/'M'/'yy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    TLocale locale;
    locale.short_date_format = c.format;
    locale.date_separator = c.separator;
    EXPECT_EQ(DatePickerPattern(locale), c.pattern);
  }
}

TEST(RelativeCount, ReadsTheLocalesGroupingAndNeedsACountOrTheCurrentPeriod) {
  TLocale german;
  german.thousand_separator = '.';
  german.decimal_separator = ',';
  // ReadRelativeCount takes no locale argument, so the scope has to be open before the cases run.
  // With '.' as the grouping sign, "1.000" reads as 1000 and not as 1.
  TLocaleScope scope(german);
  struct Case {
    const char* text;
    bool include_current;
    int32_t count;  // as SaveControls stores it
    bool valid;
  };
  // A stored 0 does not tell whether the choice is valid. A typed "0" is accepted once the current
  // period is included, but "" and "abc" also store 0 and stay invalid even then.
  const Case cases[] = {
      {"3", false, 3, true},    {"0", false, 0, false},       {"0", true, 0, true},
      {"", true, 0, false},     {"1.000", false, 1000, true}, {"abc", true, 0, false},
      {"12x", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadRelativeCount(c.text, 0), c.count);
    EXPECT_EQ(RelativeChoiceValid(c.text, c.include_current), c.valid);
  }
  // The number is the index of the period unit: 0 day, 1 week, 2 month, 3 quarter, 4 year. The
  // same index goes to RelativeChoiceDescription below.
  EXPECT_EQ(IncludeCurrentCaption(0), "Include current day.");
  EXPECT_EQ(IncludeCurrentCaption(1), "Include current week.");
  EXPECT_EQ(IncludeCurrentCaption(3), "Include current quarter.");
  EXPECT_EQ(RelativeChoiceDescription("3", 2, true), "last 3 months up to now");
  EXPECT_EQ(RelativeChoiceDescription("10", 4, false), "last 10 years");
  for (char32_t key : {U'0', U'9', U'\b'}) EXPECT_TRUE(RelativeCountKeyAllowed(key));
  // The '.' key is refused although the reader above takes "1.000" as a grouped number. U+0663 is
  // a decimal digit outside ASCII, so a check for Unicode digits in general would wrongly let it
  // through.
  for (char32_t key : {U'a', U'-', U'.', U' ', U'\u0663'})
    EXPECT_FALSE(RelativeCountKeyAllowed(key));
}

TEST(TimeRanges, ClockFractionsBecomeRoundedMillisecondsAndRows) {
  struct Case {
    double fraction;
    int64_t milliseconds;
  };
  // The fraction is multiplied by the 86400000 milliseconds of a day: 1/96 gives 900000, a quarter
  // of an hour. The extra 1e-10 in the last row is worth 0.00864 ms and has to disappear in the
  // rounding.
  const Case cases[] = {
      {0.0, 0}, {0.375, 32400000}, {1.0 / 96, 900000}, {1.0, 86400000}, {0.5 + 1e-10, 43200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fraction);
    EXPECT_EQ(FractionToMilliseconds(c.fraction, kMillisecondsPerDay), c.milliseconds);
  }
  TClockRanges clock;
  clock.AddRange(0.375, 0.5);
  clock.AddRange(0.75, 1.0);
  TAdvLargeSet set;
  set.AddRange(1, 2);  // replaced, not merged
  ClockRangesToSet(clock, set);
  // Stops the test on a wrong count, because the lines below read ranges 0 and 1 by index. A merge
  // with the earlier 1 to 2 range would give three.
  ASSERT_EQ(set.Count(), 2);
  EXPECT_EQ(set.GetRange(0).Start, 32400000);
  EXPECT_EQ(set.GetRange(0).Finish, 43200000);
  EXPECT_EQ(set.GetRange(1).Finish, 86400000);
  const auto back = SetToClockRanges(set);
  ASSERT_EQ(back.size(), 2u);
  // The way back divides by the length of the day: 64800000 / 86400000 = 0.75.
  EXPECT_DOUBLE_EQ(back[1].start, 0.75);
  // The row's text depends on the current locale, so a default one is put in place first. 63000000
  // ms are 17.5 hours, hence "17:30".
  TLocaleScope scope{TLocale{}};
  EXPECT_EQ(TimeRangeRow(32400000, 63000000), "09:00 - 17:30");
}

TEST(TimeRanges, TheClockUsesTwelveHoursOnlyForALowerCaseA) {
  struct Case {
    const char* short_time;
    TClockFmt format;
  };
  // The hour letters do not decide: "h:nn am/pm" and "h:nn AMPM" share the same h and differ only
  // in the case of the marker.
  const Case cases[] = {{"h:nn a/p", TClockFmt::cfampm},
                        {"h:nn am/pm", TClockFmt::cfampm},
                        {"h:nn AMPM", TClockFmt::cf24},
                        {"HH:nn", TClockFmt::cf24},
                        {"h:nn A/P", TClockFmt::cf24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.short_time);
    TLocale locale;
    locale.short_time_format = c.short_time;
    EXPECT_EQ(ClockFormatOf(locale), c.format);
  }
}

TEST(TimeRanges, TheDialogsRangeEndsAtMidnightAndRefusesAReversedOne) {
  struct Case {
    double from;
    double to;
    bool accepted;
    int64_t start;
    int64_t finish;
  };
  // An end of 0.0 is turned into the full day before the two ends are compared; otherwise 18:00 to
  // 00:00 would count as reversed. Equal ends are accepted as they are, so 0.5 to 0.5 stays an
  // empty range at noon, and only a finish below the start is refused.
  const Case cases[] = {
      {0.375, 0.75, true, 32400000, 64800000},
      {0.75, 0.0, true, 64800000, 86400000},  // "18:00 to 00:00" runs to midnight
      {0.0, 0.0, true, 0, 86400000},          // the whole day
      {0.75, 0.375, false, 64800000, 32400000},
      {0.5, 0.5, true, 43200000, 43200000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " - " << c.to);
    // No row expects -1, so the checks below also prove that both outputs are written when the
    // range is refused: 0.75 to 0.375 still hands back 64800000 and 32400000.
    int64_t start = -1;
    int64_t finish = -1;
    EXPECT_EQ(DialogRange(c.from, c.to, kMillisecondsPerDay, start, finish), c.accepted);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(finish, c.finish);
  }
}

}  // namespace
