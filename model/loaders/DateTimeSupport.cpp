#include "model/loaders/DateTimeSupport.h"

#include <cmath>
#include <cstdlib>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/Locales.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes skipped before a date or a time.
bool IsBlank(char c) { return c == 8 || c == 9 || c == 10 || c == 13 || c == 32; }

void SkipBlanks(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
}

// A run of digits as a 16-bit number, wrapping as the parts are held.
uint16_t ReadNumber(std::string_view text, std::size_t& at) {
  uint16_t n = 0;
  while (at < text.size() && IsDigit(text[at])) {
    n = static_cast<uint16_t>(n * 10 + (text[at] - '0'));
    ++at;
  }
  return n;
}

// "%.2d".
void AppendTwoDigits(std::string& text, int value) {
  if (value < 10) text += '0';
  text += std::to_string(value);
}

bool IsLetter(char c) {
  // Bytes above 127 are taken as letters, so that the UTF-8 forms of the
  // locale's month names ("März") read as one run.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) > 127;
}

bool IsAsciiLetter(char c) { return static_cast<unsigned char>((c | 0x20) - 'a') < 26; }

// Equal but for the case of ASCII letters.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i], y = b[i];
    if (x != y && ((x ^ y) != 0x20 || !IsAsciiLetter(x))) return false;
  }
  return true;
}

// The first three bytes of a text, ASCII letters in lower case (other bytes
// may change too: a match is checked by SameLetters).
uint32_t FoldedKey(std::string_view text) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) |
          static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
          static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 16) |
         0x202020;
}

template <class Names>
uint16_t IndexOfName(const Names& names, std::string_view word) {
  if (word.size() < 3) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (SameLetters(names[i], word)) return static_cast<uint16_t>(i + 1);
    }
    return 0;
  }
  // Most words are checked against twelve names per date: compare three
  // folded bytes first.
  const uint32_t key = FoldedKey(word);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = names[i];
    if (name.size() == word.size() && FoldedKey(name) == key && SameLetters(name, word)) {
      return static_cast<uint16_t>(i + 1);
    }
  }
  return 0;
}

constexpr uint32_t EnglishKey(const char (&name)[4]) {
  return (static_cast<uint32_t>(name[0]) | static_cast<uint32_t>(name[1]) << 8 |
          static_cast<uint32_t>(name[2]) << 16) |
         0x202020;
}

// The month of an English short name by its folded key, 0 for none.
uint16_t EnglishShortMonth(uint32_t key) {
  switch (key) {
    case EnglishKey("jan"): return 1;
    case EnglishKey("feb"): return 2;
    case EnglishKey("mar"): return 3;
    case EnglishKey("apr"): return 4;
    case EnglishKey("may"): return 5;
    case EnglishKey("jun"): return 6;
    case EnglishKey("jul"): return 7;
    case EnglishKey("aug"): return 8;
    case EnglishKey("sep"): return 9;
    case EnglishKey("oct"): return 10;
    case EnglishKey("nov"): return 11;
    case EnglishKey("dec"): return 12;
    default: return 0;
  }
}

// 1..12 for a month name, 0 for none: three characters by the short names,
// others by the long ones; the locale's, then (english_too) the English.
uint16_t MonthOfWord(std::string_view word, bool english_too) {
  const TLocale& locale = Locale();
  if (word.size() == 3) {
    // Most logs write English short names and most locales keep them: when
    // the locale's name of that month is the word, no other can be.
    const uint16_t month = EnglishShortMonth(FoldedKey(word));
    if (month != 0 && SameLetters(locale.short_month_names[month - 1], word)) return month;
  }
  std::size_t characters = 0;  // UTF-8 continuation bytes are not counted
  for (char c : word) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  const bool short_name = characters == 3;
  uint16_t month =
      IndexOfName(short_name ? locale.short_month_names : locale.long_month_names, word);
  if (month == 0 && english_too) {
    month = short_name ? IndexOfName(kShortMonthNames, word) : IndexOfName(kMonthNames, word);
  }
  return month;
}

uint16_t ReadToken(std::string_view text, std::size_t& at, bool english_too) {
  if (at >= text.size()) return 0;
  if (IsDigit(text[at])) return ReadNumber(text, at);
  const std::size_t start = at;
  while (at < text.size() && IsLetter(text[at])) ++at;
  if (at == start) return 0;
  return MonthOfWord(text.substr(start, at - start), english_too);
}

void IncludeText(TCharSet& set, char locale_character) {
  if (static_cast<unsigned char>(locale_character) < 128) {
    set.Include(locale_character);
    return;
  }
  for (char c : LocaleCharacterText(locale_character)) set.Include(c);
}

// Time of day, layout and separator reading as this unit calls them: the
// exported names wrap them, so that the date routines call them directly
// rather than through the shared library's symbol table.

