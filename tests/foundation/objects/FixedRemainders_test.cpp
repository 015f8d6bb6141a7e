#include "foundation/objects/FixedRemainders.h"

#include <cstdint>
#include <random>

#include <gtest/gtest.h>

namespace {

// Divisors and numbers at the edges of 32 bits (powers of two and their
// neighbours, the largest primes, 0 and 1), then a seeded sweep.
TEST(FixedRemainders, AgreeWithDivisionForEveryWidth) {
  const uint32_t divisors[] = {1,      2,          3,          7,           255,         1009,
                               65535,  65536,      65537,      2147483647u, 2147483648u, 2147483649u,
                               3000000019u, 4294967291u, 4294967294u, 4294967295u};
  const uint32_t numbers[] = {0,          1,          2,           1008,        1009,
                              65535,      65536,      2147483647u, 2147483648u, 4294967291u,
                              4294967294u, 4294967295u, 0x9E3779B9u, 0x7F4A7C15u, 123456789u};
  for (uint32_t divisor : divisors) {
    const TFixedRemainder remainder(divisor);
    EXPECT_EQ(remainder.Divisor(), divisor);
    for (uint32_t number : numbers) {
      EXPECT_EQ(remainder.Of(number), number % divisor) << number << " % " << divisor;
    }
  }
  std::mt19937 random(20261217);
  for (int i = 0; i < 200000; ++i) {
    // Small divisors as often as wide ones: a table's capacities start small.
    const uint32_t divisor = (random() >> (random() % 32)) | 1u;
    const uint32_t number = random();
    ASSERT_EQ(TFixedRemainder(divisor).Of(number), number % divisor) << number << " % " << divisor;
  }
  EXPECT_EQ(TFixedRemainder().Of(12345), 0u);
}

}  // namespace
