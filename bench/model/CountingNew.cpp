/*
 * Replaces the program's global operator new and delete with versions over malloc and free that
 * add each request to two shared atomic counters. The counters only grow, as delete takes nothing
 * off, so a caller measures a stretch of work by subtracting two readings. Requests from all
 * threads are added together, and direct malloc calls are not counted.
 */
#include "bench/model/CountingNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough, since no other data is published through these counts.
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> allocated_bytes{0};
}  // namespace

int64_t counting_new::Allocations() { return allocations.load(std::memory_order_relaxed); }
int64_t counting_new::AllocatedBytes() { return allocated_bytes.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocated_bytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for exhausted memory, so an empty request gets
  // one byte.
  if (void* at = std::malloc(size ? size : 1)) return at;
  throw std::bad_alloc();
}
// Forwards to the single form, so an array is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* at) noexcept { std::free(at); }
void operator delete[](void* at) noexcept { std::free(at); }
void operator delete(void* at, std::size_t) noexcept { std::free(at); }
void operator delete[](void* at, std::size_t) noexcept { std::free(at); }
// Over-aligned blocks (cache-line aligned arrays) are counted alike.
void* operator new(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocated_bytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
  const auto alignment = static_cast<std::size_t>(align);
  // aligned_alloc is given a multiple of the alignment: 100 bytes at 64 become 128, though 100 are
  // counted. A size of zero stays zero here and takes one whole alignment below.
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* at = std::aligned_alloc(alignment, rounded ? rounded : alignment)) return at;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* at, std::align_val_t) noexcept { std::free(at); }
void operator delete[](void* at, std::align_val_t) noexcept { std::free(at); }
void operator delete(void* at, std::size_t, std::align_val_t) noexcept { std::free(at); }
void operator delete[](void* at, std::size_t, std::align_val_t) noexcept { std::free(at); }
