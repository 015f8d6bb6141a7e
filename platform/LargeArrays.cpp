#include "platform/LargeArrays.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::align_val_t kCacheLine{64};

std::size_t Mapped(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes, kCacheLine);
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
  void* block = AllocateLarge(bytes);
  // A fresh anonymous mapping reads as zeros already.
  if (bytes < kHugePage) std::memset(block, 0, bytes);
  return block;
}

void FreeLarge(void* block, std::size_t bytes) {
  if (!block) return;
  if (bytes < kHugePage) {
    ::operator delete(block, kCacheLine);
    return;
  }
  munmap(block, Mapped(bytes));
}

void* GrowLarge(void* block, std::size_t bytes, std::size_t used, std::size_t grown) {
  if (bytes >= kHugePage && Mapped(grown) == Mapped(bytes)) return block;
  void* target = AllocateLarge(grown);
  if (bytes >= kHugePage) {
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
