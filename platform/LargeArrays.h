#pragma once

// Memory for large arrays read at random (a dictionary's texts and look-up
// table while an import interns into them): blocks of 2 MB and more come
// straight from the system in huge pages where the system allows them, so
// that a look-up's random accesses miss the address translation cache less
// and growing the array faults its memory in far fewer steps.

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

// Blocks below 2 MB come from the heap, aligned to a cache line (64 bytes)
// so that an array of line-sized records keeps each record in one line.
void* AllocateLarge(std::size_t bytes);
// The same, every byte 0: a system block comes cleared from the system and
// is not written again (its pages stay untouched until used).
void* AllocateLargeZeroed(std::size_t bytes);
void FreeLarge(void* block, std::size_t bytes);
// A block of AllocateLarge of `bytes` grown to `grown` bytes (more), its
// first `used` bytes kept; the old block is gone. A system block's pages
// move into the grown block rather than being copied: growing copies
// nothing, and memory already written is not faulted in and cleared by the
// system a second time.
void* GrowLarge(void* block, std::size_t bytes, std::size_t used, std::size_t grown);

// Asks the memory for the cache line at `at` ahead of a read. The address
// passes through an empty asm first: GCC 12 silently drops a
// __builtin_prefetch whose address it derives from 128-bit arithmetic (a
// remainder taken by a wide multiply, as a hash table's home slot is), and
// the look-up then waits for memory as if never asked.
inline void PrefetchLine(const void* at) {
  asm volatile("" : "+r"(at));
  __builtin_prefetch(at);
}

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

// A growable array of plain values in large-array memory, for arrays that
// grow by appending to millions of values: appended values are left unset
// (the caller writes them at once), and growing doubles the room through
// GrowLarge, so that its pages are written once rather than at every
// doubling.
template <class T>
class LargeBuffer {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  LargeBuffer() = default;
  LargeBuffer(const LargeBuffer& other) { *this = other; }
  LargeBuffer(LargeBuffer&& other) noexcept { swap(other); }
  LargeBuffer& operator=(const LargeBuffer& other) {
    if (this == &other) return *this;
    clear();
    if (other.size_ > 0) std::memcpy(Append(other.size_), other.data_, other.size_ * sizeof(T));
    return *this;
  }
  LargeBuffer& operator=(LargeBuffer&& other) noexcept {
    LargeBuffer(std::move(other)).swap(*this);
    return *this;
  }
  ~LargeBuffer() { FreeLarge(data_, capacity_ * sizeof(T)); }

  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t at) { return data_[at]; }
  const T& operator[](std::size_t at) const { return data_[at]; }
  std::size_t capacity() const { return capacity_; }

  // `count` unset values more at the end; where they begin.
  T* Append(std::size_t count) {
    if (count > capacity_ - size_) Grow(size_ + count);
    T* at = data_ + size_;
    size_ += count;
    return at;
  }
  // The first `count` values kept (fewer than the size).
  void Truncate(std::size_t count) {
    if (count < size_) size_ = count;
  }
  void clear() { size_ = 0; }
  void swap(LargeBuffer& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  static constexpr std::size_t kFirstCapacity = 4096 / sizeof(T);

  void Grow(std::size_t wanted) {
    if (wanted > static_cast<std::size_t>(-1) / (2 * sizeof(T))) throw std::bad_array_new_length();
    std::size_t capacity = capacity_ < kFirstCapacity ? kFirstCapacity : capacity_ * 2;
    while (capacity < wanted) capacity *= 2;
    data_ = static_cast<T*>(data_ ? GrowLarge(data_, capacity_ * sizeof(T), size_ * sizeof(T),
                                              capacity * sizeof(T))
                                  : AllocateLarge(capacity * sizeof(T)));
    capacity_ = capacity;
  }

  T* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// A fixed number of plain values in large-array memory, every one 0 at the
// start: a block from the system is not written to clear it, so the pages
// of an array indexed at random fault in only where an index lands.
template <class T>
class ZeroedLargeArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  ZeroedLargeArray() = default;
  explicit ZeroedLargeArray(std::size_t size)
      : data_(size ? static_cast<T*>(AllocateLargeZeroed(size * sizeof(T))) : nullptr),
        size_(size) {}
  ZeroedLargeArray(const ZeroedLargeArray&) = delete;
  ZeroedLargeArray& operator=(const ZeroedLargeArray&) = delete;
  ZeroedLargeArray(ZeroedLargeArray&& other) noexcept { swap(other); }
  ZeroedLargeArray& operator=(ZeroedLargeArray&& other) noexcept {
    ZeroedLargeArray(std::move(other)).swap(*this);
    return *this;
  }
  ~ZeroedLargeArray() { FreeLarge(data_, size_ * sizeof(T)); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t at) { return data_[at]; }
  const T& operator[](std::size_t at) const { return data_[at]; }
  void swap(ZeroedLargeArray& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
  }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform
