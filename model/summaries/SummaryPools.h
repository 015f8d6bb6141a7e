#pragma once

// The memory of a summary collection's items: the items themselves and the
// texts they hold (names, and texts such as a URL's host), carved from
// blocks that the pool frees when it goes. A collection meeting a million
// keys then makes a few hundred allocations instead of millions, and keeps
// no allocator overhead per item.
//
// Lifetime: the pool is counted. The collection that owns it holds one count
// (TSummaryPoolRef) and every item made in it holds another, given back when
// the item is destroyed: an item that outlives its collection through a TRef
// keeps the pool, and so its own texts, alive; the pool goes with the last
// of them. A destroyed item's memory serves the next item of its size;
// texts go only with the pool (an item is named once, when it is made).
// A collection filled again and again (a regrouping) may keep its pool's
// blocks for the items it makes next when none of its items lives on
// (Recycle): it then touches no fresh memory after the first fill. Any other
// gives its blocks back when emptied, so that the memory serves whatever is
// made next.
//
// Not locked, as the items are not: one thread uses a pool and its items at
// a time (they pass between threads by hand-over). The count is atomic all
// the same, so that the pool goes exactly once.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct TAdvClassInfo;
class TPoolReserve;
class TSummary;

class TSummaryPool {
 public:
  TSummaryPool(const TSummaryPool&) = delete;
  TSummaryPool& operator=(const TSummaryPool&) = delete;

  // A new pool, counted once for the caller.
  static TSummaryPool* New() { return new TSummaryPool(); }
  void Link() { users_.fetch_add(1, std::memory_order_relaxed); }
  // Gives back one count; the last one frees the pool and its blocks.
  void Release();

  // A new instance of `item_class` (a TSummary class, through its virtual
  // constructor) made in the pool; the caller owns its reference. Raises
  // ESummaries for a class that is not a summary.
  TSummary* Make(const TAdvClassInfo& item_class);
  // A copy of `text` that lasts as long as the pool.
  std::string_view KeepText(std::string_view text);
  // The same, shared with an earlier request for the same bytes among the
  // last kSharedTexts different ones: for a text that many items hold alike
  // (a URL's category), which then costs the pool once, not once per item.
  std::string_view KeepShared(std::string_view text);

  // Memory for an item's growing array (a list that doubles as its key's
  // hits come in), aligned for any item: a freed buffer serves the next one
  // of its size class, so growing arrays cost no allocation of their own.
  // Buffers past the largest class come from the heap. FreeBuffer takes the
  // size that was asked for.
  void* AllocateBuffer(std::size_t bytes);
  void FreeBuffer(void* at, std::size_t bytes) noexcept;

  // With no item of the pool alive (the caller's is the only count), the
  // pool made as good as new for the items made from now on, keeping its
  // blocks: they serve the next items in the order they were first taken,
  // so a fill like the last one takes no fresh memory. Blocks the last fill
  // did not reach again, and blocks apart, are freed. Answers false, and
  // changes nothing, while another count is held.
  bool Recycle();

  // Bytes of the blocks held (those kept for reuse included).
  std::size_t ReservedBytes() const { return reserved_; }

 private:
  friend class TSummary;

  // A block: its header, then its bytes. A block taken from a worker's
  // reserve goes back to it.
  struct TBlock {
    TBlock* next;
    std::size_t size;
    TPoolReserve* reserve;
    std::size_t unused;  // keeps the bytes after the header aligned
  };
  // Freed items of one size, chained through their first bytes.
  struct TFreeList {
    std::size_t size = 0;
    void* head = nullptr;
  };

  TSummaryPool() = default;
  ~TSummaryPool();

  // Memory for an item of `size` bytes (from the free list of its size or
  // the current block), aligned as an object of that size may need: to 16
  // bytes, or to 8 for a size that is not a multiple of 16.
  void* AllocateItem(std::size_t size);
  // The memory of an item destroyed; the item's count given back.
  void FreeItem(void* at, std::size_t size);
  // `size` bytes aligned to `alignment` from the current block, a new block
  // when it is full.
  void* Carve(std::size_t size, std::size_t alignment);
  // A new block of at least `size` bytes; the current one unless `apart`.
  char* NewBlock(std::size_t size, bool apart);
  // A kept block of at least `size` bytes made the current one (kept blocks
  // too small for it freed), or none.
  char* ReuseBlock(std::size_t size);
  // Frees every block of the chain.
  void FreeBlocks(TBlock* blocks);

  std::atomic<int64_t> users_{1};
  // The blocks in use, the newest first; the blocks of a single request
  // apart; the blocks kept by Recycle, the oldest first.
  TBlock* blocks_ = nullptr;
  TBlock* apart_ = nullptr;
  TBlock* kept_ = nullptr;
  char* cursor_ = nullptr;
  char* end_ = nullptr;
  std::size_t next_block_ = 0;
  std::size_t reserved_ = 0;
  std::array<TFreeList, 4> free_{};
  // The texts KeepShared handed out last, replaced in turn.
  static constexpr int kSharedTexts = 16;
  std::array<std::string_view, kSharedTexts> shared_{};
  int next_shared_ = 0;
  // Freed buffers by size class (64 bytes, doubling), chained through their
  // first bytes.
  static constexpr int kBufferClasses = 9;
  std::array<void*, kBufferClasses> free_buffers_{};
};

// The owner's count of a pool, made on first use and replaced by Renew
// (the items present keep the old one until they go).
class TSummaryPoolRef {
 public:
  TSummaryPoolRef() = default;
  TSummaryPoolRef(const TSummaryPoolRef&) = delete;
  TSummaryPoolRef& operator=(const TSummaryPoolRef&) = delete;
  ~TSummaryPoolRef() { Renew(); }

  TSummaryPool& Get() {
    if (!pool_) [[unlikely]] pool_ = TSummaryPool::New();
    return *pool_;
  }
  // Whether Clear keeps the pool (filled again and again) or renews it.
  void SetKeeps(bool keeps) { keeps_ = keeps; }
  // The items made from now on reuse the pool's blocks (Recycle) when it
  // keeps them, else go to a new pool (Renew).
  void Clear() {
    if (keeps_) {
      Recycle();
    } else {
      Renew();
    }
  }
  // The items made from now on go to a new pool.
  void Renew() {
    if (pool_) pool_->Release();
    pool_ = nullptr;
  }
  // The same, but the pool's blocks kept for them when no item of it
  // lives on (TSummaryPool::Recycle).
  void Recycle() {
    if (pool_ && !pool_->Recycle()) Renew();
  }

 private:
  TSummaryPool* pool_ = nullptr;
  bool keeps_ = false;
};
