#pragma once

// Small text helpers shared by the date sources; not part of the interface.

#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/support/AdvDates.h"

namespace date_text {

// Appends a decimal number with at least `digits` digits, zero-filled, the
// sign before the digits ("%.2d": 5 -> "05", -5 -> "-05").
inline void AppendNumber(std::string& out, int64_t value, int digits) {
  char buffer[24];
  char* end = buffer + sizeof buffer;
  char* p = end;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) out += '-';
  for (int i = static_cast<int>(end - p); i < digits; ++i) out += '0';
  out.append(p, end);
}

// A value rounded to the millisecond, as milliseconds from day 0 00:00 (its
// whole days and its time of day carry the value's sign); 0 for values
// beyond any calendar.
inline int64_t RoundedMilliseconds(TDateTime value) {
  if (!(std::fabs(value) < kDateDayLimit)) return 0;
  return std::llround(value * static_cast<double>(kMillisecondsPerDay));
}

}  // namespace date_text
