#pragma once

// The rules of the time-of-day frames, apart from their widgets so they are
// tested without a display: ranges of milliseconds since midnight against
// the clock's fractions of a day, the rows of the range list, the clock's
// hour format and what the times dialog accepts. Qt-free.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/TwinClocks.h"
#include "foundation/support/Locales.h"

class TAdvLargeSet;
class TClockRanges;

// The clock's step: a quarter of an hour.
inline constexpr double kTimeSnapStep = 1.0 / 96;

// A fraction of a day in milliseconds of a day of `scale` (86400000),
// rounded to the nearest whole millisecond.
int64_t FractionToMilliseconds(double fraction, int64_t scale);
double MillisecondsToFraction(int64_t milliseconds, int64_t scale);

// The set emptied and filled with the clock's ranges in milliseconds.
void ClockRangesToSet(const TClockRanges& clock, TAdvLargeSet& set);
// Each range of the set as the clock's fractions, in order.
std::vector<TClockRange> SetToClockRanges(const TAdvLargeSet& set);

// "09:00 - 17:30" for a range of milliseconds.
std::string TimeRangeRow(int64_t start, int64_t finish);

// The 12-hour clock when the locale's short time format holds a lower-case
// "a", else the 24-hour one.
TClockFmt ClockFormatOf(const TLocale& locale);

// The range the times dialog hands back from its two times (fractions of a
// day): each rounded to a millisecond; a "To" of midnight after a later
// "From" (or with it) ends the range at the day's end. False when the range
// would still end before it starts.
bool DialogRange(double from, double to, int64_t scale, int64_t& start, int64_t& finish);
