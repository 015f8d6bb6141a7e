/*
 * Does calendar arithmetic on date values whose whole part counts days and whose fraction is the
 * time of day. DayOfDate and DateDayDecode convert between a day number and year, month and day,
 * and the period bounds decode a value, adjust the parts and encode them again. Before day 0 the
 * fraction still counts forward from midnight although the number is negative; DateCombine and
 * DateTimeOfDay keep that rule, so days and times are joined and split through them. Calendar
 * functions return months, quarters, weeks and weekdays counted from 0, while encoding and
 * decoding use months from 1.
 */
#include "foundation/support/AdvDates.h"

#include <cmath>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/support/Locales.h"
#include "foundation/support/internal/DateText.h"

namespace {

// Days before each month in a common year.
constexpr int kDaysBeforeMonth[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};

// The second remainder brings negative numbers into 0 ... 6: -1 gives 6, where % alone gives -1.
constexpr int FloorMod7(int64_t n) { return static_cast<int>(((n % 7) + 7) % 7); }

// Day number of a date with a valid month and day. Years beyond 1 ... 9999
// come from values beyond the calendar; their results wrap but stay defined.
int32_t DayOfDate(int year, int month, int day) {
  // The month indexes a table, so callers check it first. The years before this one are counted in
  // 64 bits, so that their days cannot overflow.
  const int64_t y = int64_t{year} - 1;
  int day_of_year = kDaysBeforeMonth[month - 1] + day;
  if (month > 2 && DateIsLeapYear(year)) ++day_of_year;
  // Whole years, their leap days and the day of the year, shifted so that 30 December 1899 is day
  // 0: 692770 + 474 - 18 + 4 + 364 - 693594 = 0.
  return static_cast<int32_t>(y * 365 + y / 4 - y / 100 + y / 400 + day_of_year - 693594);
}

struct TYmd {
  int year;
  int month;
  int day;
};

TYmd DecodeDay(int32_t day) {
  TYmd ymd;
  DateDayDecode(day, ymd.year, ymd.month, ymd.day);
  return ymd;
}

int32_t YearStartDay(int32_t day) { return DayOfDate(DecodeDay(day).year, 1, 1); }
int32_t YearEndDay(int32_t day) { return DayOfDate(DecodeDay(day).year, 12, 31); }

int32_t MonthEndDay(int year, int month) {
  return DayOfDate(year, month, DateDaysInMonth(year, month));
}

}  // namespace

// --- The date model ---------------------------------------------------------

bool DateIsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateDaysInMonth(int year, int month) {
  // Keeps the table index in range; with 0 days, no day of such a month is valid.
  if (month < 1 || month > 12) return 0;
  if (month == 2 && DateIsLeapYear(year)) return 29;
  // The thirteenth entry of the table is there for December: 365 - 334 = 31.
  return kDaysBeforeMonth[month] - kDaysBeforeMonth[month - 1];
}

TDateTime DateTimeOfDay(TDateTime value) {
  // The magnitude of the fraction, so -1.25 gives 0.25, which is 06:00, just as 1.25 does.
  const double fraction = std::fabs(value - std::trunc(value));
  return fraction < 1.0 ? fraction : 0.0;  // also 0 for NaN and infinities
}

// Before day 0 the time is subtracted: day -1 at 06:00 is -1.25, and DateTimeOfDay gets 0.25 back
// from it.
TDateTime DateCombine(TDateTime day, TDateTime time) { return day >= 0 ? day + time : day - time; }

void DateDayDecode(int32_t day, int& year, int& month, int& day_of_month) {
  // Civil date from a day count, in 400-year eras that start on 1 March, so
  // that the leap day ends each year.
  const int64_t z = static_cast<int64_t>(day) - kUnixEpochDay + 719468;
  // The shift for negative z makes the division round down: -1 belongs to era -1, not 0. This
  // keeps day_of_era within 0 ... 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t day_of_era = z - era * 146097;
  // Leap days are taken out before dividing by 365. Day 1460 is the 29 February that ends the
  // fourth year: (1460 - 1) / 365 gives year 3, where 1460 / 365 would give 4.
  const int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // Months count from March as 0, and five of them in a row from there have 153 days. Day 30 gives
  // 152 / 153 = 0, still March; day 31 gives 157 / 153 = 1, and the next line makes it 1 April.
  const int64_t shifted_month = (5 * day_of_year + 2) / 153;
  day_of_month = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  // January and February end a year that began in March, so they belong to the next calendar year.
  year = static_cast<int>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
}

