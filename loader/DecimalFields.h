#pragma once

// A field read as a count (sizes, ports, durations, codes): inline, so a
// format that reads several per line pays no call for each.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

// Only a text of 1 to 10 digits gives a value of its own; that value is
// `default_value` as well when it is 0 or does not fit a signed 32-bit
// integer (and `default_value` is 0). Above 2^31 - 1 (with another default)
// it wraps as a 32-bit integer does. Never raises.
inline int32_t ReadIntDef(std::string_view text, int32_t default_value) {
  // The rule in three steps: a text that is empty, longer than 10 characters
  // or not led by a digit gives the default; a signed conversion of it (its
  // ends trimmed to signs and digits) that gives 0 or fails with a default of
  // 0 gives the default; a digit run followed by anything gives the default.
  // Only a digit run can pass the last step, so its value decides the second.
  if (text.empty() || text.size() > 10 || !(text[0] >= '0' && text[0] <= '9')) {
    return default_value;
  }
  uint64_t value = 0;
  for (const char c : text) {
    if (!(c >= '0' && c <= '9')) return default_value;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  const bool fits = value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  const int64_t signed_value = fits ? static_cast<int64_t>(value) : default_value;
  if (signed_value == 0) return default_value;
  // Read as a 32-bit unsigned number, which wraps beyond 4294967295.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Seconds written with "." before their fraction ("1.5", "0.0004") as
// milliseconds, the fraction of a millisecond rounded to the nearest when
// `rounded`, else dropped; 0 for a text that is no such number, the most a
// hit holds for one beyond it.
inline uint32_t ReadDecimalSecondsAsMilliseconds(std::string_view text, bool rounded) {
  double seconds = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds, std::chars_format::fixed);
  if (error != std::errc() || stop != end || !(seconds >= 0)) return 0;
  const double milliseconds = rounded ? std::round(seconds * 1000) : std::trunc(seconds * 1000);
  if (milliseconds >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
    return std::numeric_limits<uint32_t>::max();
  }
  return static_cast<uint32_t>(milliseconds);
}

// A duration in milliseconds, worked out wide, as a hit holds it: 0 for one
// below 0 or no number at all, the most a hit holds for one beyond it.
inline uint32_t ClampedMilliseconds(double milliseconds) {
  if (!(milliseconds > 0)) return 0;
  if (milliseconds >= static_cast<double>(std::numeric_limits<uint32_t>::max())) {
    return std::numeric_limits<uint32_t>::max();
  }
  return static_cast<uint32_t>(milliseconds);
}
