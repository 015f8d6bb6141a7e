#pragma once

// Conversions between numbers and text. Reals are written and read with the
// separators of Locale() (AdvFloatText.h gives the digit rules); integers are
// plain decimal.
//
// Reading: the routines without a default raise EConvertError, whose reason
// names the text ("'12a' is not a valid integer value"); their twins with a
// default never raise. Integer text is an optional sign and decimal digits,
// nothing else, within the type's range. Real text is an optional sign,
// digits with at most one decimal separator, and an optional exponent ("E"
// or "e", optional sign, digits), with blanks allowed around it; thousand
// separators are not accepted. Allocates nothing for texts of ordinary size.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/objects/AdvExceptions.h"

class TCharSet;

// The conversion error: a text that is not a number (or date) of the kind
// asked for. It has no sender and no method: its text is the message alone.
class EConvertError : public EAdvanced {
 public:
  using EAdvanced::EAdvanced;
  explicit EConvertError(std::string message) : EAdvanced("", std::move(message)) {}
  const char* ClassName() const override { return "EConvertError"; }
};

std::string IntegerToString(int32_t value);
std::string Int64ToString(int64_t value);
std::string WordToString(uint16_t value);
std::string CardinalToString(uint32_t value);

// The general form: up to 15 significant digits, no trailing zeros,
// scientific for large and tiny values ("1E20", "1.5E-7").
std::string RealToString(double value);
std::string ExtendedToString(long double value);
// Thousand separators and that many decimals ("%.*n").
std::string RealToStringNumber(double value, int decimals);
// The locale's currency form with that many decimals ("%.*m"), then, when
// decimals > 0, '0's dropped from the very end while more than two
// characters follow the (last) decimal separator: with 4 decimals 0.05 shows
// as "$0.05" and 0.1234 as "$0.1234"; a text that ends in the symbol or a
// parenthesis keeps its digits.
std::string RealToStringCurrency(double value, int decimals);
// "False" or "True".
std::string BooleanToString(bool value);

int32_t StringToInteger(std::string_view text);
int32_t StringToInteger32(std::string_view text);
int32_t StringToIntegerDefault(std::string_view text, int32_t default_value);
// As StringToIntegerDefault after removing every thousand separator of the
// locale and, when that separator is the no-break space, every plain space.
int32_t StringToIntegerGroupedDefault(std::string_view text, int32_t default_value);
int64_t StringToInt64(std::string_view text);
// The locale's decimal separator.
double StringToReal(std::string_view text);
double StringToRealDefault(std::string_view text, double default_value);
// Unsigned digits, then optionally one character of separators and the
// fraction's digits; nothing else (no sign, blank or exponent). No locale is
// involved. The empty text reads as 0.
bool StringTryToReal(std::string_view text, const TCharSet& separators, double& value);
// The text without every thousand separator and every occurrence of the
// currency symbol (case-sensitive), read as a real and rounded to four
// decimals (the currency range, about +-9.2e14).
double StringCurrencyToReal(std::string_view text);
double StringCurrencyToRealDefault(std::string_view text, double default_value);
