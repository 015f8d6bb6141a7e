#include "platform/LargeArrays.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A vector growing from heap blocks into system blocks of 2 MB and more, and
// back, keeps every value and frees each block the way it was made.
TEST(LargeArrays, GrowingAcrossTheHugePageSizeKeepsTheValues) {
  std::vector<uint64_t, platform::LargeArrayAllocator<uint64_t>> values;
  constexpr uint64_t kCount = 3 << 20;  // 24 MB, grown through every size
  for (uint64_t i = 0; i < kCount; ++i) values.push_back(i * 0x9E3779B97F4A7C15ull);
  for (uint64_t i = 0; i < kCount; i += 4093) ASSERT_EQ(values[i], i * 0x9E3779B97F4A7C15ull);
  values.resize(1000);
  values.shrink_to_fit();
  EXPECT_EQ(values[999], 999 * 0x9E3779B97F4A7C15ull);
  std::vector<uint64_t, platform::LargeArrayAllocator<uint64_t>>().swap(values);
  EXPECT_EQ(values.capacity(), 0u);
}

}  // namespace
