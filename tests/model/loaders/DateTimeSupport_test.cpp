/*
 * Checks the conversions between text and date-times: layouts, month names, times of day, Unix and
 * TAI64N stamps, and zone offsets. The fixture pins locale, clock and zone; a test that needs
 * another locale lays its own scope over that one until it ends. Results are compared as text to
 * the millisecond or as fractions of a day, and failures by the message of the exception.
 */
#include "model/loaders/DateTimeSupport.h"

#include <gtest/gtest.h>

#include "foundation/support/Locales.h"
#include "tests/model/loaders/DatesTesting.h"

namespace {

using dates_testing::Stamp;

class DateTimeSupport : public dates_testing::TPinnedDates {};

// Fixes the exception type to EDateTime. A call that returns normally gives "(not raised)", which
// matches none of the expected messages.
template <class F>
std::string Refusal(F run) {
  return dates_testing::Refusal<EDateTime>(run);
}

// The numbers are zero-based ranks among day, month and year, with time parts not counted:
// "mm-yyyy dd" gives month 0, year 1, day 2. A trailing weekday is ignored.
TEST_F(DateTimeSupport, LayoutPositions) {
  struct Case {
    const char* layout;
    int day, month, year;
  } cases[] = {{"yyyy-MM-dd hh:nn:ss", 2, 1, 0}, {"D/M/Y", 0, 1, 2},   {"m/d/yy", 1, 0, 2},
               {"dd/MMM/yyyy:hh:nn:ss", 0, 1, 2}, {"Y.D.M", 1, 2, 0}, {"mm-yyyy dd", 2, 0, 1},
               {"dd/mm/yyyy (dddd)", 0, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const TDateLayout layout = GetDateLayout(c.layout);
    EXPECT_EQ(layout.day, c.day);
    EXPECT_EQ(layout.month, c.month);
    EXPECT_EQ(layout.year, c.year);
  }
  // Refused are layouts that lack one of the three parts, run two together or open with a weekday.
  for (const char* bad : {"hh:nn", "d/m", "", "dm/y", "ddd, dd mmm yyyy"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Refusal([&] { GetDateLayout(bad); }),
              "Unable to determine the meaning of the date format '" + std::string(bad) + "'");
  }
}

TEST_F(DateTimeSupport, Tokens) {
  TLocale german;
  german.short_month_names[2] = "Mär";
  german.long_month_names[2] = "März";
  german.short_month_names[9] = "Okt";
  german.long_month_names[9] = "Oktober";
  TLocaleScope scope(german);
  // Numbers wrap at 16 bits: 70000 - 65536 = 4464. English and locale month names both count, in
  // either case, but only when the whole word matches, so "Sept" gives 0. An unknown word is still
  // stepped over, while "[" leaves the position alone. Positions are bytes, so "mär" ends at 4.
  struct Case {
    const char* text;
    uint16_t value;
    std::size_t end;
  } cases[] = {{"2008-", 2008, 4}, {"70000", 4464, 5},  {"oct/", 10, 3},     {"OKT", 10, 3},
               {"mär 5", 3, 4},    {"März", 3, 5},      {"October", 10, 7},  {"oktober", 10, 7},
               {"Foo1", 0, 3},     {"[10", 0, 0},       {"", 0, 0},          {"Sept", 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::size_t at = 0;
    EXPECT_EQ(ReadDateToken(c.text, at), c.value);
    EXPECT_EQ(at, c.end);
  }
  EXPECT_EQ(MonthNameToNumber("jan"), 1);
  EXPECT_EQ(MonthNameToNumber("DEC"), 12);
  // Only the short English names are known here, whatever the locale; 13 means not found.
  EXPECT_EQ(MonthNameToNumber("Okt"), 13);
  EXPECT_EQ(MonthNameToNumber("January"), 13);
}

TEST_F(DateTimeSupport, DatesByLayout) {
  // The layout gives the order of the parts; separators in the text may differ from it. Two-digit
  // years up to 50 fall in the 2000s and 51 in the 1900s. Trailing text that is no time is
  // ignored, but a missing part, an unknown month or 29 February in a common year fails.
  struct Case {
    const char* text;
    const char* layout;
    const char* stamp;  // nullptr: does not convert
  } cases[] = {
      {"10/Oct/2000:13:55:36", "dd/MMM/yyyy:hh:nn:ss", "2000-10-10 13:55:36.000"},
      {"\t 2008-01-13 12:30:00", "yyyy-mm-dd", "2008-01-13 12:30:00.000"},
      {"01/02/50", "m/d/y", "2050-01-02 00:00:00.000"},
      {"01/02/51", "m/d/y", "1951-01-02 00:00:00.000"},
      {"13.1.2008 x", "d.m.y", "2008-01-13 00:00:00.000"},
      {"29\\02\\2008 7:05 pm", "d/m/y", "2008-02-29 19:05:00.000"},
      {"Oct 5 2000", "mmm d yyyy", "2000-10-05 00:00:00.000"},
      {"29/02/2007", "d/m/y", nullptr},
      {"13/01", "d/m/y", nullptr},
      {"", "d/m/y", nullptr},
      {"10/Foo/2000", "d/m/y", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime value = -1;
    const bool read = TryStrToDateTimeAs(c.text, c.layout, value);
    EXPECT_EQ(read, c.stamp != nullptr);
    if (c.stamp) {
      EXPECT_EQ(Stamp(value), c.stamp);
    }
  }
  EXPECT_EQ(Refusal([] { StrToDateTimeAs("13/01", "d/m/y"); }),
            "Unable to convert '13/01' as 'd/m/y'");
  EXPECT_THROW(StrToDateTimeAs("13/01/2008", "hh:nn"), EDateTime);
}

TEST_F(DateTimeSupport, OlderConversionTakesLocaleMonthNamesOnly) {
  TLocale german;
  german.short_month_names[9] = "Okt";
  TLocaleScope scope(german);
  TDateTime value = 0;
  EXPECT_TRUE(TryStrToDateTimeAs("10/Oct/2000", "d/m/y", value));
  // With "Okt" in the locale, the English "Oct" is refused here, though the newer conversion above
  // accepts it.
  EXPECT_FALSE(TryDateTextToDateTime("10/Oct/2000", "d/m/y", value));
  EXPECT_EQ(Stamp(DateTextToDateTime("10/Okt/2000", "d/m/y")), "2000-10-10 00:00:00.000");
  EXPECT_THROW(DateTextToDateTime("10/Oct/2000", "d/m/y"), EDateTime);
}

TEST_F(DateTimeSupport, TimesOfDay) {
  // Digits after the seconds are a count of milliseconds, cut to three: ".5" is 5 ms and ".1239"
  // is 123 ms. Seconds take two digits and may exceed 59, so "10:5:789" is 10:05 plus 78 s, or
  // 10:06:18. An empty hour or minute is zero, but without a separator the text is no time.
  struct Case {
    const char* text;
    const char* stamp;  // of 1899-12-30 plus the time; nullptr: not a time
  } cases[] = {
      {"12:30:45.5", "1899-12-30 12:30:45.005"},
      {"12:30:45.123456", "1899-12-30 12:30:45.123"},
      {"12:30:45.1239", "1899-12-30 12:30:45.123"},
      {" 1:05 PM", "1899-12-30 13:05:00.000"},
      {"12:10 am", "1899-12-30 00:10:00.000"},
      {"12:10 pm", "1899-12-30 12:10:00.000"},
      {"8.15", "1899-12-30 08:15:00.000"},
      {"10:5:789", "1899-12-30 10:06:18.000"},
      {"23:59:59 GMT", "1899-12-30 23:59:59.000"},
      {"7:", "1899-12-30 07:00:00.000"},
      {":30", "1899-12-30 00:30:00.000"},
      {"12", nullptr},
      {"", nullptr},
      {"noon", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime value = -1;
    const bool read = TryStrToTimeOfDay(c.text, value);
    EXPECT_EQ(read, c.stamp != nullptr);
    if (c.stamp) {
      EXPECT_EQ(Stamp(value), c.stamp);
    }
  }
  TDateTime value = 0;
  // Hours aren't limited to a day: 25:00 is accepted and gives more than 1.
  ASSERT_TRUE(TryStrToTimeOfDay("25:00", value));
  EXPECT_DOUBLE_EQ(value, 25.0 / 24);
  EXPECT_EQ(Refusal([] { StrToTimeOfDay("12"); }), "'12' is not a valid time");
}

TEST_F(DateTimeSupport, LocaleTimeSeparator) {
  TLocale locale;
  locale.time_separator = 'h';
  TLocaleScope scope(locale);
  TDateTime value = 0;
  ASSERT_TRUE(TryStrToTimeOfDay("10h30h15", value));
  EXPECT_DOUBLE_EQ(value, (10 * 3600 + 30 * 60 + 15) / 86400.0);
  EXPECT_TRUE(DateSeparators().Contains('h'));
  EXPECT_TRUE(TimeSeparators().Contains('h'));
  EXPECT_FALSE(TimeSeparators().Contains('/'));
}

TEST_F(DateTimeSupport, UnixTimes) {
  // Day 25569 is 1970-01-01 counted from 1899-12-30, and each 86400 s adds one day. A number far
  // out of range gives 0 instead of raising.
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"0", 25569},
               {" 86400.5 ", 25570 + 0.5 / 86400},
               {"1000000000", 25569 + 1e9 / 86400},
               {"-86400", 25568},
               {"300000000000", 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(UnixTimeToDateTime(c.text), c.value) << c.text;
  for (const char* bad : {"abc", "", "12a", "."}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Refusal([&] { UnixTimeToDateTime(bad); }),
              "Unable to convert unix date: " + std::string(bad));
  }
  TLocale comma;
  comma.decimal_separator = ',';
  TLocaleScope scope(comma);
  // The locale's decimal comma and the dot are both accepted; 43200 s is half a day.
  EXPECT_DOUBLE_EQ(UnixTimeToDateTime("43200,0"), 25569.5);
  EXPECT_DOUBLE_EQ(UnixTimeToDateTime("43200.0"), 25569.5);
}

TEST_F(DateTimeSupport, TAI64NLabelsAreUTC) {
  // 2^62 + 1,000,000,010 is 2001-09-09 01:46:40 UTC; 0x1DCD6500 ns is 0.5 s.
  EXPECT_EQ(Stamp(TAI64NToDateTime("@400000003b9aca0a1dcd6500 rest")), "2001-09-09 01:46:40.500");
  EXPECT_EQ(Stamp(TAI64NToDateTime("@400000003B9ACA0A")), "2001-09-09 01:46:40.000");
  // The @ is optional, and so are the nanoseconds. The label 2^62 comes out 10 s before 1970: the
  // same 10 s are taken off here as for the 2001 label.
  EXPECT_DOUBLE_EQ(TAI64NToDateTime("4000000000000000"), 25569 - 10.0 / 86400);
  EXPECT_THROW(TAI64NToDateTime("@4000000000"), EDateTime);
  EXPECT_THROW(TAI64NToDateTime(""), EDateTime);
}

TEST_F(DateTimeSupport, TimeZoneOffsets) {
  // The sign covers the minutes too: -05:30 is -5.5 hours, not -4.5.
  EXPECT_DOUBLE_EQ(StrToTimeZoneOffset("-05:30"), -5.5 / 24);
  EXPECT_DOUBLE_EQ(StrToTimeZoneOffset("GMT +01:00 note"), 1.0 / 24);
  EXPECT_DOUBLE_EQ(StrToTimeZoneOffset("GMT"), 0);
  // A sign followed by no time is a bad setting, not "no offset".
  EXPECT_THROW(StrToTimeZoneOffset("+"), EDateTime);
  EXPECT_THROW(StrToTimeZoneOffset("+1-03:00"), EDateTime);
  TLocale locale;
  locale.time_separator = '\xA0';
  TLocaleScope scope(locale);
  TTimeZoneInformation information;
  // The bias is the minutes to add to local time to reach UTC, so -90 means one and a half hours
  // ahead.
  information.bias = -90;
  std::string text;
  TimeZoneText(information, text);
  // The separator byte A0 is written as UTF-8. The literal is split because the hex escape would
  // otherwise swallow the digits of "30".
  EXPECT_EQ(text, "+01\xC2\xA0" "30");
  EXPECT_DOUBLE_EQ(StrToTimeZoneOffset(text), 1.5 / 24);
}

TEST_F(DateTimeSupport, DateParts) {
  // The added 0.75 of a day is 18:00. Weekday and month index count from zero, so Sunday and
  // January are both 0.
  const TDateTime value = EncodeDateChecked(2008, 1, 13) + 0.75;  // a Sunday
  EXPECT_EQ(DateTimeDayOfWeek(value), 0);
  EXPECT_EQ(DateTimeHour(value), 18);
  EXPECT_EQ(DateTimeWeekOfYear(value), 2);
  EXPECT_EQ(DateTimeMonthIndex(value), 0);
  EXPECT_EQ(DateTimeYear(value), 2008);
  // Whole days are turned into hours: 1.5 days and 61 s give 36:01:01.
  EXPECT_EQ(FormatHoursMinutesSeconds(1.5 + 61.0 / 86400), "36:01:01");
  // The fourth field is milliseconds: 3723 s and 4 ms.
  EXPECT_EQ(TimeTextToMilliseconds("1:02:03:4"), 3723004);
  EXPECT_EQ(Stamp(CurrentDate()), "2026-06-15 12:00:00.000");
  EXPECT_EQ(FormatDateTimeText("yyyy-mm-dd", value), "2008-01-13");
  EXPECT_EQ(Refusal([] { EncodeDateChecked(2007, 2, 29); }),
            "Arguments to encode date are not valid (2007/2/29)");
}

}  // namespace
