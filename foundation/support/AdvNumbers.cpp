/*
 * Provides small numeric helpers for comparing, limiting, rounding to 64 bits and elementary
 * functions. The larger ones rest on the smaller: the constraining routines on the minimum,
 * ceiling and floor on TruncateToInt64, and RealPower on RealIntegerPower for whole exponents.
 * They share no state and can be called in any order.
 */
#include "foundation/support/AdvNumbers.h"

#include <cmath>
#include <limits>
#include <utility>

bool IntegerInRange(int32_t min, int32_t value, int32_t max) {
  return min <= value && value <= max;
}

int32_t IntegerMin(int32_t a, int32_t b) { return b < a ? b : a; }
int32_t IntegerMax(int32_t a, int32_t b) { return b > a ? b : a; }
uint32_t CardinalMin(uint32_t a, uint32_t b) { return b < a ? b : a; }
uint32_t CardinalMax(uint32_t a, uint32_t b) { return b > a ? b : a; }
int64_t Int64Min(int64_t a, int64_t b) { return b < a ? b : a; }
int64_t Int64Max(int64_t a, int64_t b) { return b > a ? b : a; }
// A comparison with NaN is false, so if either argument is NaN the first one is returned; the same
// holds for RealMax.
double RealMin(double a, double b) { return b < a ? b : a; }
double RealMax(double a, double b) { return b > a ? b : a; }

// The lower bound is tested first, so a value below min gives min even when max is smaller.
int32_t IntegerConstrain(int32_t value, int32_t min, int32_t max) {
  return value < min ? min : IntegerMin(value, max);
}

// A NaN value passes through unchanged.
double RealConstrain(double value, double min, double max) {
  return value < min ? min : RealMin(value, max);
}

int32_t IntegerAbs(int32_t value) {
  // Through unsigned arithmetic, so that the most negative value wraps to
  // itself instead of overflowing.
  return value < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value)) : value;
}

double RealAbs(double value) { return std::fabs(value); }

int IntegerSign(int32_t value) { return (value > 0) - (value < 0); }

// Comparing instead of subtracting gives -1, 0 or 1 without overflow for operands far apart.
int IntegerCompare(int32_t a, int32_t b) { return (a > b) - (a < b); }
int CardinalCompare(uint32_t a, uint32_t b) { return (a > b) - (a < b); }
int WordCompare(uint16_t a, uint16_t b) { return (a > b) - (a < b); }
int Int64Compare(int64_t a, int64_t b) { return (a > b) - (a < b); }
// NaN on either side gives 0, as if the two were equal.
int RealCompare(double a, double b) { return (a > b) - (a < b); }

// Searches from the end, so the last of several equal values is found: 4 in {4, 7, 4} gives 2. An
// empty span gives -1.
int IntegerArrayIndexOf(std::span<const int32_t> values, int32_t value) {
  for (std::size_t i = values.size(); i-- > 0;) {
    if (values[i] == value) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Truncation toward zero, kept inside the 64-bit range (a cast of a value
// outside it would be undefined).
int64_t TruncateToInt64(double value) {
  // NaN fails both range tests below and would reach the cast, so it is handled first.
  if (std::isnan(value)) return 0;
  constexpr double kLimit = 9223372036854775808.0;  // 2^63
  // The bounds differ because 2^63 itself does not fit in int64_t, while -2^63 does.
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  if (value < -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

}  // namespace

int64_t RealCeiling(double value) {
  int64_t whole = TruncateToInt64(value);
  // Truncation already rounds negative values up, so only a positive fraction adds one: 2.1 gives
  // 3, -2.7 gives -2. At the upper limit the step is left out, as it would overflow.
  if (value - std::trunc(value) > 0 && whole < std::numeric_limits<int64_t>::max()) ++whole;
  return whole;
}

int64_t RealFloor(double value) {
  int64_t whole = TruncateToInt64(value);
  // The mirror case: -2.1 truncates to -2 and steps down to -3.
  if (value - std::trunc(value) < 0 && whole > std::numeric_limits<int64_t>::min()) --whole;
  return whole;
}

long double RealSine(long double radians) { return std::sin(radians); }
long double RealCosine(long double radians) { return std::cos(radians); }
long double RealArcTangent(long double value) { return std::atan(value); }

// Takes x first, whereas std::atan2 wants y first, hence the swap.
long double RealArcTangent2(long double x, long double y) { return std::atan2(y, x); }

// At 1 the division gives infinity, whose arc tangent is the right quarter turn. Beyond 1 in
// magnitude the root, and so the result, is NaN.
long double RealArcSine(long double x) { return std::atan(x / std::sqrt(1 - x * x)); }

long double RealArcCosine(long double x) { return std::atan(std::sqrt(1 - x * x) / x); }

long double RealIntegerPower(long double base, int32_t exponent) {
  // The magnitude as unsigned, so that the most negative exponent has one.
  uint32_t n = exponent < 0 ? 0u - static_cast<uint32_t>(exponent) : exponent;
  long double result = 1;
  long double square = base;
  while (n != 0) {
    // Multiplies in the squares that match the set bits of n: for 3 to the 5th, bits 1 and 4 give
    // 3 * 81 = 243.
    if (n & 1u) result *= square;
    n >>= 1;
    // Skipped after the last bit, where the square is no longer needed and might overflow.
    if (n != 0) square *= square;
  }
  return exponent < 0 ? 1 / result : result;
}

long double RealPower(long double base, long double exponent) {
  // Tested first, so 0 to the power 0 is 1.
  if (exponent == 0) return 1;
  if (base == 0 && exponent > 0) return 0;
  // Whole exponents avoid the logarithm, which is NaN for a negative base: -2 to the 3rd gives -8.
  // The bound keeps the cast within int32_t.
  if (std::trunc(exponent) == exponent && std::fabs(exponent) <= 2147483647.0L) {
    return RealIntegerPower(base, static_cast<int32_t>(exponent));
  }
  return std::exp(exponent * std::log(base));
}

long double RealLog10(long double value) {
  // log10(2) to the precision of long double.
  constexpr long double kLog10Of2 = 0.301029995663981195213738894724493027L;
  return std::log2(value) * kLog10Of2;
}

long double RealHypotenuse(long double a, long double b) {
  long double m = std::fabs(a);
  long double n = std::fabs(b);
  if (n > m) std::swap(m, n);
  // Also covers two zeros, which would otherwise divide 0 by 0.
  if (n == 0) return m;
  // Dividing by the larger side keeps the squares from overflowing: for 3 and 4 the ratio is 0.75,
  // the root 1.25 and the result 5.
  long double ratio = n / m;
  return m * std::sqrt(1 + ratio * ratio);
}
