#pragma once

// Small text helpers shared by the date sources; not part of the interface.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/support/AdvConversions.h"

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

// Raises the conversion error of the number routines with a message.
[[noreturn]] inline void RaiseConversionError(const std::string& message) {
  throw EConvertError(message);
}

// The text read as a 32-bit integer; raises the conversion error otherwise.
inline int ReadInteger(std::string_view text) { return StringToInteger(text); }

}  // namespace date_text
