#pragma once

// The memory a worker's summary pools take their larger blocks from (64 KB
// to 2 MB). An analysis worker meets millions of keys; without a reserve
// each such pool block is a mapping of its own, made and unmade while the
// other workers fault their pages in (and wait on the process's mapping
// lock), and each pass clears its pages afresh. A reserve maps its memory
// in large steps and keeps every block given back for the next one of its
// size: across the levels and passes of the worker's engine the same pages
// serve again, and the system sees a few mappings per worker instead of one
// per block. Blocks are carved aligned to their size, so that a 2 MB block
// is one huge page; the room skipped to align one serves smaller blocks.
//
// A thread takes blocks from the reserve it has in use (SetCurrent, by the
// worker for its run; TPoolReserveScope, by a thread that completes or
// merges a worker's copy, where its items are made); pools on other threads
// take their blocks from the system as before. A block goes back to the reserve it came
// from on whichever thread frees it (merges and releases run elsewhere).
//
// The same reserve is the thread's source of large-array blocks (the
// bucket and index arrays of big hash tables, the key sums' tables): those
// of 64 KB to 2 MB whose size is a power of two are pool blocks, larger
// ones whole mappings of their own, kept when given back and handed out
// again for a block of the same size, so that a second pass builds its big
// tables on pages the first one faulted in.
//
// Lifetime: counted. The owner holds one count and every block handed out
// holds another, so that a reserve whose owner has gone lives on until its
// last block is back; then its memory returns to the system.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/LargeBlockSources.h"

class TPoolReserve final : public platform::LargeBlockSource {
 public:
  // The sizes of the blocks a reserve hands out: the powers of two from
  // the smallest to one huge page.
  static constexpr std::size_t kSmallestBlock = std::size_t{64} << 10;
  static constexpr std::size_t kBlockBytes = std::size_t{2} << 20;
  static constexpr bool Serves(std::size_t bytes) {
    return bytes >= kSmallestBlock && bytes <= kBlockBytes && (bytes & (bytes - 1)) == 0;
  }

  TPoolReserve(const TPoolReserve&) = delete;
  TPoolReserve& operator=(const TPoolReserve&) = delete;

  // A new reserve, counted once for the caller.
  static TPoolReserve* New() { return new TPoolReserve(); }
  void Link() { users_.fetch_add(1, std::memory_order_relaxed); }
  // Gives back one count; the last one returns the memory and the reserve.
  void Release();

  // A block of `bytes` (Serves) aligned to its size: one given back before,
  // else carved from the current step, else from a new step mapped (each
  // twice the last, up to kLargestStep). The block holds a count of the
  // reserve.
  void* Take(std::size_t bytes);
  // A block of Take of `bytes` given back (any thread); its count released.
  // Allocates nothing.
  void Give(void* block, std::size_t bytes) noexcept;

  // Bytes mapped, and bytes of the blocks kept for reuse (tests and
  // benchmarks); large-array blocks apart.
  std::size_t MappedBytes() const;
  std::size_t KeptBytes() const;
  std::size_t KeptLargeBytes() const;

  // A large-array block of `bytes`: a pool block (Serves), else one kept
  // before, else a fresh mapping; counted as a pool block is.
  void* TakeLargeBlock(std::size_t bytes) override;
  // Keeps the block for the next one of its size (any thread).
  void GiveLargeBlock(void* block, std::size_t bytes) noexcept override;

  // The reserve of the calling thread, or none.
  static TPoolReserve* Current();
  // Makes `reserve` (may be none) the calling thread's, for its pool blocks
  // and its large-array blocks alike; answers the one it replaces, for the
  // caller to put back. The caller keeps `reserve` counted while it is
  // current.
  static TPoolReserve* SetCurrent(TPoolReserve* reserve);

 private:

  static constexpr std::size_t kFirstStep = std::size_t{16} << 20;
  static constexpr std::size_t kLargestStep = std::size_t{256} << 20;

  // The size classes, from kSmallestBlock doubling to kBlockBytes.
  static constexpr int kClasses = 6;
  static_assert((kSmallestBlock << (kClasses - 1)) == kBlockBytes);
  static int ClassOf(std::size_t bytes);

  TPoolReserve() = default;
  ~TPoolReserve();

  // Under the lock: a block of class `size_class` carved from the steps.
  void* Carve(int size_class);
  void Keep(void* block, int size_class);

  std::atomic<int64_t> users_{1};
  mutable std::mutex lock_;
  // Blocks given back, by size class, chained through their first bytes;
  // the latest first (its pages are the likeliest in the caches).
  void* kept_[kClasses] = {};
  std::size_t kept_bytes_ = 0;
  // Large-array blocks given back, chained through their first bytes.
  struct TKeptLarge {
    TKeptLarge* next;
    std::size_t bytes;
  };
  TKeptLarge* kept_large_ = nullptr;
  std::size_t kept_large_bytes_ = 0;
  // Every step mapped (address, bytes); the unused end of the newest.
  std::vector<std::pair<char*, std::size_t>> steps_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t mapped_ = 0;
};

// The calling thread's reserve while the scope lasts (may be none); the
// previous one comes back after it. The caller keeps `reserve` counted.
class TPoolReserveScope {
 public:
  explicit TPoolReserveScope(TPoolReserve* reserve) : previous_(TPoolReserve::SetCurrent(reserve)) {}
  ~TPoolReserveScope() { TPoolReserve::SetCurrent(previous_); }
  TPoolReserveScope(const TPoolReserveScope&) = delete;
  TPoolReserveScope& operator=(const TPoolReserveScope&) = delete;

 private:
  TPoolReserve* previous_;
};
