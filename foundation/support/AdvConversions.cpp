/*
 * Turns numbers into text and text into numbers, with the locale's separators for reals. Integers
 * go through two templates over std::to_chars and std::from_chars, whatever their width. Real text
 * is first rewritten into a scratch buffer in the one form std::from_chars reads, with '.' as the
 * separator, and the value is taken from there. The routines that raise and those with a default
 * share these parsers, so both accept the same texts.
 */
#include "foundation/support/AdvConversions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/support/AdvFloatText.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/Locales.h"

namespace {

template <class T>
std::string DecimalText(T value) {
  // The longest value, the lowest int64_t, takes 20 characters with its sign, so to_chars cannot
  // run out of room and its error code needs no test.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// An optional sign and decimal digits within T's range.
template <class T>
bool ParseInteger(std::string_view text, T& value) {
  const char* p = text.data();
  const char* end = p + text.size();
  bool negative = false;
  // The sign is taken here because from_chars reads none into an unsigned type; a second sign, as
  // in "+-5", therefore fails below.
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  uint64_t magnitude = 0;
  const auto result = std::from_chars(p, end, magnitude);
  // Refuses, in turn, an empty text or a lone sign, a magnitude beyond 64 bits, and anything left
  // after the digits.
  if (p == end || result.ec != std::errc() || result.ptr != end) return false;
  using Limits = std::numeric_limits<T>;
  // The negative range reaches one further: for int32_t "-2147483648" passes and "2147483648" does
  // not.
  const uint64_t limit = negative ? static_cast<uint64_t>(Limits::max()) + 1 : Limits::max();
  if (magnitude > limit) return false;
  // Negated while unsigned, where wrapping is defined, so the lowest value of T needs no positive
  // counterpart in T.
  value = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
  return true;
}

[[noreturn]] void InvalidInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

[[noreturn]] void InvalidReal(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

// A buffer on the stack for ordinary texts, on the heap for long ones.
class TScratch {
 public:
  // The capacity is final: Add does not check it, so the caller passes an upper bound of all it
  // will add. Up to 128 characters stay on the stack.
  explicit TScratch(std::size_t capacity)
      : heap_(capacity > sizeof stack_ ? capacity : 0, '\0'),
        data_(heap_.empty() ? stack_ : heap_.data()) {}
  void Add(char c) { data_[size_++] = c; }
  void Add(std::string_view s) {
    for (char c : s) Add(c);
  }
  std::string_view View() const { return {data_, size_}; }
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }

 private:
  char stack_[128];
  // Must stay declared before data_, whose initializer reads it. Since data_ may point into the
  // object itself, a scratch is handed on by reference, not copied.
  std::string heap_;
  char* data_;
  std::size_t size_ = 0;
};

// Reads the digits of text at i into out; returns how many.
std::size_t CopyDigits(std::string_view text, std::size_t& i, TScratch& out) {
  const std::size_t from = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') out.Add(text[i++]);
  return i - from;
}

// The power of ten of the first significant digit of a well-formed
// normalized real ("-0.05e3" gives 1), the exponent saturated.
int64_t DecimalExponent(std::string_view s) {
  std::size_t i = s.starts_with('-') ? 1 : 0;
  int64_t magnitude = 0;
  bool significant = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    // Counts the digits after the first nonzero one, so "0123" gives 2.
    if (significant) ++magnitude;
    significant |= s[i] != '0';
  }
  if (!significant && i < s.size() && s[i] == '.') {
    // Each zero after the separator lowers the power by one, and the first nonzero digit by one
    // more: "0.05" gives -2.
    for (++i; i < s.size() && s[i] == '0'; ++i) --magnitude;
    --magnitude;
  }
  const std::size_t e = s.find('e');
  if (e == std::string_view::npos) return magnitude;
  int64_t exponent = 0;
  // There is a character after the 'e', because ParseReal has already required exponent digits.
  const bool negative = s[e + 1] == '-';
  for (std::size_t k = e + 1; k < s.size(); ++k) {
    // Digits past the saturation point are skipped, so an exponent of any length cannot overflow;
    // a sign is skipped as well.
    if (s[k] >= '0' && s[k] <= '9' && exponent < 1000000) exponent = exponent * 10 + (s[k] - '0');
  }
  return magnitude + (negative ? -exponent : exponent);
}

// The value of a real's text (see the header) with the given decimal
// separator. Out of range: false when too large, a signed zero when too small.
bool ParseReal(std::string_view text, std::string_view separator, double& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Every character added stands for at least one of the text, the separator becoming a single
  // '.', so this capacity is enough.
  TScratch s(text.size() + 2);
  std::size_t i = 0;
  bool negative = false;
  // A leading '+' is dropped because from_chars accepts only '-' there; in the exponent it accepts
  // both.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (negative) s.Add('-');
  std::size_t digits = CopyDigits(text, i, s);
  // An empty separator would match at any position and put in a '.' that the text does not have.
  if (!separator.empty() && text.substr(i, separator.size()) == separator) {
    i += separator.size();
    s.Add('.');
    digits += CopyDigits(text, i, s);
  }
  // Digits on either side are enough: ".5" and "5." pass with a '.' separator, "." alone does not.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    s.Add('e');
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) s.Add(text[i++]);
    if (CopyDigits(text, i, s) == 0) return false;
  }
  if (i != text.size()) return false;
  const auto result = std::from_chars(s.begin(), s.end(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large fails; too small is a zero.
    if (DecimalExponent(s.View()) >= 0) return false;
    value = negative ? -0.0 : 0.0;
    return true;
  }
  return result.ec == std::errc() && result.ptr == s.end();
}

