/*
 * Converts between the clock's fractions of a day and whole milliseconds, and settles the row
 * text, hour format and dialog range built on them. The set conversions, the row text and the
 * dialog check all go through the same two scaling functions, so they agree on units.
 */
#include "views/filters/TimeRangeRules.h"

#include <cmath>

#include "controls/TwinClockRanges.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/support/DateTimeFormats.h"

int64_t FractionToMilliseconds(double fraction, int64_t scale) {
  // Rounds rather than truncates, so a fraction that falls just short of a whole millisecond is
  // not cut to the one before. With a scale of 86400000, 0.375 gives 32400000, which is 09:00.
  return static_cast<int64_t>(std::llround(fraction * static_cast<double>(scale)));
}

double MillisecondsToFraction(int64_t milliseconds, int64_t scale) {
  // A scale of zero gives 0 instead of a division by zero.
  return scale != 0 ? static_cast<double>(milliseconds) / static_cast<double>(scale) : 0;
}

void ClockRangesToSet(const TClockRanges& clock, TAdvLargeSet& set) {
  set.Clear();
  for (int32_t i = 0; i < clock.GetRangeCount(); ++i) {
    const TClockRange range = clock.GetRange(i);
    set.AddRange(FractionToMilliseconds(range.start, kMillisecondsPerDay),
                 FractionToMilliseconds(range.end, kMillisecondsPerDay));
  }
}

std::vector<TClockRange> SetToClockRanges(const TAdvLargeSet& set) {
  std::vector<TClockRange> ranges;
  ranges.reserve(static_cast<std::size_t>(set.Count()));
  for (int32_t i = 0; i < set.Count(); ++i) {
    const TAdvRange<int64_t>& range = set.GetRange(i);
    ranges.push_back({MillisecondsToFraction(range.Start, kMillisecondsPerDay),
                      MillisecondsToFraction(range.Finish, kMillisecondsPerDay)});
  }
  return ranges;
}

std::string TimeRangeRow(int64_t start, int64_t finish) {
  return FormatDateTime("HH:nn", MillisecondsToFraction(start, kMillisecondsPerDay)) + " - " +
         FormatDateTime("HH:nn", MillisecondsToFraction(finish, kMillisecondsPerDay));
}

TClockFmt ClockFormatOf(const TLocale& locale) {
  return locale.short_time_format.find('a') != std::string::npos ? TClockFmt::cfampm
                                                                 : TClockFmt::cf24;
}

bool DialogRange(double from, double to, int64_t scale, int64_t& start, int64_t& finish) {
  start = FractionToMilliseconds(from, scale);
  finish = FractionToMilliseconds(to, scale);
  // Tested after rounding, so a time within half a millisecond of midnight counts too. From 0.75
  // to 0 gives 64800000 to 86400000, and midnight to midnight gives the whole day.
  if (finish == 0) finish = scale;
  return start <= finish;
}
