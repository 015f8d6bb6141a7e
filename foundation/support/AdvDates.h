#pragma once

// Dates and times.
//
// A date-time (TDateTime) is a double: the whole part counts days since
// 1899-12-30, the fraction is the time of day (0.5 is noon). Before that day
// the whole part is negative and the fraction still counts forward from
// midnight: -1.25 is 1899-12-29 06:00. Values are local time, of the zone in
// force (foundation/support/TimeZones.h); "now" comes from the clock in force
// (foundation/support/Clocks.h).
//
// Day of the week: 0 = Sunday ... 6 = Saturday. Month index: 0 = January ...
// 11 = December. Quarter: 0 ... 3. Weeks are Sunday-based, counted from 0
// within a year and cut at the year's edges: the week that spans New Year is
// the last week of one year and week 0 of the next.
//
// Durations are signed 64-bit counts of milliseconds.
//
// The routines keep no state and are safe to call from any thread.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/support/TimeZones.h"

using TDateTime = double;

// Raised by the date routines, with a plain message.
ADV_EXCEPTION(EDateTime, EAdvanced);

// English names, whatever the locale.
inline constexpr std::array<std::string_view, 7> kDayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
inline constexpr std::array<std::string_view, 7> kShortDayNames = {"Sun", "Mon", "Tue", "Wed",
                                                                   "Thu", "Fri", "Sat"};
inline constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<std::string_view, 12> kShortMonthNames = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// --- The date model ---------------------------------------------------------

// Day 0 is 1899-12-30; day 25569 is 1970-01-01.
inline constexpr int32_t kUnixEpochDay = 25569;
inline constexpr int64_t kMillisecondsPerDay = 86400000;

// True for a year divisible by 4 and not by 100, or divisible by 400.
bool DateIsLeapYear(int year);
// 28 ... 31; 0 for a month outside 1 ... 12.
int DateDaysInMonth(int year, int month);

// Values of this many days or more from day 0, either way, lie beyond any
// calendar (and so do NaN and the infinities): the routines take them as 0.
inline constexpr double kDateDayLimit = 1.0e8;

// The day number of a value: its whole part.
inline int32_t DateDay(TDateTime value) {
  return value > -kDateDayLimit && value < kDateDayLimit ? static_cast<int32_t>(value) : 0;
}

// The time of day of a value as a fraction of a day, 0 <= result < 1.
TDateTime DateTimeOfDay(TDateTime value);

// A day and a time of day as one value (subtracting the time before day 0, so
// that the time still counts forward from midnight).
TDateTime DateCombine(TDateTime day, TDateTime time);

// The civil date of a day number: year, month 1 ... 12, day 1 ... 31.
void DateDayDecode(int32_t day, int& year, int& month, int& day_of_month);

// A value in its parts, its time rounded to the millisecond (23:59:59.9996 is
// midnight of the next day). Month 1 ... 12; day of the week 0 = Sunday.
struct TDateTimeParts {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int day_of_week = 0;
};
TDateTimeParts DateTimeDecode(TDateTime value);

// A time of day from its parts: valid when hour < 24, minute < 60, second < 60
// and millisecond < 1000 (none negative); on failure false and value 0.
bool TimeTryEncode(int hour, int minute, int second, int millisecond, TDateTime& value);

// --- Calendar parts and period bounds -----------------------------------------

// (whole days + 6) mod 7, never negative: 0 = Sunday.
int DateDayOfWeek(TDateTime value);
// Whole hours of the time of day, 0 ... 23.
int DateHour(TDateTime value);
// Month index 0 ... 11.
int DateMonth(TDateTime value);
int DateYear(TDateTime value);
// (month - 1) div 3.
int DateQuarter(TDateTime value);

// Each bound is a day at 00:00.
TDateTime DateMonthStart(TDateTime value);
TDateTime DateMonthEnd(TDateTime value);  // the month's last day
TDateTime DateQuarterStart(TDateTime value);
TDateTime DateQuarterEnd(TDateTime value);  // the last day of the quarter's third month
TDateTime DateYearStart(TDateTime value);   // 1 January
TDateTime DateYearEnd(TDateTime value);     // 31 December

// The Sunday of the value's week, keeping its time of day, but never before
// 1 January 00:00 of its year.
TDateTime DateWeekStart(TDateTime value);
// The Saturday of the value's week, keeping its time of day, but never after
// 31 December 00:00 of its year.
TDateTime DateWeekEnd(TDateTime value);
// The zero-based week of the year: week 0 is the Sunday-based week that holds
// 1 January.
int DateWeekOfYear(TDateTime value);

