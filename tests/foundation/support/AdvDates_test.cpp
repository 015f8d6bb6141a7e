#include "foundation/support/AdvDates.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/Locales.h"
#include "foundation/support/TimeZones.h"
#include "tests/foundation/support/SwitchingTimeZone.h"

namespace {

// A local date-time from its parts (the time counts forward from midnight,
// also before 1899-12-30).
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             int millisecond = 0) {
  TDateTime time = 0;
  EXPECT_TRUE(TimeTryEncode(hour, minute, second, millisecond, time));
  return DateCombine(DateEncode(year, month, day), time);
}

TLocale TestLocale() {
  TLocale locale;
  locale.date_separator = '/';
  locale.time_separator = ':';
  locale.decimal_separator = '.';
  return locale;
}

TEST(AdvDates, CalendarPartsIncludingDatesBefore1899) {
  struct Case {
    TDateTime value;
    int day_of_week, hour, month, year, quarter;
  } cases[] = {
      {0, 6, 0, 11, 1899, 3},                        // 1899-12-30, a Saturday
      {1, 0, 0, 11, 1899, 3},                        // 1899-12-31, a Sunday
      {-7, 6, 0, 11, 1899, 3},                       // 1899-12-23: no negative day of week
      {-6, 0, 0, 11, 1899, 3},                       // 1899-12-24
      {-1.25, 5, 6, 11, 1899, 3},                    // 1899-12-29 06:00
      {At(1800, 1, 1, 23, 59), 3, 23, 0, 1800, 0},   // a Wednesday
      {At(1, 1, 1), 1, 0, 0, 1, 0},                  // the first day
      {At(9999, 12, 31, 12), 5, 12, 11, 9999, 3},    // the last day
      {At(2007, 5, 31, 13, 30), 4, 13, 4, 2007, 1},  //
      {At(2008, 2, 29, 23, 59, 59, 999), 5, 23, 1, 2008, 0},
      {At(2024, 4, 5, 19), 5, 19, 3, 2024, 1},  // stored a hair below 19:00
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DateDayOfWeek(c.value), c.day_of_week);
    EXPECT_EQ(DateHour(c.value), c.hour);
    EXPECT_EQ(DateMonth(c.value), c.month);
    EXPECT_EQ(DateYear(c.value), c.year);
    EXPECT_EQ(DateQuarter(c.value), c.quarter);
  }
}

TEST(AdvDates, PeriodBoundsAreMidnights) {
  const TDateTime value = At(2008, 8, 17, 15, 45);
  EXPECT_EQ(DateMonthStart(value), At(2008, 8, 1));
  EXPECT_EQ(DateMonthEnd(value), At(2008, 8, 31));
  EXPECT_EQ(DateQuarterStart(value), At(2008, 7, 1));
  EXPECT_EQ(DateQuarterEnd(value), At(2008, 9, 30));
  EXPECT_EQ(DateYearStart(value), At(2008, 1, 1));
  EXPECT_EQ(DateYearEnd(value), At(2008, 12, 31));
  EXPECT_EQ(DateMonthEnd(At(2008, 2, 3)), At(2008, 2, 29));
  EXPECT_EQ(DateMonthEnd(At(1900, 2, 3)), At(1900, 2, 28));
  EXPECT_EQ(DateQuarterEnd(At(2007, 2, 3)), At(2007, 3, 31));
  EXPECT_EQ(DateQuarterStart(At(2007, 12, 31, 23)), At(2007, 10, 1));
}

