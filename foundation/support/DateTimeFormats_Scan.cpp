// Reading date-times in the locale's formats.

#include <cstddef>
#include <cstdint>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/DateTimeFormats.h"

namespace {

// Years of one or two digits fall within this many years of the current one.
constexpr int kTwoDigitYearWindow = 50;

enum class TDateOrder { kMonthDayYear, kDayMonthYear, kYearMonthDay };

// The order of the first d, m or y of a format; month first when it has none.
TDateOrder DateOrderOf(std::string_view format) {
  for (char c : format) {
    switch (AsciiUpper(c)) {
      case 'Y':
        return TDateOrder::kYearMonthDay;
      case 'M':
        return TDateOrder::kMonthDayYear;
      case 'D':
        return TDateOrder::kDayMonthYear;
      default:
        break;
    }
  }
  return TDateOrder::kMonthDayYear;
}

// Reads the text from left to right through one cursor, at_, which each successful scan moves past
// what it matched. A failed ScanDate or ScanTime can leave the cursor part way, so Restart must
// come before another reading. The text and the locale are referenced, not copied, and must
// outlive the scanner.
class TDateTimeScanner {
 public:
  TDateTimeScanner(std::string_view text, const TLocale& locale)
      : text_(text),
        locale_(locale),
        date_separator_(LocaleCharacterText(locale.date_separator)),
        time_separator_(LocaleCharacterText(locale.time_separator)),
        decimal_separator_(LocaleCharacterText(locale.decimal_separator)) {}

  bool AtEnd() const { return at_ >= text_.size(); }
  void Restart() { at_ = 0; }
  bool ScanDate(TDateTime& date);
  bool ScanTime(TDateTime& time);

 private:
  void SkipBlanks();
  bool ScanNumber(int& number, int& digits);
  bool ScanText(std::string_view separator);
  bool ScanSymbol(std::string_view symbol);
  bool ScanMeridiem(int& base_hour);

  std::string_view text_;
  const TLocale& locale_;
  std::string_view date_separator_;
  std::string_view time_separator_;
  std::string_view decimal_separator_;
  std::size_t at_ = 0;
};

void TDateTimeScanner::SkipBlanks() {
  while (at_ < text_.size() && text_[at_] == ' ') ++at_;
}

// Up to four digits: reading stops once the number reaches 1000.
bool TDateTimeScanner::ScanNumber(int& number, int& digits) {
  SkipBlanks();
  std::size_t end = at_;
  int n = 0;
  // The limit is on the value, so leading zeros do not count towards it: "20240115" stops after
  // 2024, while "00012" is read whole as 12 with five digits. It also keeps n below 10000, so n
  // cannot overflow.
  while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9' && n < 1000) {
    n = n * 10 + (text_[end] - '0');
    ++end;
  }
  if (end == at_) return false;
  digits = static_cast<int>(end - at_);
  number = n;
  at_ = end;
  return true;
}

// A separator (one character, in its UTF-8 form) after blanks.
bool TDateTimeScanner::ScanText(std::string_view separator) {
  SkipBlanks();
  if (text_.substr(at_, separator.size()) == separator) {
    at_ += separator.size();
    return true;
  }
  return false;
}

bool TDateTimeScanner::ScanSymbol(std::string_view symbol) {
  // An empty symbol would match at any position, so a locale with an empty AM text would turn
  // every time into a morning one.
  if (symbol.empty()) return false;
  SkipBlanks();
  if (text_.size() - at_ >= symbol.size() &&
      AsciiEqualsIgnoreCase(text_.substr(at_, symbol.size()), symbol)) {
    at_ += symbol.size();
    return true;
  }
  return false;
}

// 0 for AM, 12 for PM; false when neither is there.
bool TDateTimeScanner::ScanMeridiem(int& base_hour) {
  if (ScanSymbol(locale_.time_am_string) || ScanSymbol("AM")) {
    base_hour = 0;
  } else if (ScanSymbol(locale_.time_pm_string) || ScanSymbol("PM")) {
    base_hour = 12;
  } else {
    return false;
  }
  return true;
}