TDateTimeParts DateTimeDecode(TDateTime value) {
  TDateTimeParts parts;
  // Round to the millisecond first, as the whole value: the day follows the
  // rounded time. Values beyond any calendar decode as day 0.
  const int64_t total = date_text::RoundedMilliseconds(value);
  // Division and remainder both truncate toward zero, which suits the sign rule of DateCombine:
  // -1.25 splits into day -1 and, once the sign is dropped, 06:00.
  const auto day = static_cast<int32_t>(total / kMillisecondsPerDay);
  int64_t time = total % kMillisecondsPerDay;
  if (time < 0) time = -time;
  DateDayDecode(day, parts.year, parts.month, parts.day);
  // Day 0 was a Saturday, so adding 6 makes Sunday 0 and Saturday 6.
  parts.day_of_week = FloorMod7(static_cast<int64_t>(day) + 6);
  parts.hour = static_cast<int>(time / 3600000);
  parts.minute = static_cast<int>(time / 60000 % 60);
  parts.second = static_cast<int>(time / 1000 % 60);
  parts.millisecond = static_cast<int>(time % 1000);
  return parts;
}

bool TimeTryEncode(int hour, int minute, int second, int millisecond, TDateTime& value) {
  // Set before the checks, so a refused time leaves 0 in value.
  value = 0;
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 ||
      millisecond < 0 || millisecond >= 1000) {
    return false;
  }
  const int64_t total =
      static_cast<int64_t>(hour) * 3600000 + minute * 60000 + second * 1000 + millisecond;
  // A single division of whole milliseconds, so only one rounding takes place: 18:00 gives 0.75.
  value = static_cast<double>(total) / static_cast<double>(kMillisecondsPerDay);
  return true;
}

// --- Calendar parts and period bounds -----------------------------------------

int DateDayOfWeek(TDateTime value) { return FloorMod7(static_cast<int64_t>(DateDay(value)) + 6); }

int DateHour(TDateTime value) {
  // To the millisecond first, as DateTimeDecode does: 19:00 is stored a hair
  // below 19/24 of a day, and is still hour 19.
  const int64_t milliseconds = std::llround(DateTimeOfDay(value) * kMillisecondsPerDay);
  const auto hour = static_cast<int>(milliseconds / 3600000);
  // A time within half a millisecond of midnight rounds up to hour 24. The day is not carried on
  // here, as it is in DateTimeDecode, so the value stays in its last hour.
  return hour < 23 ? hour : 23;
}

int DateMonth(TDateTime value) { return DecodeDay(DateDay(value)).month - 1; }

int DateYear(TDateTime value) { return DecodeDay(DateDay(value)).year; }

int DateQuarter(TDateTime value) { return (DecodeDay(DateDay(value)).month - 1) / 3; }

TDateTime DateMonthStart(TDateTime value) {
  const TYmd ymd = DecodeDay(DateDay(value));
  return DayOfDate(ymd.year, ymd.month, 1);
}

TDateTime DateMonthEnd(TDateTime value) {
  const TYmd ymd = DecodeDay(DateDay(value));
  return MonthEndDay(ymd.year, ymd.month);
}

TDateTime DateQuarterStart(TDateTime value) {
  const TYmd ymd = DecodeDay(DateDay(value));
  // The integer division drops to the first month of the quarter: August gives 7 / 3 * 3 + 1 = 7,
  // July.
  return DayOfDate(ymd.year, (ymd.month - 1) / 3 * 3 + 1, 1);
}

TDateTime DateQuarterEnd(TDateTime value) {
  const TYmd ymd = DecodeDay(DateDay(value));
  return MonthEndDay(ymd.year, (ymd.month - 1) / 3 * 3 + 3);
}

TDateTime DateYearStart(TDateTime value) { return YearStartDay(DateDay(value)); }

TDateTime DateYearEnd(TDateTime value) { return YearEndDay(DateDay(value)); }

// Weeks begin on Sunday and are cut at 1 January. Day 4, Wednesday 3 January 1900, would start at
// day 1, which is in 1899, so the result is day 2, 1 January. A start that is cut has no time;
// otherwise the time of day of value is kept.
TDateTime DateWeekStart(TDateTime value) {
  const int32_t day = DateDay(value);
  const int32_t start = day - DateDayOfWeek(value);
  const int32_t year_start = YearStartDay(day);
  if (start < year_start) return year_start;
  return DateCombine(start, DateTimeOfDay(value));
}

TDateTime DateWeekEnd(TDateTime value) {
  const int32_t day = DateDay(value);
  const int32_t end = day + (6 - DateDayOfWeek(value));
  const int32_t year_end = YearEndDay(day);
  const TDateTime time = DateTimeOfDay(value);
  // On the last day of the year the time is dropped, so the result is the same value that
  // DateYearEnd returns.
  if (end > year_end || (end == year_end && time > 0)) return year_end;
  return DateCombine(end, time);
}