TEST(AdvDates, WeeksAreCutAtTheYearsEdges) {
  struct Case {
    const char* name;
    TDateTime value, start, end;
    int week;
  } cases[] = {
      {"Tuesday after New Year", At(2007, 1, 2, 12), At(2007, 1, 1), At(2007, 1, 6, 12), 0},
      {"Friday before New Year", At(2006, 12, 29, 9), At(2006, 12, 24, 9), At(2006, 12, 30, 9), 51},
      {"Saturday 31 December", At(2005, 12, 31, 12), At(2005, 12, 25, 12), At(2005, 12, 31), 52},
      {"first Sunday of a year begun on Monday", At(2007, 1, 7, 8), At(2007, 1, 7, 8),
       At(2007, 1, 13, 8), 1},
      {"Sunday 1 January", At(2006, 1, 1), At(2006, 1, 1), At(2006, 1, 7), 0},
      {"Wednesday before 1899", At(1899, 12, 20, 12), At(1899, 12, 17, 12), At(1899, 12, 23, 12),
       50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DateWeekStart(c.value), c.start);
    EXPECT_EQ(DateWeekEnd(c.value), c.end);
    EXPECT_EQ(DateWeekOfYear(c.value), c.week);
  }
  EXPECT_EQ(DateWeekOfYear(At(2007, 12, 31)), 52);
  EXPECT_EQ(DateWeekOfYear(At(2005, 12, 31)), 52);  // 2005 began on a Saturday
  EXPECT_EQ(DateWeekOfYear(At(2005, 1, 2)), 1);
}

TEST(AdvDates, LabelsAndNames) {
  EXPECT_EQ(DateWeekName(0), "Week 01");
  EXPECT_EQ(DateWeekName(52), "Week 53");
  EXPECT_EQ(DateWeekFromName("Week 01"), 0);
  EXPECT_EQ(DateWeekFromName("Week 53"), 52);
  EXPECT_EQ(DateWeekFromName("Week"), 0);
  EXPECT_EQ(DateHourName(9), "09:00 - 10:00");
  EXPECT_EQ(DateHourName(23), "23:00 - 24:00");
  EXPECT_EQ(DateHourFromName("09:00 - 10:00"), 9);
  EXPECT_EQ(DateHourFromName("7"), 7);
  EXPECT_EQ(DateDayName(0), "Sunday");
  EXPECT_EQ(DateDayName(6), "Saturday");
  EXPECT_EQ(DateMonthName(11), "December");
  EXPECT_EQ(DateDayName(7), "");
  EXPECT_EQ(DateMonthName(-1), "");
}

TEST(AdvDates, LabelsThatAreNotNumbersRaiseTheConversionError) {
  for (const char* text : {"Week xx", "Week x", "Week 1a"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(DateWeekFromName(text), EConvertError);
  }
  EXPECT_THROW(DateHourFromName("ab:00 - 01:00"), EConvertError);
  EXPECT_THROW(DateHourFromName(""), EConvertError);
}

TEST(AdvDates, EncodesTheGregorianDayCount) {
  struct Case {
    int year, month, day;
    bool valid;
    TDateTime value;
  } cases[] = {
      {1899, 12, 30, true, 0},  {1970, 1, 1, true, 25569},     {2007, 1, 1, true, 39083},
      {1, 1, 1, true, -693593}, {9999, 12, 31, true, 2958465}, {2008, 2, 29, true, 39507},
      {2007, 2, 29, false, 0},  {1900, 2, 29, false, 0},       {2000, 2, 29, true, 36585},
      {0, 1, 1, false, 0},      {10000, 1, 1, false, 0},       {2007, 13, 1, false, 0},
      {2007, 0, 1, false, 0},   {2007, 4, 31, false, 0},       {2007, 1, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                 std::to_string(c.day));
    TDateTime value = -1;
    EXPECT_EQ(DateTryEncode(c.year, c.month, c.day, value), c.valid);
    EXPECT_EQ(value, c.value);
  }
}

TEST(AdvDates, EncodeRaisesWithTheLocalesSeparator) {
  TLocale locale = TestLocale();
  locale.date_separator = '.';
  TLocaleScope scope(locale);
  try {
    DateEncode(2007, 2, 29);
    FAIL() << "no exception";
  } catch (const EDateTime& e) {
    EXPECT_EQ(e.Message(), "Arguments to encode date are not valid (2007.2.29)");
  }
}

TEST(AdvDates, DecodesEveryDayOfTheCalendar) {
  // Walks from 1 January 1 to 31 December 9999 one day at a time.
  int year = 1, month = 1, day = 1;
  for (int32_t number = -693593; number <= 2958465; ++number) {
    int y = 0, m = 0, d = 0;
    DateDecode(DateCombine(number, 0.75), y, m, d);
    if (y != year || m != month || d != day) {
      FAIL() << "day " << number << " decoded as " << y << "-" << m << "-" << d;
    }
    if (++day > DateDaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) month = 1, ++year;
    }
  }
}

