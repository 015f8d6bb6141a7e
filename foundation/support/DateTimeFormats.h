#pragma once

// Date-times written and read by the locale's patterns.
//
// The pattern language (letters in either case):
//   d      day without a leading zero      dd     day with two digits
//   ddd    short day name                  dddd   long day name
//   ddddd  the short date format           dddddd the long date format
//   m      month without a leading zero    mm     month with two digits
//   mmm    short month name                mmmm   long month name
//   yy     year, two digits                yyyy   year, four digits
//   h, hh  hour; n, nn minute; s, ss second; z, zzz millisecond
//   m, mm  right after an h (other characters between allowed): minutes
//   t      the short time format           tt     the long time format
//   c      the short date format, then a blank and the long time format
//          unless the time is 00:00:00
//   am/pm  "am" or "pm" as written (12-hour clock); a/p likewise one letter
//   ampm   the locale's AM or PM text (12-hour clock)
//   /      the locale's date separator     :      the locale's time separator
//   'x' or "x"  literal text
// Any other character is copied. An h followed later by a/p, am/pm or ampm
// (before the next h) counts on the 12-hour clock. Names come from the
// locale. Formats named by d, t and c are expanded one level deep. An empty
// pattern is "c". Times are rounded to the millisecond.

#include <string>
#include <string_view>

#include "foundation/support/AdvDates.h"
#include "foundation/support/Locales.h"

std::string FormatDateTime(std::string_view pattern, TDateTime value,
                           const TLocale& locale = Locale());

// As FormatDateTime, appending to `out`.
void AppendDateTime(std::string& out, std::string_view pattern, TDateTime value,
                    const TLocale& locale);

// Reads a date, a time, or a date followed by a time:
//   date: two or three numbers separated by the locale's date separator, in
//         the order of the locale's short date format (its first d, m or y;
//         month first when it has none). Without a year, the current year;
//         a year of one or two digits is taken within 50 years before or
//         after the current year.
//   time: hours, then optionally minutes, seconds and (after the decimal
//         separator) milliseconds, separated by the time separator, with the
//         locale's AM/PM text, or "AM"/"PM", before or after it (then hours
//         1 ... 12).
// Blanks around the parts are skipped. Text left after a date's time is not
// examined; a time alone must use the whole text. False for anything else.
bool TryStrToDateTime(std::string_view text, TDateTime& value, const TLocale& locale = Locale());
