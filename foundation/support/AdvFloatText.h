#pragma once

// The text forms of reals that Format and the number conversions share, in
// the platform's five forms, written with a locale's separators and currency.
//
// Digits: the value is first taken to 18 significant digits (correctly
// rounded), then rounded half away from zero to the digits the form shows. A
// value that rounds to zero is written without a sign. NaN and the
// infinities are "NAN", "INF" and "-INF" in every form.

#include <cstdint>
#include <string>

struct TLocale;

enum class TFloatForm : uint8_t {
  // precision significant digits (1..18), trailing zeros dropped, no
  // separator without a fraction; scientific ("1.5E-7", "1E20": the exponent
  // signed only when negative, at least `digits` digits) when the value has
  // more whole digits than precision or is below 0.0001.
  General,
  // "d.dddE+ddd": precision significant digits (1..18), the exponent always
  // signed, at least `digits` digits.
  Exponent,
  // "-ddd.ddd" with `digits` decimals (0..18).
  Fixed,
  // Fixed with the thousand separator between groups of three whole digits.
  Number,
  // Number inside the locale's currency form (symbol, its place, the negative
  // form), `digits` decimals.
  Currency,
};

// Appends the text of value to out.
void AppendFloatText(std::string& out, long double value, TFloatForm form, int precision,
                     int digits, const TLocale& locale);
