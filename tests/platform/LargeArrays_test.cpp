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

// A buffer appended to across the huge-page size (its pages moved, not
// copied, from the first system block on) keeps every value written; a copy
// is whole and apart, and a truncated buffer appends after what it kept.
TEST(LargeArrays, BufferGrowingByMovedPagesKeepsTheValues) {
  platform::LargeBuffer<uint32_t> values;
  constexpr uint32_t kCount = 5 << 20;  // 20 MB in steps of 1 to 7 values
  uint32_t written = 0;
  for (uint32_t step = 1; written < kCount; step = step % 7 + 1) {
    uint32_t* at = values.Append(step);
    for (uint32_t i = 0; i < step; ++i) at[i] = (written + i) * 2654435761u;
    written += step;
  }
  ASSERT_EQ(values.size(), written);
  EXPECT_GE(values.capacity(), values.size());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(values.data()) % (std::uintptr_t{2} << 20), 0u);
  for (uint32_t i = 0; i < written; ++i) ASSERT_EQ(values.data()[i], i * 2654435761u) << i;

  platform::LargeBuffer<uint32_t> copy = values;
  values.Truncate(3);
  *values.Append(1) = 42;
  EXPECT_EQ(values.size(), 4u);
  EXPECT_EQ(values.data()[2], 2 * 2654435761u);
  EXPECT_EQ(values.data()[3], 42u);
  ASSERT_EQ(copy.size(), written);
  EXPECT_EQ(copy.data()[3], 3 * 2654435761u);
  EXPECT_EQ(copy.data()[written - 1], (written - 1) * 2654435761u);
}

// Growing a block keeps its used bytes whether it came from the heap or the
// system, and the grown block is writable to its end.
TEST(LargeArrays, GrowingABlockKeepsItsUsedBytes) {
  struct TCase {
    std::size_t bytes, used, grown;
  };
  for (const TCase& c : {TCase{1000, 1000, 3000}, TCase{1 << 20, 700000, 3 << 20},
                         TCase{2 << 20, 2 << 20, (8 << 20) + 5}, TCase{3 << 20, 100, (3 << 20) + 7}}) {
    SCOPED_TRACE(c.grown);
    auto* block = static_cast<unsigned char*>(platform::AllocateLarge(c.bytes));
    for (std::size_t i = 0; i < c.used; ++i) block[i] = static_cast<unsigned char>(i * 31 + 7);
    block = static_cast<unsigned char*>(platform::GrowLarge(block, c.bytes, c.used, c.grown));
    for (std::size_t i = 0; i < c.used; ++i) {
      ASSERT_EQ(block[i], static_cast<unsigned char>(i * 31 + 7)) << i;
    }
    block[c.grown - 1] = 9;
    EXPECT_EQ(block[c.grown - 1], 9);
    platform::FreeLarge(block, c.grown);
  }
}