TEST(AdvDates, DecodesTimesRoundedToTheMillisecond) {
  const TDateTimeParts parts = DateTimeDecode(At(2007, 12, 31) + 86399999.6 / 86400000);
  EXPECT_EQ(parts.year, 2008);
  EXPECT_EQ(parts.month, 1);
  EXPECT_EQ(parts.day, 1);
  EXPECT_EQ(parts.hour, 0);
  EXPECT_EQ(parts.day_of_week, 2);

  const TDateTimeParts before = DateTimeDecode(-1.25);
  EXPECT_EQ(before.day, 29);
  EXPECT_EQ(before.hour, 6);

  TDateTime time = 0;
  EXPECT_FALSE(TimeTryEncode(24, 0, 0, 0, time));
  EXPECT_FALSE(TimeTryEncode(1, 60, 0, 0, time));
  EXPECT_FALSE(TimeTryEncode(1, 0, 0, 1000, time));
  EXPECT_TRUE(TimeTryEncode(12, 0, 0, 0, time));
  EXPECT_EQ(time, 0.5);
}

TEST(AdvDates, NowComesFromTheClockAndZoneInForce) {
  // 2007-07-01 10:00:00.250 UTC.
  const TFixedClock clock((int64_t{39264 - kUnixEpochDay} * 86400 + 36000) * 1000 + 250);
  TClockScope clock_scope(clock);
  const TFixedTimeZone sydney(10 * 3600, "AEST");
  {
    TTimeZoneScope zone_scope(sydney);
    EXPECT_DOUBLE_EQ(DateNow(), At(2007, 7, 1, 20, 0, 0, 250));
  }
  const TFixedTimeZone new_york(-5 * 3600, "EST");
  {
    TTimeZoneScope zone_scope(new_york);
    EXPECT_DOUBLE_EQ(DateNow(), At(2007, 7, 1, 5, 0, 0, 250));
  }
  const TFixedClock before_1970(-1500);  // 1969-12-31 23:59:58.500 UTC
  TClockScope early(before_1970);
  const TFixedTimeZone utc(0, "UTC");
  TTimeZoneScope zone_scope(utc);
  EXPECT_DOUBLE_EQ(DateNow(), At(1969, 12, 31, 23, 59, 58, 500));
}

TEST(AdvDates, FormatsWithTheLocalesFormats) {
  TLocale locale = TestLocale();
  locale.short_date_format = "dd/mm/yyyy";
  locale.long_time_format = "hh:nn:ss";
  TLocaleScope scope(locale);
  const TDateTime value = At(2007, 3, 4, 5, 6, 7);
  EXPECT_EQ(DateFormatShort(value), "04/03/2007");
  EXPECT_EQ(TimeFormatLong(value), "05:06:07");
  EXPECT_EQ(DateTimeFormatShort(At(2007, 3, 4)), "04/03/2007 00:00:00");
  EXPECT_EQ(DateFormat(value, "yyyy-mm-dd"), "2007-03-04");
  EXPECT_EQ(DateTimeFormat(value, "dddd, d mmmm yyyy, hh:nn:ss"), "Sunday, 4 March 2007, 05:06:07");
}