// text without every occurrence of each of the given (non-empty) pieces.
template <std::size_t N>
std::string WithoutAll(std::string_view text, const std::string_view (&pieces)[N]) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool removed = false;
    for (std::string_view piece : pieces) {
      // An empty piece would match without moving i on, and the loop would not end;
      // StringToIntegerGroupedDefault does pass one.
      if (!piece.empty() && text.substr(i, piece.size()) == piece) {
        i += piece.size();
        removed = true;
        break;
      }
    }
    // Characters that become neighbours through a removal are not looked at again: "aabb" without
    // "ab" leaves "ab".
    if (!removed) out += text[i++];
  }
  return out;
}

}  // namespace

std::string IntegerToString(int32_t value) { return DecimalText(value); }
std::string Int64ToString(int64_t value) { return DecimalText(value); }
std::string WordToString(uint16_t value) { return DecimalText(value); }
std::string CardinalToString(uint32_t value) { return DecimalText(value); }

std::string RealToString(double value) { return ExtendedToString(value); }

std::string ExtendedToString(long double value) {
  std::string out;
  AppendFloatText(out, value, TFloatForm::General, 15, 0, Locale());
  return out;
}

std::string RealToStringNumber(double value, int decimals) {
  std::string out;
  // A negative count stands for two decimals here, while RealToStringCurrency takes the locale's
  // count.
  AppendFloatText(out, value, TFloatForm::Number, 0, decimals < 0 ? 2 : decimals, Locale());
  return out;
}

std::string RealToStringCurrency(double value, int decimals) {
  const TLocale& locale = Locale();
  std::string out;
  AppendFloatText(out, value, TFloatForm::Currency, 0,
                  decimals < 0 ? locale.currency_decimals : decimals, locale);
  // Tests the argument, not the count used: with the locale's own count the zeros stay.
  if (decimals <= 0) return out;
  const std::string_view separator = LocaleCharacterText(locale.decimal_separator);
  const std::size_t at = out.rfind(separator);
  if (at == std::string::npos) return out;
  // In "$0.0500" the separator is at 2, so keep is 5 and the last two zeros go.
  const std::size_t keep = at + separator.size() + 2;
  while (out.size() > keep && out.back() == '0') out.pop_back();
  return out;
}

std::string BooleanToString(bool value) { return value ? "True" : "False"; }

int32_t StringToInteger(std::string_view text) {
  int32_t value = 0;
  if (!ParseInteger(text, value)) InvalidInteger(text);
  return value;
}

int32_t StringToInteger32(std::string_view text) { return StringToInteger(text); }

int32_t StringToIntegerDefault(std::string_view text, int32_t default_value) {
  int32_t value = 0;
  return ParseInteger(text, value) ? value : default_value;
}

int32_t StringToIntegerGroupedDefault(std::string_view text, int32_t default_value) {
  const char separator = Locale().thousand_separator;
  // Separators are removed wherever they stand, without a check of the grouping: with ',' both
  // "1,234" and "12,34" read as 1234.
  const std::string_view pieces[] = {LocaleCharacterText(separator),
                                     separator == '\xA0' ? " " : ""};
  return StringToIntegerDefault(WithoutAll(text, pieces), default_value);
}

int64_t StringToInt64(std::string_view text) {
  int64_t value = 0;
  if (!ParseInteger(text, value)) InvalidInteger(text);
  return value;
}

double StringToReal(std::string_view text) {
  double value = 0;
  if (!ParseReal(text, LocaleCharacterText(Locale().decimal_separator), value)) {
    InvalidReal(text);
  }
  return value;
}

double StringToRealDefault(std::string_view text, double default_value) {
  double value = 0;
  return ParseReal(text, LocaleCharacterText(Locale().decimal_separator), value) ? value
                                                                                 : default_value;
}

bool StringTryToReal(std::string_view text, const TCharSet& separators, double& value) {
  TScratch s(text.size() + 1);
  bool separated = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      s.Add(c);
    } else if (!separated && separators.Contains(c)) {
      // From here on a second separator falls to the last branch and fails the text.
      separated = true;
      s.Add('.');
    } else {
      return false;
    }
  }
  // Reached by the empty text and by a lone separator; both read as 0 and succeed.
  if (s.View().find_first_of("0123456789") == std::string_view::npos) {
    value = 0;
    return true;
  }
  double read = 0;
  const auto result = std::from_chars(s.begin(), s.end(), read);
  // Too large and too small values both fail here, unlike in ParseReal, and value keeps what the
  // caller had in it.
  if (result.ec != std::errc() || result.ptr != s.end()) return false;
  value = read;
  return true;
}

double StringCurrencyToReal(std::string_view text) {
  const TLocale& locale = Locale();
  const std::string_view pieces[] = {LocaleCharacterText(locale.thousand_separator),
                                     locale.currency_string};
  double value = 0;
  if (!ParseReal(WithoutAll(text, pieces), LocaleCharacterText(locale.decimal_separator), value)) {
    // Names the text as given, not the one with its pieces removed.
    InvalidReal(text);
  }
  // The currency type: a 64-bit count of ten-thousandths.
  constexpr double kLimit = 922337203685477.5807;
  // Written as a negated comparison so that a NaN would be refused too.
  if (!(std::fabs(value) <= kLimit)) InvalidReal(text);
  // Halves go to the even neighbour in the default rounding mode: 0.03125 becomes 312.5, then 312,
  // and returns as 0.0312.
  return std::nearbyint(value * 10000) / 10000;
}

double StringCurrencyToRealDefault(std::string_view text, double default_value) {
  try {
    // Goes through the raising routine so that a bad text and a value outside the currency range
    // both give the default.
    return StringCurrencyToReal(text);
  } catch (const EConvertError&) {
    return default_value;
  }
}
