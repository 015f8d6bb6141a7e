/*
 * Writes a real number as text in one of five forms with a locale's separators. AppendFloatText
 * deals with NaN and the infinities first, turns other values into decimal digits with ToDecimal,
 * cuts these with Round to what the form shows, and hands them to that form's writer. The sign is
 * written after rounding, because Round clears it when nothing but zero is left. The writers
 * append to the caller's string and change no digits.
 */
#include "foundation/support/AdvFloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "foundation/support/Locales.h"

namespace {

constexpr int kMaxDigits = 18;

// value = 0.d1 d2 ... dcount x 10^exponent; no digits for zero.
struct TDecimal {
  bool negative = false;
  // Counts the whole digits when positive: 1234.5 is "12345" with exponent 4, and 0.05 is "5" with
  // exponent -1.
  int exponent = 0;
  int count = 0;
  char digits[kMaxDigits + 1] = {};

  // Places outside the stored digits read as '0', which supplies both dropped trailing zeros and
  // the zeros after the separator. For 0.05 with two decimals the indexes -1 and 0 give "05".
  char Digit(int index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

// The value's 18 significant digits, correctly rounded.
TDecimal ToDecimal(long double value) {
  TDecimal d;
  // signbit also sees the sign of -0.0, which Round later clears.
  d.negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  if (magnitude == 0) return d;
  char buffer[64];
  // The double conversion is much faster and gives the same digits for the
  // values a double holds, which are nearly all.
  const double narrow = static_cast<double>(magnitude);
  const auto result = static_cast<long double>(narrow) == magnitude
                          ? std::to_chars(buffer, buffer + sizeof buffer, narrow,
                                          std::chars_format::scientific, kMaxDigits - 1)
                          : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                          std::chars_format::scientific, kMaxDigits - 1);
  // "d.dddddddddddddddddde+XX"
  const char* p = buffer;
  for (; p < result.ptr && *p != 'e'; ++p) {
    if (*p != '.' && d.count < kMaxDigits) d.digits[d.count++] = *p;
  }
  int exponent = 0;
  // Skips the 'e' and the sign, since from_chars accepts no '+'.
  if (p + 2 <= result.ptr) std::from_chars(p + 2, result.ptr, exponent);
  // The text has one digit before its point and TDecimal none, hence the 1 added: 1.2345e+03
  // becomes exponent 4.
  d.exponent = (p + 1 < result.ptr && p[1] == '-' ? -exponent : exponent) + 1;
  return d;
}

// Keeps `keep` significant digits, rounding half away from zero, and drops
// trailing zeros. A result of zero loses its sign.
void Round(TDecimal& d, int keep) {
  // The value lies more than one place below the last digit shown, so it cannot round up: 0.004
  // with one decimal gives keep -1. A keep of 0 still can: 0.06 with one decimal becomes 0.1.
  if (keep < 0) {
    d.count = 0;
  } else if (keep < d.count) {
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
      int i = keep - 1;
      while (i >= 0 && d.digits[i] == '9') --i;
      // All the kept digits were nines, or none were kept, so the carry makes a new leading digit:
      // 9.996 cut to three digits becomes "1" with exponent 2, which is 10.
      if (i < 0) {
        d.digits[0] = '1';
        d.count = 1;
        ++d.exponent;
      } else {
        ++d.digits[i];
        // The nines behind the raised digit turn to zeros and are dropped: 1.2996 cut to four
        // digits leaves "13".
        d.count = i + 1;
      }
    }
  }
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
  // Zero has one form, without sign and with exponent 0, whatever it was rounded from.
  if (d.count == 0) {
    d.negative = false;
    d.exponent = 0;
  }
}

void AppendExponent(std::string& out, int exponent, bool force_sign, int min_digits) {
  out += 'E';
  if (exponent < 0) {
    out += '-';
  } else if (force_sign) {
    out += '+';
  }
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::abs(exponent));
  const int length = static_cast<int>(result.ptr - buffer);
  if (length < min_digits) out.append(min_digits - length, '0');
  out.append(buffer, result.ptr);
}

// The whole part (grouped when thousands is not empty), then `decimals`
// decimals.
void AppendFixed(std::string& out, const TDecimal& d, int decimals, std::string_view separator,
                 std::string_view thousands) {
  if (d.exponent <= 0) {
    out += '0';
  } else {
    for (int i = 0; i < d.exponent; ++i) {
      // A separator goes before a digit when the whole digits still to come are a multiple of
      // three: 1234567 gets one at i = 1 and i = 4. The test on i keeps 123456 from starting with
      // one.
      if (i > 0 && !thousands.empty() && (d.exponent - i) % 3 == 0) out += thousands;
      out += d.Digit(i);
    }
  }
  if (decimals <= 0) return;
  out += separator;
  for (int i = 0; i < decimals; ++i) out += d.Digit(d.exponent + i);
}

