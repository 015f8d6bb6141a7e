#include "model/summaries/PoolReserves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/summaries/SummaryPools.h"
#include "model/summaries/Totals.h"
#include "platform/LargeArrays.h"

namespace {

constexpr std::size_t kReserveTestMB = std::size_t{1} << 20;

// A pool filled until it holds `bytes` of blocks, its items kept in `held`.
void ReserveTestFill(TSummaryPool& pool, std::vector<TRef<TSummary>>& held, std::size_t bytes) {
  while (pool.ReservedBytes() < bytes) held.emplace_back(pool.Make(TTotal::ClassInfo()));
}

// The calling thread's reserve for the life of the object.
class ReserveTestCurrent {
 public:
  explicit ReserveTestCurrent(TPoolReserve* reserve) : previous_(TPoolReserve::SetCurrent(reserve)) {}
  ~ReserveTestCurrent() { TPoolReserve::SetCurrent(previous_); }

 private:
  TPoolReserve* previous_;
};

// A large pool on a thread with a reserve takes its larger blocks from it;
// the blocks come back when the pool goes (here on another thread, as a
// merge frees a worker's copy) and serve the next fill without a new
// mapping: the second pass touches only pages the first one wrote.
TEST(PoolReserves, APoolsHugeBlocksComeFromTheReserveAndServeTheNextPass) {
  TPoolReserve* reserve = TPoolReserve::New();
  ReserveTestCurrent current(reserve);
  std::size_t mapped = 0;
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    TSummaryPool* pool = TSummaryPool::New();
    std::vector<TRef<TSummary>> held;
    ReserveTestFill(*pool, held, 24 * kReserveTestMB);
    for (std::size_t n = 0; n < held.size(); ++n) held[n]->SetHits(n);
    for (std::size_t n = 0; n < held.size(); ++n) ASSERT_EQ(held[n]->Hits(), n);
    if (pass == 0) {
      mapped = reserve->MappedBytes();
      // Every block from 64 KB up, and no more than a step of the reserve
      // beyond them.
      EXPECT_GE(mapped, 23 * kReserveTestMB);
      EXPECT_LE(mapped, 64 * kReserveTestMB);
    } else {
      EXPECT_EQ(reserve->MappedBytes(), mapped);
    }
    const std::size_t kept_while_filled = reserve->KeptBytes();
    std::thread elsewhere([&] {
      held.clear();
      pool->Release();
    });
    elsewhere.join();
    EXPECT_GE(reserve->KeptBytes() - kept_while_filled, 23 * kReserveTestMB);
  }
  reserve->Release();
}

// A pool whose blocks stay under the reserve's smallest (most collections
// of a level meet a few keys) takes nothing through it: the reserve maps
// nothing for it.
TEST(PoolReserves, SmallPoolsMapNothingThroughTheReserve) {
  TPoolReserve* reserve = TPoolReserve::New();
  {
    ReserveTestCurrent current(reserve);
    TSummaryPool* pool = TSummaryPool::New();
    std::vector<TRef<TSummary>> held;
    ReserveTestFill(*pool, held, TPoolReserve::kSmallestBlock / 2);
    EXPECT_EQ(reserve->MappedBytes(), 0u);
    held.clear();
    pool->Release();
  }
  EXPECT_EQ(TPoolReserve::Current(), nullptr);
  reserve->Release();
}

// The owner's count goes first: the blocks still out keep the reserve, and
// items in them stay whole until the last one goes.
TEST(PoolReserves, BlocksOutliveTheOwnersCount) {
  TPoolReserve* reserve = TPoolReserve::New();
  TSummaryPool* pool = TSummaryPool::New();
  std::vector<TRef<TSummary>> held;
  {
    ReserveTestCurrent current(reserve);
    ReserveTestFill(*pool, held, 16 * kReserveTestMB);
  }
  ASSERT_GT(reserve->MappedBytes(), 0u);
  reserve->Release();
  pool->Release();
  for (std::size_t n = 0; n < held.size(); ++n) held[n]->SetName("item " + std::to_string(n));
  EXPECT_EQ(held.back()->Name(), "item " + std::to_string(held.size() - 1));
  held.clear();
}

// The arrays of big hash tables are large-array blocks: on a thread with a
// reserve they come from it and go back to it, also when freed on a thread
// without one, and the next array of the same size gets the same block
// (the pages the first pass wrote). A buffer grown across several sizes
// keeps its values; zeroed blocks are never a kept one.
TEST(PoolReserves, LargeArraysComeBackToTheReserveForTheNextPass) {
  using TTableArray = std::vector<uint64_t, platform::LargeArrayAllocator<uint64_t>>;
  constexpr std::size_t kValues = (3 * kReserveTestMB) / sizeof(uint64_t);  // 4 MB mapped
  TPoolReserve* reserve = TPoolReserve::New();
  const uint64_t* first_block = nullptr;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    auto table = std::make_unique<TTableArray>();
    {
      ReserveTestCurrent current(reserve);
      table->assign(kValues, 7);
      if (pass == 0) {
        first_block = table->data();
        EXPECT_EQ(reserve->KeptLargeBytes(), 0u);
      } else {
        EXPECT_EQ(table->data(), first_block);
      }
    }
    EXPECT_EQ((*table)[kValues - 1], 7u);
    std::thread elsewhere([&] { table.reset(); });
    elsewhere.join();
    EXPECT_EQ(reserve->KeptLargeBytes(), 4 * kReserveTestMB);
  }
  // An index of a power of two below a huge page is a pool block.
  {
    auto index = std::make_unique<TTableArray>();
    const std::size_t kept_before = reserve->KeptBytes();
    {
      ReserveTestCurrent current(reserve);
      index->assign((128 << 10) / sizeof(uint64_t), 5);
    }
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(index->data()) % (128 << 10), 0u);
    const uint64_t* block = index->data();
    std::thread elsewhere([&] { index.reset(); });
    elsewhere.join();
    EXPECT_EQ(reserve->KeptBytes(), kept_before + (128 << 10));
    ReserveTestCurrent current(reserve);
    TTableArray again((128 << 10) / sizeof(uint64_t), 6);
    EXPECT_EQ(again.data(), block);
  }
  {
    ReserveTestCurrent current(reserve);
    platform::LargeBuffer<uint32_t> values;
    for (uint32_t n = 0; n < (5 * kReserveTestMB) / sizeof(uint32_t); ++n) *values.Append(1) = n * 3;
    for (uint32_t n = 0; n < values.size(); n += 4099) ASSERT_EQ(values[n], n * 3);
    auto* zeroed = static_cast<const unsigned char*>(platform::AllocateLargeZeroed(4 * kReserveTestMB));
    EXPECT_NE(static_cast<const void*>(zeroed), static_cast<const void*>(first_block));
    for (std::size_t at = 0; at < 4 * kReserveTestMB; at += 4096) ASSERT_EQ(zeroed[at], 0) << at;
    platform::FreeLarge(const_cast<unsigned char*>(zeroed), 4 * kReserveTestMB);
  }
  // The owner's count goes while an array is out: the array keeps the
  // reserve until it is freed.
  auto out = std::make_unique<TTableArray>();
  {
    ReserveTestCurrent current(reserve);
    out->assign(kValues, 9);
  }
  reserve->Release();
  EXPECT_EQ(out->back(), 9u);
  out.reset();
}

}  // namespace