// What separates the parts of a time: "." and ":" always, and the locale's
// separator, a byte below 128 or else its UTF-8 form.
class TTimeSeparator {
 public:
  TTimeSeparator() : locale_(Locale().time_separator) {
    if (static_cast<unsigned char>(locale_) > 127) form_ = LocaleCharacterText(locale_);
  }
  // The separator's length at a position, 0 for none.
  std::size_t At(std::string_view text, std::size_t at) const {
    if (at >= text.size()) return 0;
    const char c = text[at];
    if (c == '.' || c == ':' || (c == locale_ && form_.empty())) return 1;
    if (form_.empty() || text.substr(at, form_.size()) != form_) return 0;
    return form_.size();
  }

 private:
  char locale_;
  std::string_view form_;
};

// TryStrToTimeOfDay.
bool ReadTimeOfDay(std::string_view text, TDateTime& value) {
  value = 0;
  const TTimeSeparator separators;
  std::size_t at = 0;
  SkipBlanks(text, at);
  uint16_t hours = ReadNumber(text, at);
  std::size_t separator = separators.At(text, at);
  if (separator == 0) return false;
  at += separator;
  const uint16_t minutes = ReadNumber(text, at);
  int seconds = 0, milliseconds = 0;
  separator = separators.At(text, at);
  if (separator != 0 && at + separator < text.size() && IsDigit(text[at + separator])) {
    at += separator;
    seconds = text[at++] - '0';
    if (at < text.size() && IsDigit(text[at])) seconds = seconds * 10 + (text[at++] - '0');
    while (at < text.size() && IsDigit(text[at])) ++at;
    separator = separators.At(text, at);
    if (separator != 0) {
      at += separator;
      // Three digits at most: a longer fraction ("123456" of a microsecond
      // clock) keeps its milliseconds.
      for (int digits = 0; digits < 3 && at < text.size() && IsDigit(text[at]); ++digits) {
        milliseconds = milliseconds * 10 + (text[at++] - '0');
      }
      while (at < text.size() && IsDigit(text[at])) ++at;
    }
  }
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size()) {
    const char c = text[at];
    if ((c == 'A' || c == 'a') && hours > 11) hours = static_cast<uint16_t>(hours - 12);
    if ((c == 'P' || c == 'p') && hours < 12) hours = static_cast<uint16_t>(hours + 12);
  }
  const int64_t total = int64_t{hours} * 3600000 + int64_t{minutes} * 60000 +
                        int64_t{seconds} * 1000 + milliseconds;
  value = static_cast<double>(total) / static_cast<double>(kMillisecondsPerDay);
  return true;
}

// The part a layout letter names: 0 day, 1 month, 2 year; -1 for others.
struct TLayoutParts {
  int8_t part[256] = {};
  constexpr TLayoutParts() {
    for (int8_t& p : part) p = -1;
    part['d'] = part['D'] = 0;
    part['m'] = part['M'] = 1;
    part['y'] = part['Y'] = 2;
  }
};
constexpr TLayoutParts kLayoutParts;

// GetDateLayout.
TDateLayout LayoutOf(std::string_view layout) {
  int parts[3] = {-1, -1, -1};  // day, month, year
  auto part_at = [&](std::size_t i) {
    return kLayoutParts.part[static_cast<unsigned char>(layout[i])];
  };
  // Only three tokens are read, so only the first three runs count (the
  // time after them is not scanned).
  int token = -1;
  for (std::size_t i = 0; i < layout.size() && token < 2;) {
    const int part = part_at(i++);
    if (part < 0) continue;
    parts[part] = ++token;
    while (i < layout.size() && part_at(i) >= 0) ++i;  // the rest of the run
  }
  if (parts[0] < 0 || parts[1] < 0 || parts[2] < 0) {
    throw EDateTime("", "Unable to determine the meaning of the date format '" +
                            std::string(layout) + "'");
  }
  return TDateLayout{parts[0], parts[1], parts[2]};
}

// DateSeparators.
TCharSet DateSeparatorSet() {
  static constexpr TCharSet kAlways(" -./\\");
  TCharSet set = kAlways;
  const TLocale& locale = Locale();
  IncludeText(set, locale.date_separator);
  IncludeText(set, locale.time_separator);
  return set;
}

bool TryLayoutDate(std::string_view text, std::string_view layout, bool english_too,
                   TDateTime& value) {
  value = 0;
  const TDateLayout positions = LayoutOf(layout);
  const TCharSet separators = DateSeparatorSet();
  std::size_t at = 0;
  SkipBlanks(text, at);
  uint16_t tokens[3] = {0, 0, 0};
  int count = 0;
  while (count < 3 && at < text.size()) {
    tokens[count++] = ReadToken(text, at, english_too);
    while (at < text.size() && separators.Contains(text[at])) ++at;
  }
  if (count < 3) return false;
  TDateTime date = 0;
  if (!TryEncodeDateParts(CompleteYear(tokens[positions.year]), tokens[positions.month],
                          tokens[positions.day], date)) {
    return false;
  }
  TDateTime time = 0;
  if (at < text.size() && ReadTimeOfDay(text.substr(at), time)) date += time;
  value = date;
  return true;
}

