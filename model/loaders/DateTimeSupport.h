#pragma once

// Date and time routines shared by the loader library and the program: the
// parts of a date as the dimensions count them, the reading of log dates by a
// day/month/year layout, Unix and TAI64N times, and the time-zone texts of
// loaders ("+01:00", "GMT") with their offsets as fractions of a day.
//
// Dates are date-times of foundation/support/AdvDates.h. Separators, month
// names and the short date order come from Locale(), the current date from
// Clock(), the zone from TimeZone(); tests pin all three. Two-digit years
// below or at 50 are 20xx, above 50 19xx.
//
// The Try routines never raise for bad text and allocate nothing (a layout
// without a day, month or year is the caller's error and raises); the others
// raise EDateTime (or the conversion error where said) on bad text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/support/AdvDates.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/TimeZones.h"

// English names of the days (Sunday first) and months are kDayNames,
// kShortDayNames, kMonthNames and kShortMonthNames of AdvDates.h.

// --- Parts of a date ---------------------------------------------------------

// 0..6, 0 = Sunday: (whole days + 6) mod 7, for dates before 1899 too.
inline int DateTimeDayOfWeek(TDateTime value) { return DateDayOfWeek(value); }
// Whole hours of the time of day, 0..23.
inline int DateTimeHour(TDateTime value) { return DateHour(value); }
// (Days since the Sunday on or before 1 January of its year) div 7: 0..53.
inline int DateTimeWeekOfYear(TDateTime value) { return DateWeekOfYear(value); }
// 0..11, 0 = January.
inline int DateTimeMonthIndex(TDateTime value) { return DateMonth(value); }
inline int DateTimeYear(TDateTime value) { return DateYear(value); }
// The current local date and time, by the clock and zone in force.
inline TDateTime CurrentDate() { return DateNow(); }

// --- Encoding and formatting ---------------------------------------------------

// Gregorian validation (year 1..9999, month 1..12, day within the month); the
// day count since 1899-12-30. False and 0 when invalid.
inline bool TryEncodeDateParts(int year, int month, int day, TDateTime& date) {
  return DateTryEncode(year, month, day, date);
}
// As TryEncodeDateParts; raises EDateTime "Arguments to encode date are not
// valid (y/m/d)" (the locale's date separator).
inline TDateTime EncodeDateChecked(int year, int month, int day) {
  return DateEncode(year, month, day);
}
inline void DecodeDateParts(TDateTime value, int& year, int& month, int& day) {
  DateDecode(value, year, month, day);
}
// The value written by a FormatDateTime layout ("yyyy-mm-dd hh:nn:ss").
inline std::string FormatDateTimeText(std::string_view layout, TDateTime value) {
  return DateTimeFormat(value, layout);
}
// The locale's conversion of a date, a time or both; raises the conversion
// error on bad text.
inline TDateTime TextToDateTime(std::string_view text) { return StringToDateTime(text); }
// Hours, minutes, seconds and milliseconds split at the locale's time
// separator (at most four, empty parts kept); raises the conversion error for
// a part that is not an integer.
inline int64_t TimeTextToMilliseconds(std::string_view text) { return StringToDuration(text); }
// Whole hours ("%.2d", beyond 24 too), then minutes and seconds, each after
// the locale's time separator.
inline std::string FormatHoursMinutesSeconds(TDateTime days) {
  return DateDurationToString(days);
}

// --- Month names -------------------------------------------------------------------

// 1..12 for an English short month name ("jan", "DEC"), 13 for anything else.
int MonthNameToNumber(std::string_view text);

// --- Reading dates by layout -------------------------------------------------------

// What separates the tokens of a date: blank - . / \ and the locale's date
// and time separators.
TCharSet DateSeparators();
// What separates the parts of a time: . : and the locale's time separator.
TCharSet TimeSeparators();

// The token positions (0..2) of the day, month and year of a date.
struct TDateLayout {
  int day = 0;
  int month = 1;
  int year = 2;
};

// The positions of a layout: every run of the letters D, M and Y (either
// case) is one token, counted from 0, whose first letter names the part;
// other characters are passed over ("yyyy-MM-dd hh:nn:ss" gives year 0, month
// 1, day 2). Only the first three runs count, as only three tokens are read.
// Raises EDateTime "Unable to determine the meaning of the date format '%s'"
// when they do not name all three parts.
TDateLayout GetDateLayout(std::string_view layout);

