#pragma once

// The time of day as most logs write it, "hh:mm:ss" (two digits each, ":"
// between, nothing after but blanks), read by hand: the general reader
// (TryStrToTimeOfDay) asks the locale for its time separator on every call,
// and a log gives a time on every line. Any other text is left to it.

#include <cstdint>
#include <string_view>

#include "foundation/support/AdvDates.h"

// True, with the time as a fraction of a day exactly as TryStrToTimeOfDay
// gives it, when the text is "hh:mm:ss" followed by blanks (' ') only;
// false, `value` untouched, for any other text (a one-digit hour, a
// fraction of a second, an AM/PM mark, leading blanks), which the caller
// then reads the general way.
inline bool TryReadClockTime(std::string_view text, TDateTime& value) {
  if (text.size() < 8) return false;
  const auto digit = [&](std::size_t i) { return static_cast<unsigned>(text[i] - '0'); };
  if (digit(0) > 9 || digit(1) > 9 || text[2] != ':' || digit(3) > 9 || digit(4) > 9 ||
      text[5] != ':' || digit(6) > 9 || digit(7) > 9) {
    return false;
  }
  for (std::size_t i = 8; i < text.size(); ++i) {
    if (text[i] != ' ') return false;
  }
  const int64_t hours = digit(0) * 10 + digit(1);
  const int64_t minutes = digit(3) * 10 + digit(4);
  const int64_t seconds = digit(6) * 10 + digit(7);
  // The general reader's sum and division, so the value is the same double.
  const int64_t total = hours * 3600000 + minutes * 60000 + seconds * 1000;
  value = static_cast<double>(total) / static_cast<double>(kMillisecondsPerDay);
  return true;
}