// --- Labels and names -----------------------------------------------------------

// "Week %.2d" of week + 1: 'Week 01' for week 0.
std::string DateWeekName(int week);
// 0 for a text of fewer than 6 characters; else the integer read from the
// sixth character on, minus 1. Raises the conversion error when that is not a
// number.
int DateWeekFromName(std::string_view text);
// "%.2d:00 - %.2d:00" of hour and hour + 1: '23:00 - 24:00' for 23.
std::string DateHourName(int hour);
// The integer read from the first two characters (the whole text when it is
// shorter); raises the conversion error when that is not a number.
int DateHourFromName(std::string_view text);
// The English name of a day of the week (0 = Sunday) or month index (0 =
// January); empty outside the range.
std::string_view DateDayName(int day_of_week);
std::string_view DateMonthName(int month);

// --- Encoding and decoding ------------------------------------------------------------

// Valid when 1 <= year <= 9999, 1 <= month <= 12 and 1 <= day <= the month's
// days; on failure false and value 0.
bool DateTryEncode(int year, int month, int day, TDateTime& value);
// As DateTryEncode; raises EDateTime "Arguments to encode date are not valid
// (y/m/d)" (the locale's date separator) on failure.
TDateTime DateEncode(int year, int month, int day);
// Year, month 1 ... 12 and day of the value's whole part.
void DateDecode(TDateTime value, int& year, int& month, int& day);
// The current local date-time, by the clock and zone in force.
TDateTime DateNow();

// --- Formatting and parsing with the locale ---------------------------------------

// The value written by a FormatDateTime pattern (foundation/support/DateTimeFormats.h).
std::string DateFormat(TDateTime value, std::string_view pattern);
std::string DateTimeFormat(TDateTime value, std::string_view pattern);
// The locale's short date format.
std::string DateFormatShort(TDateTime value);
// The locale's long time format.
std::string TimeFormatLong(TDateTime value);
// Short date format, one blank, long time format.
std::string DateTimeFormatShort(TDateTime value);
// A date, a time, or a date and a time in the locale's formats; raises the
// conversion error on bad text.
TDateTime StringToDateTime(std::string_view text);

// A time of day, lenient: "8.15", "12:30 PM", "1:2:3.4". '.', ':' and the
// locale's time separator separate hours, minutes, seconds and milliseconds;
// a trailing "A..." or "P..." after blanks switches to the 12-hour clock.
// Parts are read as 16-bit numbers and not range-checked. On false, value
// holds what was read (the hours alone when no separator follows them).
bool StringTryToTime(std::string_view text, TDateTime& value);
// As StringTryToTime; raises EDateTime "'%s' is not a valid time" on failure.
TDateTime StringToTime(std::string_view text);

// --- Durations ---------------------------------------------------------------------------

// Total hours (two digits at least, not limited to 24), minutes and seconds
// joined by the locale's time separator; milliseconds are dropped.
std::string DurationToString(int64_t milliseconds);
// As DurationToString, then the locale's decimal separator and three digits
// of milliseconds.
std::string DurationToStringMilliseconds(int64_t milliseconds);
// Hours, minutes, seconds and milliseconds split at the locale's time
// separator (empty fields kept, at most four read); every field present must
// be an integer, else the conversion error is raised.
int64_t StringToDuration(std::string_view text);
// A value taken as a duration: whole hours (two digits at least) followed by
// minutes and seconds, each after the locale's time separator.
std::string DateDurationToString(TDateTime value);

// --- Time zone and mail date -----------------------------------------------------------

// The description of the zone in force for the current year; raises EDateTime
// "Unable to get time zone information [%s]" with the system's error text when
// the zone cannot give it.
TTimeZoneInformation TimeZoneInformation();
// A bias in minutes (UTC = local + bias) as a mail zone: "-0000" for 0, else
// "+hhmm" for a negative bias and "-hhmm" for a positive one.
std::string TimeZoneBiasText(int32_t bias);
// The standard-time bias of the zone in force, as above.
std::string TimeZoneBiasText();
// The bias in force at a local date-time, daylight saving included, as above.
std::string TimeZoneBiasTextAt(TDateTime value);
// The value as a mail date header: "Sun, 1 Jul 2007 09:05:03 +0200", with the
// zone's offset in force at that date.
std::string RFCDateText(TDateTime value);
