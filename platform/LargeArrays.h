#pragma once

// Memory for large arrays read at random (a dictionary's texts and look-up
// table while an import interns into them): blocks of 2 MB and more come
// straight from the system in huge pages where the system allows them, so
// that a look-up's random accesses miss the address translation cache less
// and growing the array faults its memory in far fewer steps.

#include <cstddef>
#include <new>

namespace platform {

void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* block, std::size_t bytes);

// A standard allocator over AllocateLarge, for std::vector.
template <class T>
struct LargeArrayAllocator {
  using value_type = T;
  LargeArrayAllocator() = default;
  template <class U>
  LargeArrayAllocator(const LargeArrayAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateLarge(n * sizeof(T)));
  }
  void deallocate(T* block, std::size_t n) { FreeLarge(block, n * sizeof(T)); }
  template <class U>
  bool operator==(const LargeArrayAllocator<U>&) const { return true; }
};

}  // namespace platform
