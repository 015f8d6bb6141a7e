#pragma once

// The year of a date written without one (syslog's "Mar  1 00:12:34").
//
// A log is read after it was written, so its dates lie before the time it
// was last written to. The reference is that time: the input's modified
// time when it has one, else today by the clock in force. A date up to one
// day after the reference (a log written across a time-zone or clock
// difference) takes the reference's year; a later one was written the year
// before. 29 February takes the latest leap year that is not later.
//
// Each date is placed on its own: nothing carries from line to line, so a
// log read twice, or from the middle, dates its lines the same.

#include <cstddef>
#include <string_view>

#include "foundation/support/AdvDates.h"

class TStreamInput;

// The reference of an input's year-less dates: its modified time when above
// 0, else CurrentDate(). A null input has no modified time.
TDateTime SyslogReference(const TStreamInput* input);

// The year of month/day against the reference (a date-time above 0; 0 or
// less takes CurrentDate()). A month or day no year holds gives the
// reference's year, for the caller's conversion to refuse.
int SyslogYear(int month, int day, TDateTime reference);

// SyslogYear against the input's reference.
inline int SyslogYearOf(int month, int day, const TStreamInput* input) {
  return SyslogYear(month, day, SyslogReference(input));
}

// The words of a year-less stamp "Mon dd hh:nn:ss" at the start of `text`
// (blanks before each word passed over, so "Mar  1" reads day "1"): empty
// words where the text ends first. `end` is where the time word stops.
struct TSyslogStampWords {
  std::string_view month;
  std::string_view day;
  std::string_view time;
  std::size_t end = 0;
};
TSyslogStampWords SyslogStampWords(std::string_view text);
