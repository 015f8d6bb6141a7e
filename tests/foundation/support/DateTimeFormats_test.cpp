/*
 * Checks both directions between date-times and text: patterns are written through a locale, and
 * text is read back in the order and with the separators of that locale. A date-time is a number
 * whose whole part counts days from 30 December 1899 and whose fraction is the time of day. Most
 * tests pass a locale made here, while some install it with a scope to check the calls that take
 * none. The reading tests share a fixture that fixes clock and zone, since a missing or two-digit
 * year is filled in from the current date.
 */
#include "foundation/support/DateTimeFormats.h"

#include <gtest/gtest.h>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/TimeZones.h"

namespace {

// Builds the date-time from calendar parts, so the tables need no raw day numbers. A bad time is
// reported with EXPECT_TRUE because the ASSERT macros cannot be used in a function that returns a
// value.
TDateTime FormatAt(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0) {
  TDateTime time = 0;
  EXPECT_TRUE(TimeTryEncode(hour, minute, second, millisecond, time));
  return DateCombine(DateEncode(year, month, day), time);
}

// The separators and texts differ from American ones, so a result that ignored the locale would
// show. Index 2 is March and index 0 is Sunday: months count from January and days from Sunday,
// both from 0.
TLocale FormatTestLocale() {
  TLocale locale;
  locale.date_separator = '.';
  locale.time_separator = ':';
  locale.decimal_separator = ',';
  locale.short_date_format = "dd/mm/yyyy";
  locale.long_date_format = "dddd, d. mmmm yyyy";
  locale.short_time_format = "hh:nn";
  locale.long_time_format = "hh:nn:ss";
  locale.time_am_string = "vorm.";
  locale.time_pm_string = "nachm.";
  locale.short_month_names[2] = "Mrz";
  locale.long_month_names[2] = "Maerz";
  locale.short_day_names[0] = "So";
  locale.long_day_names[0] = "Sonntag";
  return locale;
}

TEST(DateTimeFormats, WritesEveryPatternElement) {
  const TLocale locale = FormatTestLocale();
  // One-digit parts show the padding: the day is 4 or 04, the millisecond 8, 08 or 008.
  const TDateTime sunday = FormatAt(2007, 3, 4, 5, 6, 7, 8);        // Sunday 4 March 2007
  const TDateTime evening = FormatAt(2007, 11, 24, 17, 30, 9, 45);  // a Saturday
  // A '/' in a pattern stands for the locale's date separator, so "d/m/yy" gives 4.3.07. An empty
  // pattern acts as "c", which leaves out the time at midnight. For -1.25 the whole part goes back
  // one day to 29 December 1899, while the fraction still counts forward to 06:00. The value
  // 0.99999999999 lies less than half a millisecond before midnight, so it rounds up and the date
  // must move on to 31 December with it.
  struct Case {
    const char* pattern;
    TDateTime value;
    const char* text;
  } cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", sunday, "2007-03-04 05:06:07.008"},
      {"d/m/yy", sunday, "4.3.07"},
      {"y yyy YYYY", sunday, "07 2007 2007"},
      {"ddd dddd mmm mmmm", sunday, "So Sonntag Mrz Maerz"},
      {"DDDD MMMMM", sunday, "Sonntag Maerz"},
      {"ddddd|dddddd", sunday, "04.03.2007|Sonntag, 4. Maerz 2007"},
      {"h:m:s z zz", sunday, "5:6:7 8 08"},
      {"h:mm", evening, "17:30"},         // m after h: minutes
      {"hh 'x' mm", evening, "17 x 30"},  // still minutes
      {"mm/dd hh", evening, "11.24 17"},  // m before h: month
      {"t|tt", evening, "17:30|17:30:09"},
      {"c", evening, "24.11.2007 17:30:09"},
      {"c", FormatAt(2007, 11, 24), "24.11.2007"},
      {"", evening, "24.11.2007 17:30:09"},
      {"h:nn am/pm", evening, "5:30 pm"},
      {"h:nn AM/PM", sunday, "5:06 AM"},
      {"h:nn Am/Pm", evening, "5:30 Pm"},
      {"hh a/p", evening, "05 p"},
      {"hh:nn ampm", evening, "05:30 nachm."},
      {"hh ampm", FormatAt(2007, 1, 1, 0, 5), "12 vorm."},
      {"hh ampm", FormatAt(2007, 1, 1, 12, 5), "12 nachm."},
      {"h 'am/pm'", evening, "17 am/pm"},  // quoted: the 24-hour clock
      {"h h a/p", evening, "17 5 p"},      // the first h sees the second h first
      {"\"dd\" dd 'mm' \"it's\"", sunday, "dd 04 mm it's"},
      {"'unterminated dd", sunday, "unterminated dd"},
      {"Week: ww, a b", sunday, "Week: ww, a b"},
      {"yyyy-mm-dd hh:nn", -1.25, "1899-12-29 06:00"},
      {"yyyy-mm-dd hh:nn:ss.zzz", 0.99999999999, "1899-12-31 00:00:00.000"},
      {"dd.mm.yyyy", FormatAt(1, 1, 1), "01.01.0001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatDateTime(c.pattern, c.value, locale), c.text);
  }
}

TEST(DateTimeFormats, ExpandsLocaleFormatsOneLevelOnly) {
  TLocale locale = FormatTestLocale();
  // A format that refers to itself must not recurse: the inner "ddddd" writes nothing, which
  // leaves just the brackets.
  locale.short_date_format = "ddddd";  // would name itself for ever
  locale.long_time_format = "c";
  EXPECT_EQ(FormatDateTime("[ddddd]", FormatAt(2007, 3, 4), locale), "[]");
  EXPECT_EQ(FormatDateTime("[tt]", FormatAt(2007, 3, 4), locale), "[]");
  // One level is still expanded, as this format holds plain elements and no reference to another
  // format.
  locale.long_date_format = "yyyy dddd";
  EXPECT_EQ(FormatDateTime("dddddd", FormatAt(2007, 3, 4), locale), "2007 Sonntag");
}

TEST(DateTimeFormats, SeparatorsOutsideAsciiAreWrittenAndReadAsUtf8) {
  TLocale locale = FormatTestLocale();
  // A separator is one Windows-1252 byte, but the text is UTF-8: 0xB7 becomes U+00B7 and 0x95
  // becomes U+2022. The reader has to match those longer sequences to get the same value back.
  locale.date_separator = '\xB7';  // middle dot
  locale.time_separator = '\x95';  // bullet
  const TDateTime value = FormatAt(2007, 3, 4, 5, 6);
  const std::string text = FormatDateTime("dd/mm/yyyy hh:nn", value, locale);
  EXPECT_EQ(text, "04\u00B703\u00B72007 05\u202206");
  TDateTime read = 0;
  ASSERT_TRUE(TryStrToDateTime(text, read, locale));
  EXPECT_DOUBLE_EQ(read, value);
}

TEST(DateTimeFormats, FormatsThroughTheLocaleInForce) {
  // Without a locale argument the formatter takes the one in force, which the scope replaces until
  // the test ends.
  TLocaleScope scope(FormatTestLocale());
  EXPECT_EQ(FormatDateTime("dd/mm ampm", FormatAt(2007, 3, 4, 9)), "04.03 vorm.");
}

// Fixes "now" so that results do not depend on the day of the run. Day 45458 less the day number
// of 1970 leaves 19889 days; in seconds, with 43200 added for noon, that is multiplied by 1000 for
// the clock's milliseconds.
class DateTimeFormatsRead : public ::testing::Test {
 protected:
  // 15 June 2024 12:00 UTC: two-digit years fall within 1974 ... 2073.
  DateTimeFormatsRead()
      : clock_((int64_t{45458 - kUnixEpochDay} * 86400 + 43200) * 1000),
        zone_(0, "UTC"),
        clock_scope_(clock_),
        zone_scope_(zone_) {}

