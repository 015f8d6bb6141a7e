/*
 * Holds the rules of a date choice without widgets: it turns the locale's short date format into a
 * Qt picker pattern, reads, sets and describes weekday flags, and checks and words a relative
 * span. The functions keep no state between calls. In the flags 0 is Sunday, 1 to 5 are Monday to
 * Friday and 6 is Saturday.
 */
#include "views/filters/DateFrameRules.h"

#include <algorithm>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"

namespace {

constexpr std::string_view kRelativeUnitNames[] = {"Days", "Weeks", "Months", "Quarters", "Years"};
// Monday first, as descriptions read; indexes into the Sunday-first flags.
constexpr int kDescriptionOrder[] = {1, 2, 3, 4, 5, 6, 0};
constexpr std::string_view kLongDayNamesSundayFirst[] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

}  // namespace

std::string DatePickerPattern(const TLocale& locale) {
  const std::string& format = locale.short_date_format;
  std::string pattern;
  std::string literal;
  // Literal text is gathered and quoted as one piece before the next field and at the end, since
  // Qt would read bare letters as fields. A quote inside is doubled: o'clock becomes 'o''clock'.
  const auto flush_literal = [&] {
    if (literal.empty()) return;
    pattern += '\'';
    for (char c : literal) pattern += c == '\'' ? std::string("''") : std::string(1, c);
    pattern += '\'';
    literal.clear();
  };
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    // Setting this bit lowers an ASCII letter, so D and d count as the same field.
    const char lower = static_cast<char>(c | 0x20);
    if (lower == 'd' || lower == 'm' || lower == 'y') {
      std::size_t run = 1;
      while (i + run < format.size() && (format[i + run] | 0x20) == lower) ++run;
      flush_literal();
      // Qt takes a small m for minutes, so months need the capital. With "-" as separator, d/m/yyy
      // becomes d'-'M'-'yyyy.
      const char field = lower == 'm' ? 'M' : lower;
      // Qt reads a year of two or four letters only.
      const std::size_t width = lower == 'y' ? (run <= 2 ? 2 : 4) : std::min<std::size_t>(run, 4);
      pattern.append(width, field);
      i += run;
    } else if (c == '/') {
      literal += LocaleCharacterText(locale.date_separator);
      ++i;
    } else if (c == '\'' || c == '"') {
      const std::size_t close = format.find(c, i + 1);
      // Without a closing quote the rest of the format is literal and the loop ends.
      const std::size_t end = close == std::string::npos ? format.size() : close;
      literal += format.substr(i + 1, end - i - 1);
      i = close == std::string::npos ? end : close + 1;
    } else {
      literal += c;
      ++i;
    }
  }
  flush_literal();
  return pattern;
}

bool AllWeekdays(const TDayFlags& days) {
  for (int day = 1; day <= 5; ++day)
    if (!days[day]) return false;
  return true;
}

bool WholeWeekend(const TDayFlags& days) { return days[0] && days[6]; }

void SetWeekdays(TDayFlags& days, bool chosen) {
  for (int day = 1; day <= 5; ++day) days[day] = chosen;
}

void SetWeekend(TDayFlags& days, bool chosen) {
  days[0] = chosen;
  days[6] = chosen;
}

std::string DayFlagsDescription(const TDayFlags& days) {
  std::string text;
  for (int day : kDescriptionOrder) {
    if (!days[day]) continue;
    text += ", ";
    text += kLongDayNamesSundayFirst[day];
  }
  // Sunday and Monday give ", Monday, Sunday", and the first two characters are cut. Empty text is
  // returned as it is, because substr(2) would throw on it.
  return text.empty() ? text : text.substr(2);
}

bool AnyDay(const TDayFlags& days) {
  for (bool day : days)
    if (day) return true;
  return false;
}

std::string_view RelativeUnitName(int32_t unit) {
  return unit >= 0 && unit < 5 ? kRelativeUnitNames[unit] : std::string_view();
}

int32_t ReadRelativeCount(std::string_view text, int32_t fallback) {
  return StringToIntegerGroupedDefault(text, fallback);
}

bool RelativeChoiceValid(std::string_view text, bool include_current) {
  // Unreadable text becomes -1 and fails. Zero passes only when the current period is included.
  const int32_t count = ReadRelativeCount(text, -1);
  return count > 0 || (count == 0 && include_current);
}

std::string IncludeCurrentCaption(int32_t unit) {
  return Format("Include current %s.", {StringSingular(StringLower(RelativeUnitName(unit)))});
}

std::string RelativeChoiceDescription(std::string_view text, int32_t unit, bool up_to_now) {
  // The text "3" with unit 1 and up_to_now gives "last 3 weeks up to now".
  return Format("last %s %s%s", {std::string(text), StringLower(RelativeUnitName(unit)),
                                 std::string(up_to_now ? " up to now" : "")});
}

// Backspace arrives as a character too and must pass, or typed digits could not be removed.
bool RelativeCountKeyAllowed(char32_t key) { return (key >= U'0' && key <= U'9') || key == U'\b'; }
