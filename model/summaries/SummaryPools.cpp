#include "model/summaries/SummaryPools.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "model/summaries/PoolReserves.h"
#include "model/summaries/Summaries.h"
#include "platform/LargeArrays.h"

namespace {

// The first block is small (most collections meet a few keys); each new one
// doubles up to the largest, and a request of more than 16 KB has a block of
// its own. The largest is a huge page (block header included): a collection
// of millions of keys then takes its memory a few hundred blocks at a time,
// each faulted in at once. A huge page is zeroed whole when first touched,
// so a pool takes them only once it holds a few megabytes: the many
// collections of a level that meet some thousands of keys each would
// otherwise pay for 2 MB apiece.
constexpr std::size_t kFirstPoolBlock = 4096;
constexpr std::size_t kLargestPoolBlock = TPoolReserve::kBlockBytes;
constexpr std::size_t kLargestSmallPoolBlock = std::size_t{1} << 20;
constexpr std::size_t kHugePoolBlocksFrom = std::size_t{8} << 20;
constexpr std::size_t kApartPoolRequest = 16384;
constexpr std::size_t kItemAlignment = alignof(std::max_align_t);
// An item's alignment divides its size, so an item whose size is not a
// multiple of 16 bytes needs no more than 8: it is not padded to 16.
constexpr std::size_t kSmallItemAlignment = 8;

// The pool the next summary allocation of this thread comes from: set by
// TSummaryPool::Make for the one instance it makes.
thread_local TSummaryPool* placing_pool = nullptr;
// The memory of the instance Make is making, for the cleanup of a
// constructor that raises.
thread_local void* placed_at = nullptr;
thread_local TSummaryPool* placed_pool = nullptr;

std::size_t AlignUp(std::size_t value, std::size_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

}  // namespace

// ---- TSummaryPool

TSummaryPool::~TSummaryPool() {
  FreeBlocks(blocks_);
  FreeBlocks(apart_);
  FreeBlocks(kept_);
}

void TSummaryPool::FreeBlocks(TBlock* blocks) {
  for (TBlock* block = blocks; block;) {
    TBlock* next = block->next;
    reserved_ -= block->size;
    if (block->reserve) {
      block->reserve->Give(block, sizeof(TBlock) + block->size);
    } else {
      platform::FreeLarge(block, sizeof(TBlock) + block->size);
    }
    block = next;
  }
}

bool TSummaryPool::Recycle() {
  if (users_.load(std::memory_order_acquire) != 1) return false;
  // Kept blocks the last fill did not take again are more than a fill like
  // it needs.
  FreeBlocks(kept_);
  kept_ = nullptr;
  FreeBlocks(apart_);
  apart_ = nullptr;
  // The blocks in use, newest first, kept oldest first.
  for (TBlock* block = blocks_; block;) {
    TBlock* next = block->next;
    block->next = kept_;
    kept_ = block;
    block = next;
  }
  blocks_ = nullptr;
  cursor_ = nullptr;
  end_ = nullptr;
  next_block_ = 0;
  free_ = {};
  free_buffers_ = {};
  // Their bytes serve the next items.
  shared_ = {};
  next_shared_ = 0;
  return true;
}

char* TSummaryPool::ReuseBlock(std::size_t size) {
  while (kept_ && kept_->size < size) {
    TBlock* small = kept_;
    kept_ = small->next;
    small->next = nullptr;
    FreeBlocks(small);
  }
  TBlock* block = kept_;
  if (!block) return nullptr;
  kept_ = block->next;
  block->next = blocks_;
  blocks_ = block;
  // The blocks taken new after it go on doubling from its size.
  next_block_ = sizeof(TBlock) + block->size;
  char* data = reinterpret_cast<char*>(block + 1);
  cursor_ = data;
  end_ = data + block->size;
  return data;
}

void TSummaryPool::Release() {
  if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

TSummary* TSummaryPool::Make(const TAdvClassInfo& item_class) {
  // Only a summary class's own instance may take the pool's memory: the
  // constructor of anything else could make a summary of its own first.
  if (!item_class.InheritsFrom(TSummary::ClassInfo()) || !item_class.create) {
    throw ESummaries("Create", std::string("Class ") + item_class.name + " is not a summary");
  }
  placing_pool = this;
  TAdvObject* made = nullptr;
  try {
    made = item_class.CreateInstance();
  } catch (...) {
    placing_pool = nullptr;
    placed_at = nullptr;
    throw;
  }
  auto* item = static_cast<TSummary*>(made);
  if (placed_at == static_cast<void*>(item) && placed_pool == this) item->pool_ = this;
  placing_pool = nullptr;
  placed_at = nullptr;
  return item;
}

std::string_view TSummaryPool::KeepText(std::string_view text) {
  if (text.empty()) return {};
  char* at = static_cast<char*>(Carve(text.size(), 1));
  std::memcpy(at, text.data(), text.size());
  return {at, text.size()};
}

std::string_view TSummaryPool::KeepShared(std::string_view text) {
  for (std::string_view kept : shared_) {
    if (kept.size() == text.size() && kept == text && !kept.empty()) return kept;
  }
  const std::string_view kept = KeepText(text);
  shared_[static_cast<std::size_t>(next_shared_)] = kept;
  next_shared_ = (next_shared_ + 1) % kSharedTexts;
  return kept;
}

namespace {

constexpr std::size_t kFirstBufferClass = 64;

// The size class of a buffer of `bytes`: the first class (64 bytes,
// doubling) that holds it; a class past the last for a heap buffer.
int BufferClassOf(std::size_t bytes) {
  int size_class = 0;
  for (std::size_t room = kFirstBufferClass; room < bytes; room *= 2) ++size_class;
  return size_class;
}

}  // namespace

void* TSummaryPool::AllocateBuffer(std::size_t bytes) {
  const int size_class = BufferClassOf(bytes);
  if (size_class >= kBufferClasses) return ::operator new(bytes);
  if (void* at = free_buffers_[size_class]) {
    free_buffers_[size_class] = *static_cast<void**>(at);
    return at;
  }
  return Carve(kFirstBufferClass << size_class, kItemAlignment);
}

void TSummaryPool::FreeBuffer(void* at, std::size_t bytes) noexcept {
  if (!at) return;
  const int size_class = BufferClassOf(bytes);
  if (size_class >= kBufferClasses) {
    ::operator delete(at);
    return;
  }
  *static_cast<void**>(at) = free_buffers_[size_class];
  free_buffers_[size_class] = at;
}

namespace {

// The room of an item of `size` bytes, and the alignment it needs.
std::size_t ItemRoom(std::size_t size) {
  return std::max(AlignUp(size, kSmallItemAlignment), sizeof(void*));
}
std::size_t ItemAlignment(std::size_t room) {
  return room % kItemAlignment == 0 ? kItemAlignment : kSmallItemAlignment;
}

}  // namespace

void* TSummaryPool::AllocateItem(std::size_t size) {
  size = ItemRoom(size);
  for (TFreeList& list : free_) {
    if (list.size == size && list.head) {
      void* at = list.head;
      list.head = *static_cast<void**>(at);
      return at;
    }
  }
  return Carve(size, ItemAlignment(size));
}

void TSummaryPool::FreeItem(void* at, std::size_t size) {
  size = ItemRoom(size);
  // A size with no list (more than four sizes in one pool) stays unused
  // until the pool goes.
  for (TFreeList& list : free_) {
    if (list.size == size || (list.size == 0 && !list.head)) {
      list.size = size;
      *static_cast<void**>(at) = list.head;
      list.head = at;
      break;
    }
  }
  Release();
}

void* TSummaryPool::Carve(std::size_t size, std::size_t alignment) {
  if (size > kApartPoolRequest) return NewBlock(size, true);
  auto address = reinterpret_cast<std::uintptr_t>(cursor_);
  std::size_t skip = AlignUp(address, alignment) - address;
  if (!cursor_ || skip + size > static_cast<std::size_t>(end_ - cursor_)) {
    NewBlock(size, false);
    skip = 0;
  }
  char* at = cursor_ + skip;
  cursor_ = at + size;
  return at;
}

char* TSummaryPool::NewBlock(std::size_t size, bool apart) {
  if (!apart) {
    if (char* data = ReuseBlock(size)) return data;
  }
  std::size_t bytes = size;
  if (!apart) {
    const std::size_t largest =
        reserved_ >= kHugePoolBlocksFrom ? kLargestPoolBlock : kLargestSmallPoolBlock;
    next_block_ = next_block_ ? std::min(2 * next_block_, largest) : kFirstPoolBlock;
    // The header within the block's size, so that the largest fills its
    // huge page exactly.
    bytes = std::max(size, next_block_ - sizeof(TBlock));
  }
  // The header keeps the bytes after it aligned for any item.
  static_assert(sizeof(TBlock) % kItemAlignment == 0);
  // A block of the sizes a reserve serves comes from the worker's reserve
  // when the thread has one: no mapping of its own, and pages written
  // before.
  TPoolReserve* reserve = nullptr;
  if (!apart && TPoolReserve::Serves(sizeof(TBlock) + bytes)) reserve = TPoolReserve::Current();
  auto* block = static_cast<TBlock*>(reserve ? reserve->Take(sizeof(TBlock) + bytes)
                                             : platform::AllocateLarge(sizeof(TBlock) + bytes));
  TBlock*& chain = apart ? apart_ : blocks_;
  block->next = chain;
  block->size = bytes;
  block->reserve = reserve;
  chain = block;
  reserved_ += bytes;
  char* data = reinterpret_cast<char*>(block + 1);
  if (!apart) {
    cursor_ = data;
    end_ = data + bytes;
  }
  return data;
}

// ---- TSummary's allocation

void* TSummary::operator new(std::size_t size) {
  TSummaryPool* pool = placing_pool;
  if (!pool) return ::operator new(size);
  // Taken by this instance only: whatever its constructor makes comes from
  // the heap.
  placing_pool = nullptr;
  void* at = pool->AllocateItem(size);
  pool->Link();
  placed_at = at;
  placed_pool = pool;
  return at;
}

void TSummary::operator delete(void* at, std::size_t size) noexcept {
  // Only a constructor that raised comes here (a delete expression destroys
  // through the operator below).
  if (at && at == placed_at) {
    TSummaryPool* pool = placed_pool;
    placed_at = nullptr;
    placed_pool = nullptr;
    pool->FreeItem(at, size);
    return;
  }
  ::operator delete(at);
}

void TSummary::operator delete(TSummary* item, std::destroying_delete_t, std::size_t size) noexcept {
  TSummaryPool* pool = item->pool_;
  item->~TSummary();
  if (pool) {
    pool->FreeItem(item, size);
  } else {
    ::operator delete(static_cast<void*>(item));
  }
}
