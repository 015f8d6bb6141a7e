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

// Blocks of 2 MB and more start on a 2 MB boundary, the only place the
// system can put a huge page; each is whole and writable to its end.
TEST(LargeArrays, SystemBlocksStartOnAHugePageBoundary) {
  for (std::size_t bytes : {std::size_t{2} << 20, (std::size_t{5} << 20) + 12345, std::size_t{64} << 20}) {
    SCOPED_TRACE(bytes);
    auto* block = static_cast<unsigned char*>(platform::AllocateLarge(bytes));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::uintptr_t{2} << 20), 0u);
    block[0] = 1;
    block[bytes - 1] = 2;
    EXPECT_EQ(block[0] + block[bytes - 1], 3);
    platform::FreeLarge(block, bytes);
  }
}

}  // namespace
