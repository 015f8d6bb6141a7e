#include "platform/LargeArrays.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::align_val_t kCacheLine{64};

std::size_t Mapped(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// Freed system blocks kept for reuse: each a whole number of huge pages,
// starting on a huge-page boundary. Made once and never destroyed, so that
// a block freed while the process ends finds it still there.
class TKeptBlocks {
 public:
  // A kept block of exactly `size` mapped bytes, cut from the smallest one
  // that holds them (its rest stays kept); none when none holds them.
  void* Take(std::size_t size) {
    std::lock_guard<std::mutex> hold(lock_);
    std::size_t best = blocks_.size();
    for (std::size_t at = 0; at < blocks_.size(); ++at) {
      // Of equal sizes the latest freed: its pages are the likeliest to be
      // in a cache still.
      if (blocks_[at].size >= size &&
          (best == blocks_.size() || blocks_[at].size <= blocks_[best].size)) {
        best = at;
      }
    }
    if (best == blocks_.size()) return nullptr;
    TBlock block = blocks_[best];
    if (block.size == size) {
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(best));
    } else {
      blocks_[best] = TBlock{static_cast<char*>(block.at) + size, block.size - size};
    }
    bytes_ -= size;
    return block.at;
  }
  // Keeps the block unless that would pass the limit.
  bool Keep(void* at, std::size_t size) {
    std::lock_guard<std::mutex> hold(lock_);
    if (size > kKeptLargeBytes - bytes_) return false;
    blocks_.push_back(TBlock{at, size});
    bytes_ += size;
    return true;
  }
  std::size_t Bytes() {
    std::lock_guard<std::mutex> hold(lock_);
    return bytes_;
  }
  void Release() {
    std::vector<TBlock> blocks;
    {
      std::lock_guard<std::mutex> hold(lock_);
      blocks.swap(blocks_);
      bytes_ = 0;
    }
    for (const TBlock& block : blocks) munmap(block.at, block.size);
  }

 private:
  struct TBlock {
    void* at;
    std::size_t size;
  };

  std::mutex lock_;
  std::vector<TBlock> blocks_;
  std::size_t bytes_ = 0;
};

TKeptBlocks& Kept() {
  static auto* kept = new TKeptBlocks();
  return *kept;
}

// A new system block of `size` mapped bytes (a whole number of huge pages).
void* MapFresh(std::size_t size) {
  // The system backs with a huge page only a 2 MB range aligned to 2 MB that
  // lies wholly inside the mapping, and a mapping starts on any page: map one
  // huge page more and give back the unaligned head and the tail.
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

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes, kCacheLine);
  const std::size_t size = Mapped(bytes);
  if (void* kept = Kept().Take(size)) return kept;
  return MapFresh(size);
}

void* AllocateLargeZeroed(std::size_t bytes) {
  if (bytes < kHugePage) {
    void* block = ::operator new(bytes, kCacheLine);
    std::memset(block, 0, bytes);
    return block;
  }
  const std::size_t size = Mapped(bytes);
  if (void* kept = Kept().Take(size)) {
    std::memset(kept, 0, bytes);
    return kept;
  }
  // A fresh anonymous mapping reads as zeros already.
  return MapFresh(size);
}

void FreeLarge(void* block, std::size_t bytes) {
  if (!block) return;
  if (bytes < kHugePage) {
    ::operator delete(block, kCacheLine);
    return;
  }
  const std::size_t size = Mapped(bytes);
  if (!Kept().Keep(block, size)) munmap(block, size);
}

std::size_t KeptLargeBytes() { return Kept().Bytes(); }

void ReleaseKeptLarge() { Kept().Release(); }

void* GrowLarge(void* block, std::size_t bytes, std::size_t used, std::size_t grown) {
  if (bytes >= kHugePage) {
    if (Mapped(grown) == Mapped(bytes)) return block;
    // Moves the old pages to the start of a new aligned range (replacing
    // its empty mapping) and extends them over the rest of it. The range is
    // a fresh one: moving onto a kept block would only throw its pages away.
    void* target = MapFresh(Mapped(grown));
    void* moved = mremap(block, Mapped(bytes), Mapped(grown), MREMAP_MAYMOVE | MREMAP_FIXED, target);
    if (moved != MAP_FAILED) return moved;
    if (used > 0) std::memcpy(target, block, used);
    FreeLarge(block, bytes);
    return target;
  }
  void* target = AllocateLarge(grown);
  if (used > 0) std::memcpy(target, block, used);
  FreeLarge(block, bytes);
  return target;
}

}  // namespace platform
