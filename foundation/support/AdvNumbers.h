#pragma once

// Small routines on numbers: ranges, minima and maxima, the three-way
// comparisons that sorted lists and hash tables rest on, and the real
// arithmetic of charts and statistics. They hold no state and never raise.
//
// "Extended" values are long double, the 80-bit format of this platform.

#include <cstdint>
#include <span>

// min <= value <= max. Note the argument order.
bool IntegerInRange(int32_t min, int32_t value, int32_t max);

int32_t IntegerMin(int32_t a, int32_t b);
int32_t IntegerMax(int32_t a, int32_t b);
uint32_t CardinalMin(uint32_t a, uint32_t b);
uint32_t CardinalMax(uint32_t a, uint32_t b);
int64_t Int64Min(int64_t a, int64_t b);
int64_t Int64Max(int64_t a, int64_t b);
// For equal values (0.0 and -0.0) the first is returned.
double RealMin(double a, double b);
double RealMax(double a, double b);

// min when value < min, else the smaller of value and max (so max wins when
// min > max).
int32_t IntegerConstrain(int32_t value, int32_t min, int32_t max);
double RealConstrain(double value, double min, double max);

// The magnitude; the most negative integer wraps to itself.
int32_t IntegerAbs(int32_t value);
double RealAbs(double value);
// -1, 0 or 1.
int IntegerSign(int32_t value);

// -1 when a < b, 0 when equal, 1 when a > b; the default order of items.
int IntegerCompare(int32_t a, int32_t b);
int CardinalCompare(uint32_t a, uint32_t b);
int WordCompare(uint16_t a, uint16_t b);
int Int64Compare(int64_t a, int64_t b);
// 0 also when either is NaN.
int RealCompare(double a, double b);

// The index of the last occurrence of value, or -1.
int IntegerArrayIndexOf(std::span<const int32_t> values, int32_t value);

// Truncation toward zero, plus 1 when the fraction is above 0 (RealCeiling) or
// minus 1 when it is below 0 (RealFloor). Values beyond the 64-bit range give
// the nearest end of the range, NaN gives 0.
int64_t RealCeiling(double value);
int64_t RealFloor(double value);

long double RealSine(long double radians);
long double RealCosine(long double radians);
long double RealArcTangent(long double value);
// The angle of the point (x, y) in (-pi, pi]. Note the argument order.
long double RealArcTangent2(long double x, long double y);
// arctan(x / sqrt(1 - x^2)); meant for -1 < x < 1.
long double RealArcSine(long double x);
// arctan(sqrt(1 - x^2) / x); the arc cosine for 0 < x <= 1 only.
long double RealArcCosine(long double x);

// base^exponent by repeated squaring; 1 for exponent 0, the reciprocal for a
// negative exponent.
long double RealIntegerPower(long double base, int32_t exponent);
// 1 for exponent 0; 0 for base 0 and exponent > 0; RealIntegerPower for a
// whole exponent within the 32-bit range; else e^(exponent * ln base) (NaN
// for a negative base).
long double RealPower(long double base, long double exponent);
long double RealLog10(long double value);
// sqrt(a^2 + b^2) without overflow in the squares.
long double RealHypotenuse(long double a, long double b);