bool TDateTimeScanner::ScanDate(TDateTime& date) {
  const TDateOrder order = DateOrderOf(locale_.short_date_format);
  int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
  if (!(ScanNumber(n1, l1) && ScanText(date_separator_) && ScanNumber(n2, l2))) {
    return false;
  }
  // The current year, read only when the text needs it.
  auto current_year = [] { return DateYear(DateNow()); };
  int year = 0, month = 0, day = 0;
  if (ScanText(date_separator_)) {
    if (!ScanNumber(n3, l3)) return false;
    int year_digits = l3;
    switch (order) {
      case TDateOrder::kMonthDayYear:
        year = n3, month = n1, day = n2;
        break;
      case TDateOrder::kDayMonthYear:
        year = n3, month = n2, day = n1;
        break;
      case TDateOrder::kYearMonthDay:
        year = n1, month = n2, day = n3, year_digits = l1;
        break;
    }
    // The number of digits decides, not the value, so "0024" stays the year 24. With 2024 as the
    // current year the base is 1974: 80 becomes 1980 and is kept, 30 becomes 1930, lies below the
    // base and moves to 2030.
    if (year_digits <= 2) {
      const int century_base = current_year() - kTwoDigitYearWindow;
      year += century_base / 100 * 100;
      if (year < century_base) year += 100;
    }
  } else {
    year = current_year();
    if (order == TDateOrder::kMonthDayYear) {
      month = n1, day = n2;
    } else {
      month = n2, day = n1;
    }
  }
  // Accepts a separator after the year, as in "24.12.2024.". Skipping the blanks as well lets
  // AtEnd hold for a date with trailing blanks, so that no time is then expected.
  ScanText(date_separator_);
  SkipBlanks();
  return DateTryEncode(year, month, day, date);
}

bool TDateTimeScanner::ScanTime(TDateTime& time) {
  // -1 means no AM or PM text was found, which leaves the hour on the 24-hour clock.
  int base_hour = -1;
  if (ScanMeridiem(base_hour)) SkipBlanks();
  int hour = 0, minute = 0, second = 0, millisecond = 0, digits = 0;
  if (!ScanNumber(hour, digits)) return false;
  if (ScanText(time_separator_)) {
    if (!ScanNumber(minute, digits)) return false;
    if (ScanText(time_separator_)) {
      if (!ScanNumber(second, digits)) return false;
      // The digits count milliseconds and are not a decimal fraction: ".5" is 5 milliseconds.
      if (ScanText(decimal_separator_) && !ScanNumber(millisecond, digits)) return false;
    }
  }
  if (base_hour < 0) ScanMeridiem(base_hour);
  if (base_hour >= 0) {
    // Hour 12 counts as 0 before the base is added: 12 AM gives 0, 12 PM gives 12 and 1 PM gives
    // 13.
    if (hour == 0 || hour > 12) return false;
    if (hour == 12) hour = 0;
    hour += base_hour;
  }
  SkipBlanks();
  return TimeTryEncode(hour, minute, second, millisecond, time);
}

}  // namespace

bool TryStrToDateTime(std::string_view text, TDateTime& value, const TLocale& locale) {
  TDateTimeScanner scanner(text, locale);
  TDateTime date = 0;
  TDateTime time = 0;
  // A date alone keeps time at 0. When the text after the date is no time, the whole text is tried
  // again as a time; value is written only on success.
  if (scanner.ScanDate(date) && (scanner.AtEnd() || scanner.ScanTime(time))) {
    value = DateCombine(date, time);
    return true;
  }
  // ScanDate may already have taken a number: for "10:30" it reads the 10 before it misses the
  // date separator.
  scanner.Restart();
  if (scanner.ScanTime(time) && scanner.AtEnd()) {
    value = time;
    return true;
  }
  return false;
}
