/*
 * Checks the numeric helpers: ranges and limits, three-way comparison, rounding, powers and
 * angles. Expected values that can be exact use EXPECT_EQ, and results that pass through
 * logarithms or trigonometry get a tolerance of 1e-15. Many cases sit at the edges, such as
 * INT32_MIN, NaN, signed zero and values too large for the result type.
 */
#include "foundation/support/AdvNumbers.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Kept in long double to match the routines. Both sides are narrowed to double only at the
// comparison, because EXPECT_NEAR works in double.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

TEST(AdvNumbers, RangesMinimaAndConstraints) {
  EXPECT_TRUE(IntegerInRange(1, 5, 10));
  EXPECT_TRUE(IntegerInRange(1, 1, 1));
  EXPECT_FALSE(IntegerInRange(5, 1, 10));  // min, value, max
  EXPECT_EQ(CardinalMin(0xFFFFFFFFu, 1), 1u);
  EXPECT_EQ(CardinalMax(0xFFFFFFFFu, 1), 0xFFFFFFFFu);
  EXPECT_EQ(Int64Min(-1, INT64_MIN), INT64_MIN);
  EXPECT_EQ(IntegerMax(-3, -7), -3);
  // Equal values: the first comes back.
  EXPECT_FALSE(std::signbit(RealMin(0.0, -0.0)));
  // -0.0 and 0.0 compare equal, so only the sign bit shows which argument came back.
  EXPECT_TRUE(std::signbit(RealMax(-0.0, 0.0)));
  EXPECT_EQ(IntegerConstrain(-5, 0, 10), 0);
  EXPECT_EQ(IntegerConstrain(15, 0, 10), 10);
  EXPECT_EQ(IntegerConstrain(5, 10, 0), 10);  // min above max: min for a value below it,
  EXPECT_EQ(IntegerConstrain(15, 10, 0), 0);  // else max
  EXPECT_EQ(RealConstrain(2.5, 0, 1), 1.0);
  // +2147483648 does not fit in 32 bits, so the most negative value comes back unchanged.
  EXPECT_EQ(IntegerAbs(INT32_MIN), INT32_MIN);
  EXPECT_EQ(IntegerAbs(-7), 7);
  EXPECT_EQ(IntegerSign(-9), -1);
  EXPECT_EQ(IntegerSign(0), 0);
}

TEST(AdvNumbers, ComparesThreeWays) {
  // A result taken from the difference would fail here: INT32_MIN - INT32_MAX wraps to 1, the
  // wrong sign.
  EXPECT_EQ(IntegerCompare(INT32_MIN, INT32_MAX), -1);
  EXPECT_EQ(IntegerCompare(3, 3), 0);
  EXPECT_EQ(CardinalCompare(0x80000000u, 1), 1);  // unsigned
  EXPECT_EQ(WordCompare(0xFFFF, 0), 1);
  EXPECT_EQ(Int64Compare(-1, 1), -1);
  EXPECT_EQ(RealCompare(2.5, 1.5), 1);
  EXPECT_EQ(RealCompare(1.5, 2.5), -1);
  // NaN is neither below nor above 1.0, so a result of 0 does not prove that the values are equal.
  EXPECT_EQ(RealCompare(std::nan(""), 1.0), 0);
  std::vector<int32_t> values = {4, 7, 4, 9};
  EXPECT_EQ(IntegerArrayIndexOf(values, 4), 2);  // the last occurrence
  EXPECT_EQ(IntegerArrayIndexOf(values, 5), -1);
  EXPECT_EQ(IntegerArrayIndexOf({}, 5), -1);
}

TEST(AdvNumbers, CeilingAndFloorTruncateThenStep) {
  // For -1.5 truncation gives -1, which is already the ceiling, and the floor steps down to -2.
  // For 1.5 it gives 1, and the ceiling steps up to 2. Values outside the 64-bit range stop at its
  // limits, and NaN gives 0.
  struct Case {
    double value;
    int64_t ceiling;
    int64_t floor;
  } cases[] = {
      {-1.5, -1, -2},
      {1.5, 2, 1},
      {2.0, 2, 2},
      {-2.0, -2, -2},
      {0.0, 0, 0},
      {1e300, INT64_MAX, INT64_MAX},
      {-1e300, INT64_MIN, INT64_MIN},
      {std::nan(""), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(RealCeiling(c.value), c.ceiling);
    EXPECT_EQ(RealFloor(c.value), c.floor);
  }
}

TEST(AdvNumbers, Powers) {
  EXPECT_EQ(RealPower(0, 0), 1);
  EXPECT_EQ(RealPower(0, 3), 0);
  EXPECT_EQ(RealPower(2, 10), 1024);  // exact, by squaring
  // A negative base has no real logarithm, so a whole exponent must be worked out by multiplying.
  EXPECT_EQ(RealPower(-2, 3), -8);
  EXPECT_EQ(RealPower(2, -2), 0.25);
  EXPECT_NEAR(static_cast<double>(RealPower(2, 0.5)), std::sqrt(2.0), 1e-15);
  EXPECT_TRUE(std::isinf(RealPower(10, 3e9)));  // beyond 32 bits: through e^x
  EXPECT_EQ(RealIntegerPower(3, 0), 1);
  EXPECT_EQ(RealIntegerPower(-3, 3), -27);
  EXPECT_EQ(RealIntegerPower(2, -3), 0.125);
  // INT32_MIN has no positive 32-bit counterpart, so the exponent cannot simply be negated in its
  // own type.
  EXPECT_EQ(RealIntegerPower(1, INT32_MIN), 1);
  EXPECT_NEAR(static_cast<double>(RealLog10(1000)), 3, 1e-15);
  EXPECT_NEAR(static_cast<double>(RealLog10(0.01)), -2, 1e-15);
}

TEST(AdvNumbers, AnglesAndHypotenuse) {
  // RealArcTangent2 takes x first.
  EXPECT_NEAR(static_cast<double>(RealArcTangent2(-1, 0)), static_cast<double>(kPi), 1e-15);
  // Here x is 0 and y is 1, straight up. Swapped arguments would give 0 instead of a quarter turn.
  EXPECT_NEAR(static_cast<double>(RealArcTangent2(0, 1)), static_cast<double>(kPi / 2), 1e-15);
  EXPECT_NEAR(static_cast<double>(RealArcTangent2(0, -1)), static_cast<double>(-kPi / 2), 1e-15);
  EXPECT_NEAR(static_cast<double>(RealArcSine(0.5)), static_cast<double>(kPi / 6), 1e-15);
  EXPECT_NEAR(static_cast<double>(RealArcCosine(0.5)), static_cast<double>(kPi / 3), 1e-15);
  EXPECT_NEAR(static_cast<double>(RealArcCosine(1)), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(RealSine(kPi / 2)), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(RealCosine(kPi)), -1, 1e-15);
  EXPECT_NEAR(static_cast<double>(RealArcTangent(1)), static_cast<double>(kPi / 4), 1e-15);
  EXPECT_EQ(RealHypotenuse(3, -4), 5);
  EXPECT_EQ(RealHypotenuse(0, -2), 2);
  EXPECT_EQ(RealHypotenuse(0, 0), 0);
  // The squares would overflow; the scaled form does not.
  const long double big = std::numeric_limits<long double>::max() / 2;
  // The true length is about 0.71 of the largest long double, so a finite result exists.
  EXPECT_TRUE(std::isfinite(RealHypotenuse(big, big)));
}

}  // namespace