// Reads one token at `at` and moves past it: a run of digits as a 16-bit
// number (wrapping), or a run of letters as a month number 1..12 (three
// letters by the locale's short names, other lengths by its long names, each
// then by the English ones; any case), 0 when the letters name no month.
// Nothing is read, and 0 answered, at any other character.
uint16_t ReadDateToken(std::string_view text, std::size_t& at);

// A two-digit year completed by the window: 0..50 -> 2000..2050, 51..99 ->
// 1951..1999; other years stand.
inline int CompleteYear(int year) {
  if (year >= 100) return year;
  return year <= 50 ? year + 2000 : year + 1900;
}

// Three tokens by the layout's positions, then, when text remains, a time of
// day by TryStrToTimeOfDay (a time that does not read leaves the date
// alone). Leading blanks and control bytes 8, 9, 10, 13 are skipped, and the
// date separators after each token. False for fewer than three tokens or an
// invalid date. Raises only for a bad layout (GetDateLayout).
bool TryStrToDateTimeAs(std::string_view text, std::string_view layout, TDateTime& value);
// As TryStrToDateTimeAs; raises EDateTime "Unable to convert '%s' as '%s'"
// (text, layout).
TDateTime StrToDateTimeAs(std::string_view text, std::string_view layout);

// The older pair some formats call: as above, but month names are looked up
// in the locale's names only.
bool TryDateTextToDateTime(std::string_view text, std::string_view layout, TDateTime& value);
TDateTime DateTextToDateTime(std::string_view text, std::string_view layout);

// --- Times of day -------------------------------------------------------------------------

// A time of day: hour digits, a time separator (else false), minute digits
// (may be empty); then, after another separator followed by a digit, the
// seconds (two digits at most, further digits skipped), and after a third
// separator the milliseconds (the first three digits as a plain number: ".5"
// is 5 ms, ".123456" 123 ms). After blanks an "A" takes 12 from an hour above
// 11 and a "P" adds 12 to an hour below 12; anything else after the time is
// passed over. The result is a fraction of a day (hours beyond 23 give more
// than a day).
bool TryStrToTimeOfDay(std::string_view text, TDateTime& value);
// As TryStrToTimeOfDay; raises EDateTime "'%s' is not a valid time".
TDateTime StrToTimeOfDay(std::string_view text);

// --- Unix and TAI64N times ------------------------------------------------------------------

// Seconds since 1970-01-01 00:00 (a fraction allowed, with "." or the
// locale's decimal separator; blanks around passed over) as a date-time; 0
// for more than 2.9 million days. Raises EDateTime "Unable to convert unix
// date: %s" when the text is not a number.
TDateTime UnixTimeToDateTime(std::string_view text);
inline TDateTime UnixDateTextToDateTime(std::string_view text) { return UnixTimeToDateTime(text); }
// A TAI64N label as a UTC date-time: characters before the first hexadecimal
// digit are passed over, the next 16 are the label, the 8 after them (those
// present) the nanoseconds; seconds = label - 2^62 - 10 (TAI runs ten seconds
// ahead of the UTC the label is taken for). Raises EDateTime "Unable to
// convert TAI64N date: %s" when 16 hexadecimal digits do not follow.
TDateTime TAI64NToDateTime(std::string_view text);

// --- Time zones ----------------------------------------------------------------------------------

// The zone in force; raises EDateTime "Unable to get time zone information
// [%s]" when the system cannot give it.
void GetTimeZoneInfo(TTimeZoneInformation& information);
// "GMT" for a bias of 0; else "+" (negative bias, east of UTC) or "-" and the
// bias's hours and minutes, two digits each, around the locale's time
// separator.
void TimeZoneText(const TTimeZoneInformation& information, std::string& text);
// A signed fraction of a day: after each "+" the rest of the text is read by
// StrToTimeOfDay, after each "-" the same negated, and the last sign wins; 0
// when there is no sign ("GMT", ""). Raises EDateTime "'%s' is not a valid
// time" when a part after a sign is not a time.
double StrToTimeZoneOffset(std::string_view text);