  // The clock and zone must stay declared before their scopes: members are built in this order and
  // destroyed in reverse, so the scopes let go before the objects they point to are gone.
  TFixedClock clock_;
  TFixedTimeZone zone_;
  TClockScope clock_scope_;
  TTimeZoneScope zone_scope_;
};

// The order of day, month and year follows short_date_format: "4.3" and "3/4" both mean 4 March,
// in the fixed clock's year 2024.
TEST_F(DateTimeFormatsRead, ReadsDatesAndTimesInTheLocalesOrder) {
  TLocale dmy = FormatTestLocale();
  TLocale mdy = FormatTestLocale();
  mdy.short_date_format = "M/d/yyyy";
  mdy.date_separator = '/';
  mdy.decimal_separator = '.';
  TLocale ymd = mdy;
  ymd.short_date_format = "yyyy-MM-dd";
  ymd.date_separator = '-';
  // Digits after the decimal separator are a count of milliseconds, not a fraction: "07.5" is 7
  // seconds and 5 milliseconds. A time alone falls on day 0, 30 December 1899. Trailing words are
  // accepted after a date with a time, but not after a time alone.
  struct Case {
    const TLocale* locale;
    const char* text;
    bool valid;
    TDateTime value;
  } cases[] = {
      {&dmy, "4.3.2007", true, FormatAt(2007, 3, 4)},
      {&dmy, " 4 . 3 . 2007 ", true, FormatAt(2007, 3, 4)},
      {&dmy, "4.3.07", true, FormatAt(2007, 3, 4)},
      {&dmy, "4.3.80", true, FormatAt(1980, 3, 4)},
      {&dmy, "4.3.73", true, FormatAt(2073, 3, 4)},
      {&dmy, "4.3.", false, 0},
      {&dmy, "4.3", true, FormatAt(2024, 3, 4)},
      {&dmy, "4.3.2007 5:06:07,008", true, FormatAt(2007, 3, 4, 5, 6, 7, 8)},
      {&dmy, "4.3.2007 5:06 PM", true, FormatAt(2007, 3, 4, 17, 6)},
      {&dmy, "4.3.2007 nachm. 5:06", true, FormatAt(2007, 3, 4, 17, 6)},
      {&dmy, "4.3.2007 12 AM", true, FormatAt(2007, 3, 4, 0)},
      {&dmy, "4.3.2007 10:00 and more", true, FormatAt(2007, 3, 4, 10)},
      {&dmy, "17:06", true, FormatAt(1899, 12, 30, 17, 6)},
      {&dmy, "5 pm", true, FormatAt(1899, 12, 30, 17)},
      {&dmy, "31.2.2007", false, 0},
      {&dmy, "4.3.2007 13 PM", false, 0},
      {&dmy, "4.3.2007 x", false, 0},
      {&dmy, "4.3.2007 24:00", false, 0},
      {&dmy, "17:06 x", false, 0},
      {&dmy, "12345.3.2007", false, 0},
      {&dmy, "", false, 0},
      {&mdy, "3/4/2007 5:06:07.5", true, FormatAt(2007, 3, 4, 5, 6, 7, 5)},
      {&mdy, "3/4", true, FormatAt(2024, 3, 4)},
      {&ymd, "2007-03-04", true, FormatAt(2007, 3, 4)},
      {&ymd, "07-3-4", true, FormatAt(2007, 3, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime value = 0;
    EXPECT_EQ(TryStrToDateTime(c.text, value, *c.locale), c.valid);
    // The value is compared just for valid text; nothing is expected of it after a failed read.
    if (c.valid) {
      EXPECT_DOUBLE_EQ(value, c.value);
    }
  }
}

TEST_F(DateTimeFormatsRead, ReadsTimesOnDatesBefore1899ForwardFromMidnight) {
  TLocale locale = FormatTestLocale();
  TDateTime value = 0;
  ASSERT_TRUE(TryStrToDateTime("29.12.1899 06:00", value, locale));
  // 29 December 1899 is day -1, and 06:00 is a quarter day added to the size of the number: -1.25,
  // where plain addition would give -0.75.
  EXPECT_DOUBLE_EQ(value, -1.25);
}

TEST_F(DateTimeFormatsRead, StringToDateTimeRaisesTheConversionError) {
  TLocaleScope scope(FormatTestLocale());
  EXPECT_DOUBLE_EQ(StringToDateTime("4.3.2007 10:00"), FormatAt(2007, 3, 4, 10));
  // Caught by hand because the message is checked too: it must quote the text that could not be
  // read.
  try {
    StringToDateTime("yesterday");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_NE(std::string(e.what()).find("'yesterday'"), std::string::npos);
  }
}

}  // namespace
