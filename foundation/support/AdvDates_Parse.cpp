// Reading times and date-times.

#include <cstddef>
#include <cstdint>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/support/Locales.h"

namespace {

// Tests the ASCII digits alone, whatever the locale.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits as a 16-bit number (wrapping, as the parts are held).
uint16_t ReadDigits(std::string_view text, std::size_t& at) {
  uint16_t n = 0;
  while (at < text.size() && IsDigit(text[at])) {
    // The cast wraps at 65536 instead of failing, so "65537" reads as 1.
    n = static_cast<uint16_t>(n * 10 + (text[at] - '0'));
    ++at;
  }
  return n;
}

TDateTime TimeOfParts(uint16_t hours, uint16_t minutes, uint16_t seconds, uint16_t milliseconds) {
  // The sum needs 64 bits: 65535 hours are already 235926000000 ms. Parts are not range-checked,
  // so 25 hours give a value above 1.
  const int64_t total =
      int64_t{hours} * 3600000 + int64_t{minutes} * 60000 + int64_t{seconds} * 1000 + milliseconds;
  return static_cast<double>(total) / static_cast<double>(kMillisecondsPerDay);
}

}  // namespace

TDateTime StringToDateTime(std::string_view text) {
  TDateTime value = 0;
  if (!TryStrToDateTime(text, value)) {
    throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
  }
  return value;
}

bool StringTryToTime(std::string_view text, TDateTime& value) {
  const std::string_view locale_separator = LocaleCharacterText(Locale().time_separator);
  // The length of the separator at a position, 0 for none.
  auto separator_at = [&](std::size_t at) -> std::size_t {
    if (at >= text.size()) return 0;
    if (text[at] == '.' || text[at] == ':') return 1;
    // With an empty locale separator this comparison succeeds but yields length 0, which callers
    // read as no separator.
    return text.substr(at, locale_separator.size()) == locale_separator ? locale_separator.size()
                                                                        : 0;
  };
  auto is_blank = [](char c) { return c == 8 || c == 9 || c == 10 || c == 13 || c == 32; };

  std::size_t at = 0;
  while (at < text.size() && is_blank(text[at])) ++at;
  // Without a leading digit this is 0 and the position stays where it was.
  uint16_t hours = ReadDigits(text, at);
  uint16_t minutes = 0, seconds = 0, milliseconds = 0;
  std::size_t separator = separator_at(at);
  // Hours alone are not accepted as a time, yet the caller still gets them: "8" answers false with
  // value 8/24.
  if (separator == 0) {
    value = TimeOfParts(hours, 0, 0, 0);
    return false;
  }
  at += separator;
  minutes = ReadDigits(text, at);
  separator = separator_at(at);
  // The separator is consumed only when a digit follows. In "8:15:" the second ':' is left over,
  // and the suffix check below then answers false, with value still set to 08:15.
  if (separator != 0 && at + separator < text.size() && IsDigit(text[at + separator])) {
    at += separator;
    // Seconds take two digits at most and further digits are passed over, so "1:2:345" has 34
    // seconds.
    seconds = static_cast<uint16_t>(text[at++] - '0');
    if (at < text.size() && IsDigit(text[at])) {
      seconds = static_cast<uint16_t>(seconds * 10 + (text[at++] - '0'));
    }
    while (at < text.size() && IsDigit(text[at])) ++at;
    separator = separator_at(at);
    if (separator != 0) {
      at += separator;
      // The digits are a count of milliseconds, not a decimal fraction: "1:2:3.4" means 4 ms,
      // 3723004 ms in all.
      milliseconds = ReadDigits(text, at);
    }
  }
  bool ok = true;
  if (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size()) {
      // Only the first letter decides, so "P", "pm" and "PM" are equal and whatever follows the
      // letter is not examined.
      const char c = text[at];
      if (c == 'P' || c == 'p') {
        // 12 PM stays 12 and 8 PM becomes 20; on the other side 12 AM becomes 0.
        if (hours < 12) hours = static_cast<uint16_t>(hours + 12);
      } else if (c == 'A' || c == 'a') {
        if (hours >= 12) hours = static_cast<uint16_t>(hours - 12);
      } else {
        ok = false;
      }
    }
  }
  value = TimeOfParts(hours, minutes, seconds, milliseconds);
  return ok;
}

TDateTime StringToTime(std::string_view text) {
  TDateTime value = 0;
  // The partial value that a failed read leaves behind is discarded here.
  if (!StringTryToTime(text, value)) {
    throw EDateTime("", "'" + std::string(text) + "' is not a valid time");
  }
  return value;
}