TDateTime LayoutDateOrRaise(std::string_view text, std::string_view layout, bool english_too) {
  TDateTime value = 0;
  if (!TryLayoutDate(text, layout, english_too, value)) {
    throw EDateTime("", "Unable to convert '" + std::string(text) + "' as '" +
                            std::string(layout) + "'");
  }
  return value;
}

}  // namespace

int MonthNameToNumber(std::string_view text) {
  const uint16_t month = IndexOfName(kShortMonthNames, text);
  return month == 0 ? 13 : month;
}

TCharSet DateSeparators() { return DateSeparatorSet(); }

TCharSet TimeSeparators() {
  TCharSet set(".:");
  IncludeText(set, Locale().time_separator);
  return set;
}

TDateLayout GetDateLayout(std::string_view layout) { return LayoutOf(layout); }

uint16_t ReadDateToken(std::string_view text, std::size_t& at) {
  return ReadToken(text, at, true);
}

bool TryStrToDateTimeAs(std::string_view text, std::string_view layout, TDateTime& value) {
  return TryLayoutDate(text, layout, true, value);
}

TDateTime StrToDateTimeAs(std::string_view text, std::string_view layout) {
  return LayoutDateOrRaise(text, layout, true);
}

bool TryDateTextToDateTime(std::string_view text, std::string_view layout, TDateTime& value) {
  return TryLayoutDate(text, layout, false, value);
}

TDateTime DateTextToDateTime(std::string_view text, std::string_view layout) {
  return LayoutDateOrRaise(text, layout, false);
}

// --- Time zones ----------------------------------------------------------------

void GetTimeZoneInfo(TTimeZoneInformation& information) {
  information = TimeZoneInformation();
}

void TimeZoneText(const TTimeZoneInformation& information, std::string& text) {
  const int32_t bias = information.bias;
  if (bias == 0) {
    text = "GMT";
    return;
  }
  const int32_t minutes = std::abs(bias);
  const std::string_view separator = LocaleCharacterText(Locale().time_separator);
  text.clear();
  text += bias < 0 ? '+' : '-';
  AppendTwoDigits(text, minutes / 60);
  text += separator;
  AppendTwoDigits(text, minutes % 60);
}

double StrToTimeZoneOffset(std::string_view text) {
  double offset = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') offset = StrToTimeOfDay(text.substr(i + 1));
    if (text[i] == '-') offset = -StrToTimeOfDay(text.substr(i + 1));
  }
  return offset;
}

// --- Times of day ------------------------------------------------------------------

bool TryStrToTimeOfDay(std::string_view text, TDateTime& value) {
  return ReadTimeOfDay(text, value);
}

TDateTime StrToTimeOfDay(std::string_view text) {
  TDateTime value = 0;
  if (!TryStrToTimeOfDay(text, value)) {
    throw EDateTime("", "'" + std::string(text) + "' is not a valid time");
  }
  return value;
}

// --- Unix and TAI64N times ------------------------------------------------------------

TDateTime UnixTimeToDateTime(std::string_view text) {
  std::size_t first = 0, last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  std::string_view number = text.substr(first, last - first);
  const bool negative = !number.empty() && number[0] == '-';
  if (!number.empty() && (number[0] == '-' || number[0] == '+')) number.remove_prefix(1);
  TCharSet points(".");
  points.Include(Locale().decimal_separator);
  double seconds = 0;
  if (number.find_first_of("0123456789") == std::string_view::npos ||
      !StringTryToReal(number, points, seconds)) {
    throw EDateTime("", "Unable to convert unix date: " + std::string(text));
  }
  const double days = (negative ? -seconds : seconds) / 86400;
  if (days > 2.9e6) return 0;
  return days + kUnixEpochDay;
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

TDateTime TAI64NToDateTime(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && HexDigit(text[at]) < 0) ++at;
  uint64_t label = 0;
  for (int i = 0; i < 16; ++i, ++at) {
    const int digit = at < text.size() ? HexDigit(text[at]) : -1;
    if (digit < 0) throw EDateTime("", "Unable to convert TAI64N date: " + std::string(text));
    label = label << 4 | static_cast<uint64_t>(digit);
  }
  uint32_t nanoseconds = 0;
  for (int i = 0; i < 8 && at < text.size() && HexDigit(text[at]) >= 0; ++i, ++at) {
    nanoseconds = nanoseconds << 4 | static_cast<uint32_t>(HexDigit(text[at]));
  }
  constexpr uint64_t kEpochLabel = uint64_t{1} << 62;
  const double seconds =
      static_cast<double>(static_cast<int64_t>(label - kEpochLabel)) - 10 + nanoseconds / 1e9;
  return seconds / 86400 + kUnixEpochDay;
}
