#pragma once

// Where a thread's large-array blocks (LargeArrays.h: 2 MB and more, and
// the powers of two from 64 KB up) come from. While a thread has a source, each such block is asked of the source
// first and goes back to it when freed, on whichever thread frees it: a
// source that keeps the blocks given back hands the same pages out again,
// so that tables built anew run after run (an analysis worker's hash
// arrays) write pages they have written before rather than fresh ones the
// system must fault in and clear. Without a source a block is mapped and
// unmapped as before.

#include <cstddef>

namespace platform {

class LargeBlockSource {
 public:
  // A block of `bytes` (a multiple of 2 MB, or a power of two from 64 KB)
  // aligned to 2 MB or to its size, its contents undefined: one given back
  // before, or a new one. Raises
  // std::bad_alloc when there is none. The source stays alive until the
  // block comes back.
  virtual void* TakeLargeBlock(std::size_t bytes) = 0;
  // A block TakeLargeBlock answered, of those `bytes`, given back (any
  // thread). Allocates nothing.
  virtual void GiveLargeBlock(void* block, std::size_t bytes) noexcept = 0;

 protected:
  ~LargeBlockSource() = default;
};

// The calling thread's source (may be none); answers the one it replaces,
// for the caller to put back. The caller keeps `source` alive while it is
// set.
LargeBlockSource* SetLargeBlockSource(LargeBlockSource* source);

// A fresh block of `bytes` (a multiple of 2 MB) aligned to 2 MB, mapped
// from the system in huge pages where the system allows them; every byte 0.
void* MapLargeBlock(std::size_t bytes);
// Returns a block of MapLargeBlock to the system.
void UnmapLargeBlock(void* block, std::size_t bytes) noexcept;

}  // namespace platform