TEST(AdvDates, ReadsTimesLeniently) {
  TLocaleScope scope(TestLocale());
  struct Case {
    const char* text;
    bool valid;
    int hour, minute, second, millisecond;
  } cases[] = {
      {"12:30 PM", true, 12, 30, 0, 0},
      {"12:30 AM", true, 0, 30, 0, 0},
      {"1:2:3.4", true, 1, 2, 3, 4},
      {"  8.15", true, 8, 15, 0, 0},
      {"\t\r\n\b9:00", true, 9, 0, 0, 0},
      {"1:30 pm", true, 13, 30, 0, 0},
      {"13:00 Apple", true, 1, 0, 0, 0},
      {"10:20:345", true, 10, 20, 34, 0},
      {"10:20:30.", true, 10, 20, 30, 0},
      {"10:20  ", true, 10, 20, 0, 0},
      {":", true, 0, 0, 0, 0},
      {"7", false, 7, 0, 0, 0},
      {"12:30x", false, 0, 0, 0, 0},
      {"12:30:", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
      {"x1:00", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime value = -1;
    EXPECT_EQ(StringTryToTime(c.text, value), c.valid);
    if (c.valid || c.hour != 0) {
      TDateTime expected = 0;
      ASSERT_TRUE(TimeTryEncode(c.hour, c.minute, c.second, c.millisecond, expected));
      EXPECT_DOUBLE_EQ(value, expected);
    }
  }
}

TEST(AdvDates, ReadsTimesWithTheLocalesSeparator) {
  TLocale locale = TestLocale();
  locale.time_separator = 'h';
  TLocaleScope scope(locale);
  TDateTime value = 0;
  EXPECT_TRUE(StringTryToTime("14h05", value));
  EXPECT_DOUBLE_EQ(value, At(1899, 12, 30, 14, 5));
  EXPECT_DOUBLE_EQ(StringToTime("14:05"), value);
  try {
    StringToTime("noon");
    FAIL() << "no exception";
  } catch (const EDateTime& e) {
    EXPECT_EQ(e.Message(), "'noon' is not a valid time");
  }
}

TEST(AdvDates, DurationsAsText) {
  TLocale locale = TestLocale();
  TLocaleScope scope(locale);
  const int64_t day_and_more = ((25 * 60 + 1) * 60 + 1) * int64_t{1000} + 999;
  EXPECT_EQ(DurationToString(day_and_more), "25:01:01");
  EXPECT_EQ(DurationToString(500), "00:00:00");
  EXPECT_EQ(DurationToString(int64_t{1000} * 3600 * 150), "150:00:00");
  EXPECT_EQ(DurationToStringMilliseconds(3723004), "01:02:03.004");
  EXPECT_EQ(DateDurationToString(1.5 + 61.0 / 86400), "36:01:01");
  EXPECT_EQ(DateDurationToString(0), "00:00:00");

  locale.time_separator = '.';
  locale.decimal_separator = ',';
  TLocaleScope dotted(locale);
  EXPECT_EQ(DurationToString(day_and_more), "25.01.01");
  EXPECT_EQ(DurationToStringMilliseconds(day_and_more), "25.01.01,999");
  EXPECT_EQ(DateDurationToString(1.5 + 61.0 / 86400), "36.01.01");
}

TEST(AdvDates, TimeSeparatorOutsideAsciiIsUtf8) {
  TLocale locale = TestLocale();
  locale.time_separator = '\x95';  // bullet
  TLocaleScope scope(locale);
  EXPECT_EQ(DurationToString(3723004), "01\u202202\u202203");
  EXPECT_EQ(StringToDuration("01\u202202\u202203"), 3723000);
  EXPECT_EQ(DateDurationToString(1.5), "36\u202200\u202200");
  TDateTime value = 0;
  EXPECT_TRUE(StringTryToTime("14\u202205\u202209", value));
  EXPECT_DOUBLE_EQ(value, At(1899, 12, 30, 14, 5, 9));
}

TEST(AdvDates, ReadsDurations) {
  TLocaleScope scope(TestLocale());
  struct Case {
    const char* text;
    int64_t milliseconds;
  } cases[] = {
      {"1:02:03:004", 3723004}, {"25:01:01", 90061000}, {"5", 18000000},
      {"0: 30", 1800000},       {"1:2:3:4:5", 3723004}, {"-1:30", -1800000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToDuration(c.text), c.milliseconds);
  }
  for (const char* bad : {"", "1::3", "1:x", "1:2:", "1.5"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(StringToDuration(bad), EConvertError);
  }
}

TEST(AdvDates, BiasTextsForMail) {
  struct Case {
    int32_t bias;
    const char* text;
  } cases[] = {{0, "-0000"}, {-600, "+1000"}, {300, "-0500"}, {-330, "+0530"}, {-60, "+0100"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bias);
    EXPECT_EQ(TimeZoneBiasText(c.bias), c.text);
  }
  const TFixedTimeZone sydney(10 * 3600, "AEST");
  TTimeZoneScope scope(sydney);
  EXPECT_EQ(TimeZoneBiasText(), "+1000");
  EXPECT_EQ(TimeZoneInformation().standard_name, "AEST");
}

TEST(AdvDates, MailDatesCarryTheOffsetInForceAtThatDate) {
  const TSwitchingTimeZone zone(3600, kSummer2007Start, kSummer2007End);
  TTimeZoneScope scope(zone);
  struct Case {
    TDateTime value;
    const char* text;
  } cases[] = {
      {At(2007, 1, 15, 8, 5, 3), "Mon, 15 Jan 2007 08:05:03 +0100"},
      {At(2007, 7, 1, 9, 5, 3, 400), "Sun, 1 Jul 2007 09:05:03 +0200"},
      {At(2007, 3, 25, 1, 59, 59), "Sun, 25 Mar 2007 01:59:59 +0100"},
      {At(2007, 3, 25, 3, 0, 0), "Sun, 25 Mar 2007 03:00:00 +0200"},
      {At(2007, 10, 28, 2, 30, 0), "Sun, 28 Oct 2007 02:30:00 +0200"},
      {At(2007, 10, 28, 3, 0, 0), "Sun, 28 Oct 2007 03:00:00 +0100"},
      {At(1899, 12, 29, 6), "Fri, 29 Dec 1899 06:00:00 +0100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RFCDateText(c.value), c.text);
  }
  // The standard-time bias stays that of winter.
  EXPECT_EQ(TimeZoneBiasText(), "+0100");
  EXPECT_EQ(TimeZoneBiasTextAt(At(2007, 7, 1)), "+0200");
}

TEST(AdvDates, MailDatesInTheSystemZone) {
  const char* tz = std::getenv("TZ");
  if (!tz || std::string_view(tz) != "Europe/Berlin") GTEST_SKIP() << "needs TZ=Europe/Berlin";
  EXPECT_EQ(RFCDateText(At(2007, 7, 1, 9, 5, 3)), "Sun, 1 Jul 2007 09:05:03 +0200");
  EXPECT_EQ(RFCDateText(At(2007, 12, 24, 18)), "Mon, 24 Dec 2007 18:00:00 +0100");
  EXPECT_EQ(TimeZoneInformation().bias, -60);
}

// A zone that cannot describe itself.
class TBrokenTimeZone final : public TTimeZone {
 public:
  bool OffsetAt(int64_t, int32_t&) const override { return false; }
  bool Information(int64_t, TTimeZoneInformation&) const override { return false; }
};

TEST(AdvDates, ZoneFailuresRaise) {
  const TBrokenTimeZone zone;
  TTimeZoneScope scope(zone);
  try {
    TimeZoneInformation();
    FAIL() << "no exception";
  } catch (const EDateTime& e) {
    EXPECT_EQ(e.Message().rfind("Unable to get time zone information [", 0), 0u);
  }
  EXPECT_THROW(RFCDateText(At(2007, 1, 1)), EDateTime);
}

}  // namespace