int DateWeekOfYear(TDateTime value) {
  const int32_t day = DateDay(value);
  const int32_t year_start = YearStartDay(day);
  // The Sunday on or before 1 January, so week 0 holds 1 January and may be short. In 1900 that
  // Sunday is day 1: Saturday, day 7, is in week 0 and day 8 begins week 1.
  const int32_t first_sunday = year_start - FloorMod7(static_cast<int64_t>(year_start) + 6);
  return (day - first_sunday) / 7;
}

// --- Labels and names -----------------------------------------------------------

std::string DateWeekName(int week) {
  std::string text = "Week ";
  // Labels count from 1 and DateWeekFromName takes the 1 off again. Widened first, so the addition
  // cannot overflow.
  date_text::AppendNumber(text, static_cast<int64_t>(week) + 1, 2);
  return text;
}

int DateWeekFromName(std::string_view text) {
  // "Week " has five characters, so a shorter text holds no number and reads as the first week.
  // The prefix itself is not compared.
  if (text.size() < 6) return 0;
  return StringToInteger(text.substr(5)) - 1;
}

std::string DateHourName(int hour) {
  std::string text;
  date_text::AppendNumber(text, hour, 2);
  text += ":00 - ";
  date_text::AppendNumber(text, static_cast<int64_t>(hour) + 1, 2);
  text += ":00";
  return text;
}

// Reads the starting hour of a DateHourName label. The hour needs both digits: "9:00" passes "9:"
// on and raises EConvertError, as does an empty text.
int DateHourFromName(std::string_view text) { return StringToInteger(text.substr(0, 2)); }

std::string_view DateDayName(int day_of_week) {
  // An index outside the table gives an empty name, not an error.
  return day_of_week >= 0 && day_of_week < 7 ? kDayNames[day_of_week] : std::string_view();
}

std::string_view DateMonthName(int month) {
  return month >= 0 && month < 12 ? kMonthNames[month] : std::string_view();
}

// --- Encoding and decoding ------------------------------------------------------------

bool DateTryEncode(int year, int month, int day, TDateTime& value) {
  // As in TimeTryEncode, a refused date leaves 0, which is itself a valid day, so callers must
  // look at the result.
  value = 0;
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DateDaysInMonth(year, month)) {
    return false;
  }
  value = DayOfDate(year, month, day);
  return true;
}

TDateTime DateEncode(int year, int month, int day) {
  TDateTime value = 0;
  if (!DateTryEncode(year, month, day, value)) {
    const std::string_view separator = LocaleCharacterText(Locale().date_separator);
    std::string message = "Arguments to encode date are not valid (";
    message += std::to_string(year);
    message += separator;
    message += std::to_string(month);
    message += separator;
    message += std::to_string(day);
    message += ')';
    throw EDateTime("", message);
  }
  return value;
}

void DateDecode(TDateTime value, int& year, int& month, int& day) {
  DateDayDecode(DateDay(value), year, month, day);
}

TDateTime DateNow() {
  const int64_t utc = Clock().NowMilliseconds();
  int64_t seconds = utc / 1000;
  // Rounds down before 1970 too: -1 ms lies in second -1, and the offset is looked up for that
  // second.
  if (utc % 1000 < 0) --seconds;
  int32_t offset = 0;
  // Without a known offset the result is in UTC.
  if (!TimeZone().OffsetAt(seconds, offset)) offset = 0;
  const int64_t local = utc + static_cast<int64_t>(offset) * 1000;
  int64_t day = local / kMillisecondsPerDay;
  int64_t time = local % kMillisecondsPerDay;
  // Makes the time count forward from midnight, as DateCombine expects: -1 ms becomes the last
  // millisecond of the day before.
  if (time < 0) {
    time += kMillisecondsPerDay;
    --day;
  }
  return DateCombine(static_cast<double>(day + kUnixEpochDay),
                     static_cast<double>(time) / static_cast<double>(kMillisecondsPerDay));
}

// --- Formatting with the locale ------------------------------------------------------------

std::string DateFormat(TDateTime value, std::string_view pattern) {
  return FormatDateTime(pattern, value);
}

std::string DateTimeFormat(TDateTime value, std::string_view pattern) {
  return FormatDateTime(pattern, value);
}

std::string DateFormatShort(TDateTime value) {
  return FormatDateTime(Locale().short_date_format, value);
}

std::string TimeFormatLong(TDateTime value) {
  return FormatDateTime(Locale().long_time_format, value);
}

std::string DateTimeFormatShort(TDateTime value) {
  // One locale serves both parts, and each is appended straight to the same string.
  const TLocale& locale = Locale();
  std::string text;
  AppendDateTime(text, locale.short_date_format, value, locale);
  text += ' ';
  AppendDateTime(text, locale.long_time_format, value, locale);
  return text;
}
