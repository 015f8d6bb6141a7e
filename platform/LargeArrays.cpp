#include "platform/LargeArrays.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "platform/LargeBlockSources.h"

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::align_val_t kCacheLine{64};

std::size_t Mapped(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// Below a huge page, a source serves the powers of two from this size up
// (a hash table's index, a key table's slots); others come from the heap.
constexpr std::size_t kSmallestSourced = std::size_t{64} << 10;
bool SourcedBelowHugePage(std::size_t bytes) {
  return bytes >= kSmallestSourced && bytes < kHugePage && (bytes & (bytes - 1)) == 0;
}

thread_local LargeBlockSource* current_large_block_source = nullptr;

// The blocks sources handed out, by address, so that a block freed on any
// thread goes back to its own source. Blocks of 2 MB and more are few (a
// table grows through a few dozen sizes), so one lock serves every thread.
struct LargeBlockOwners {
  std::mutex lock;
  std::unordered_map<const void*, LargeBlockSource*> by_block;
};

LargeBlockOwners& Owners() {
  // Never destroyed: blocks may be freed while the process ends.
  static auto* owners = new LargeBlockOwners;
  return *owners;
}

// The source of a block handed out by one, forgotten; none for a block
// mapped without a source.
LargeBlockSource* TakeOwner(const void* block) {
  LargeBlockOwners& owners = Owners();
  std::lock_guard<std::mutex> hold(owners.lock);
  const auto found = owners.by_block.find(block);
  if (found == owners.by_block.end()) return nullptr;
  LargeBlockSource* source = found->second;
  owners.by_block.erase(found);
  return source;
}

bool Owned(const void* block) {
  LargeBlockOwners& owners = Owners();
  std::lock_guard<std::mutex> hold(owners.lock);
  return owners.by_block.count(block) != 0;
}

// A block of `size` (mapped bytes) from the thread's source, or none when
// the thread has no source.
void* TakeFromSource(std::size_t size) {
  LargeBlockSource* source = current_large_block_source;
  if (!source) return nullptr;
  void* block = source->TakeLargeBlock(size);
  try {
    LargeBlockOwners& owners = Owners();
    std::lock_guard<std::mutex> hold(owners.lock);
    owners.by_block.emplace(block, source);
  } catch (...) {
    source->GiveLargeBlock(block, size);
    throw;
  }
  return block;
}

}  // namespace

LargeBlockSource* SetLargeBlockSource(LargeBlockSource* source) {
  return std::exchange(current_large_block_source, source);
}

void UnmapLargeBlock(void* block, std::size_t bytes) noexcept { munmap(block, Mapped(bytes)); }

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kHugePage) {
    if (SourcedBelowHugePage(bytes)) {
      if (void* block = TakeFromSource(bytes)) return block;
    }
    return ::operator new(bytes, kCacheLine);
  }
  if (void* block = TakeFromSource(Mapped(bytes))) return block;
  return MapLargeBlock(bytes);
}

void* MapLargeBlock(std::size_t bytes) {
  // The system backs with a huge page only a 2 MB range aligned to 2 MB that
  // lies wholly inside the mapping, and a mapping starts on any page: map one
  // huge page more and give back the unaligned head and the tail.
  const std::size_t size = Mapped(bytes);
  void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t tail = start + size + kHugePage - (aligned + size);
  if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
  void* block = reinterpret_cast<void*>(aligned);
  // Only advice: without huge pages the block works the same.
  madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void* AllocateLargeZeroed(std::size_t bytes) {
  // A fresh anonymous mapping reads as zeros already: a source's block, used
  // before, is not asked for.
  if (bytes >= kHugePage) return MapLargeBlock(bytes);
  void* block = AllocateLarge(bytes);
  std::memset(block, 0, bytes);
  return block;
}

void FreeLarge(void* block, std::size_t bytes) {
  if (!block) return;
  if (bytes < kHugePage) {
    LargeBlockSource* source = SourcedBelowHugePage(bytes) ? TakeOwner(block) : nullptr;
    if (source) {
      source->GiveLargeBlock(block, bytes);
    } else {
      ::operator delete(block, kCacheLine);
    }
    return;
  }
  if (LargeBlockSource* source = TakeOwner(block)) {
    source->GiveLargeBlock(block, Mapped(bytes));
    return;
  }
  UnmapLargeBlock(block, bytes);
}

void* GrowLarge(void* block, std::size_t bytes, std::size_t used, std::size_t grown) {
  if (bytes >= kHugePage && Mapped(grown) == Mapped(bytes)) return block;
  void* target = AllocateLarge(grown);
  // A source's block goes back to it whole; any other moves its pages.
  if (bytes >= kHugePage && !Owned(block)) {
    // Moves the old pages to the start of the new aligned range (replacing
    // its empty mapping) and extends them over the rest of it.
    void* moved = mremap(block, Mapped(bytes), Mapped(grown), MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved != MAP_FAILED) return moved;
  }
  if (used > 0) std::memcpy(target, block, used);
  FreeLarge(block, bytes);
  return target;
}

}  // namespace platform