void AppendGeneral(std::string& out, const TDecimal& d, int precision, int exponent_digits,
                   std::string_view separator) {
  if (d.count == 0) {
    out += '0';
    return;
  }
  // 0.0001 has exponent -3 and is still written out; 0.00001 has -4 and becomes "1E-5".
  if (d.exponent > precision || d.exponent < -3) {
    out += d.digits[0];
    if (d.count > 1) {
      out += separator;
      out.append(d.digits + 1, d.count - 1);
    }
    AppendExponent(out, d.exponent - 1, false, exponent_digits);
    return;
  }
  if (d.exponent <= 0) {
    out += '0';
    out += separator;
    out.append(-d.exponent, '0');
    out.append(d.digits, d.count);
    return;
  }
  // 1500 is held as "15" with exponent 4, so Digit fills in the last two zeros.
  for (int i = 0; i < d.exponent; ++i) out += d.Digit(i);
  if (d.count > d.exponent) {
    out += separator;
    out.append(d.digits + d.exponent, d.count - d.exponent);
  }
}

void AppendScientific(std::string& out, const TDecimal& d, int precision, int exponent_digits,
                      std::string_view separator) {
  out += d.Digit(0);
  if (precision > 1) {
    out += separator;
    for (int i = 1; i < precision; ++i) out += d.Digit(i);
  }
  // Zero has exponent 0, from which the subtraction would make -1.
  AppendExponent(out, d.count == 0 ? 0 : d.exponent - 1, true, exponent_digits);
}

// The currency forms: '$' stands for the symbol, '1' for the amount.
constexpr std::string_view kPositiveCurrency[4] = {"$1", "1$", "$ 1", "1 $"};
constexpr std::string_view kNegativeCurrency[16] = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                    "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                    "$ -1", "1- $", "($ 1)", "(1 $)"};

void AppendCurrency(std::string& out, const TDecimal& d, int decimals, const TLocale& locale) {
  std::string_view form;
  if (d.negative) {
    // The negative forms bring their own minus or brackets, so AppendFloatText adds no sign for
    // currency. The clamp keeps an odd locale value inside the table.
    form = kNegativeCurrency[std::clamp(locale.negative_currency_format, 0, 15)];
  } else {
    form = kPositiveCurrency[std::clamp(locale.currency_format, 0, 3)];
  }
  for (char c : form) {
    if (c == '$') {
      out += locale.currency_string;
    } else if (c == '1') {
      AppendFixed(out, d, decimals, LocaleCharacterText(locale.decimal_separator),
                  LocaleCharacterText(locale.thousand_separator));
    } else {
      out += c;
    }
  }
}

bool AppendSpecial(std::string& out, long double value) {
  if (std::isnan(value)) {
    out += "NAN";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-INF" : "INF";
  } else {
    return false;
  }
  return true;
}

}  // namespace

void AppendFloatText(std::string& out, long double value, TFloatForm form, int precision,
                     int digits, const TLocale& locale) {
  // Must come before ToDecimal, whose parsing expects digits.
  if (AppendSpecial(out, value)) return;
  const std::string_view separator = LocaleCharacterText(locale.decimal_separator);
  TDecimal d = ToDecimal(value);
  if (form == TFloatForm::General || form == TFloatForm::Exponent) {
    // With at least one digit kept, a value other than zero cannot round to zero in these two
    // forms.
    precision = std::clamp(precision, 1, kMaxDigits);
    digits = std::clamp(digits, 0, 4);
    Round(d, precision);
    if (d.negative) out += '-';
    if (form == TFloatForm::General) {
      AppendGeneral(out, d, precision, digits, separator);
    } else {
      AppendScientific(out, d, precision, digits, separator);
    }
    return;
  }
  digits = std::clamp(digits, 0, kMaxDigits);
  // Round counts from the first significant digit, so the whole digits are added to the decimals:
  // 1234.567 with two decimals keeps 4 + 2 digits and gives 1234.57.
  Round(d, d.exponent + digits);
  if (form == TFloatForm::Currency) {
    AppendCurrency(out, d, digits, locale);
    return;
  }
  if (d.negative) out += '-';
  const std::string_view thousands =
      form == TFloatForm::Number ? LocaleCharacterText(locale.thousand_separator) : "";
  AppendFixed(out, d, digits, separator, thousands);
}
