// Durations as text.

#include <cstddef>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/DateTimeFormats.h"
#include "foundation/support/Locales.h"
#include "foundation/support/internal/DateText.h"

namespace {

// Hours, minutes and seconds of a duration, joined by the time separator.
void AppendClock(std::string& text, int64_t milliseconds, std::string_view separator) {
  // Hours are not reduced modulo 24, so a long duration keeps counting past a day, while minutes
  // and seconds are cut to 0 ... 59 by the remainder. 5025000 ms gives 1 hour, 83 % 60 = 23
  // minutes and 5025 % 60 = 45 seconds.
  date_text::AppendNumber(text, milliseconds / 3600000, 2);
  text += separator;
  date_text::AppendNumber(text, milliseconds / 60000 % 60, 2);
  text += separator;
  date_text::AppendNumber(text, milliseconds / 1000 % 60, 2);
}

}  // namespace

std::string DurationToString(int64_t milliseconds) {
  std::string text;
  AppendClock(text, milliseconds, LocaleCharacterText(Locale().time_separator));
  return text;
}

std::string DurationToStringMilliseconds(int64_t milliseconds) {
  const TLocale& locale = Locale();
  std::string text;
  AppendClock(text, milliseconds, LocaleCharacterText(locale.time_separator));
  text += LocaleCharacterText(locale.decimal_separator);
  // Three digits keep the place value: 1005 ms ends in 005, not 5.
  date_text::AppendNumber(text, milliseconds % 1000, 3);
  return text;
}

int64_t StringToDuration(std::string_view text) {
  static constexpr int64_t kUnits[4] = {3600000, 60000, 1000, 1};
  const std::string_view separator = LocaleCharacterText(Locale().time_separator);
  // An empty separator would be found at once at each start without moving it forward, so the
  // whole text is read as hours here.
  if (separator.empty()) return int64_t{StringToInteger(text)} * kUnits[0];
  int64_t total = 0;
  std::size_t start = 0;
  for (int field = 0; field < 4; ++field) {
    const std::size_t end = text.find(separator, start);
    const std::string_view part =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // The position of a field picks its unit: with ':' as separator, "1:02:03" adds 3600000,
    // 120000 and 3000 to give 3723000. Fields that are absent add nothing, and text after a fourth
    // separator is not looked at.
    total += StringToInteger(part) * kUnits[field];
    if (end == std::string_view::npos) break;
    start = end + separator.size();
    // Blanks that begin a field after a separator are passed over.
    if (separator != " ") {
      while (start < text.size() && text[start] == ' ') ++start;
    }
  }
  return total;
}

std::string DateDurationToString(TDateTime value) {
  const std::string_view separator = LocaleCharacterText(Locale().time_separator);
  const double hours = value * 24;
  std::string text;
  // The bounds keep the cast to 64 bits defined; NaN fails both comparisons and so also gives 0.
  // Whole days count as hours, so 1.5 starts with 36.
  date_text::AppendNumber(text, hours > -9.0e18 && hours < 9.0e18 ? static_cast<int64_t>(hours) : 0,
                          2);
  // The pattern begins with the separator because the hours already stand in the text;
  // AppendDateTime then adds only the minutes and seconds.
  std::string pattern(separator);
  pattern += "nn";
  pattern += separator;
  pattern += "ss";
  AppendDateTime(text, pattern, value, Locale());
  return text;
}
