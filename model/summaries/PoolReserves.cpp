#include "model/summaries/PoolReserves.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "platform/LargeArrays.h"

namespace {

thread_local TPoolReserve* current_pool_reserve = nullptr;

}  // namespace

TPoolReserve::~TPoolReserve() {
  for (const auto& [at, bytes] : steps_) platform::UnmapLargeBlock(at, bytes);
  while (TKeptLarge* kept = kept_large_) {
    kept_large_ = kept->next;
    platform::UnmapLargeBlock(kept, kept->bytes);
  }
}

void TPoolReserve::Release() {
  if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

int TPoolReserve::ClassOf(std::size_t bytes) {
  return std::countr_zero(bytes) - std::countr_zero(kSmallestBlock);
}

void TPoolReserve::Keep(void* block, int size_class) {
  *static_cast<void**>(block) = kept_[size_class];
  kept_[size_class] = block;
  kept_bytes_ += kSmallestBlock << size_class;
}

void* TPoolReserve::Carve(int size_class) {
  const std::size_t bytes = kSmallestBlock << size_class;
  const auto address = reinterpret_cast<std::uintptr_t>(next_);
  const std::uintptr_t aligned = (address + bytes - 1) & ~(std::uintptr_t{bytes} - 1);
  if (!next_ || aligned + bytes > reinterpret_cast<std::uintptr_t>(end_)) {
    // What is left of the step serves smaller blocks; the steps grow with
    // the worker's need, so that a worker meeting few keys maps little (a
    // step is only address space until its blocks are written).
    while (next_ && next_ < end_) {
      int fit = kClasses - 1;
      while (fit > 0 && ((reinterpret_cast<std::uintptr_t>(next_) & ((kSmallestBlock << fit) - 1)) != 0 ||
                         next_ + (kSmallestBlock << fit) > end_)) {
        --fit;
      }
      Keep(next_, fit);
      next_ += kSmallestBlock << fit;
    }
    const std::size_t step =
        steps_.empty() ? kFirstStep : std::min(2 * steps_.back().second, kLargestStep);
    // Room made before mapping, so that a full vector cannot lose a step.
    steps_.reserve(steps_.size() + 1);
    // Mapped here, not through the thread's large-block source: the reserve
    // is that source, and its lock is held.
    auto* at = static_cast<char*>(platform::MapLargeBlock(step));
    steps_.emplace_back(at, step);
    mapped_ += step;
    next_ = at;
    end_ = at + step;
    return Carve(size_class);
  }
  // The room skipped to align the block, in the largest aligned blocks it
  // holds (every block is aligned to its size, so the room is a sum of
  // them).
  while (reinterpret_cast<std::uintptr_t>(next_) < aligned) {
    int fit = 0;
    while (fit + 1 < size_class &&
           (reinterpret_cast<std::uintptr_t>(next_) & ((kSmallestBlock << (fit + 1)) - 1)) == 0 &&
           reinterpret_cast<std::uintptr_t>(next_) + (kSmallestBlock << (fit + 1)) <= aligned) {
      ++fit;
    }
    Keep(next_, fit);
    next_ += kSmallestBlock << fit;
  }
  char* block = next_;
  next_ += bytes;
  return block;
}

void* TPoolReserve::Take(std::size_t bytes) {
  if (!Serves(bytes)) throw std::bad_alloc();
  const int size_class = ClassOf(bytes);
  void* block = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (void* kept = kept_[size_class]) {
      kept_[size_class] = *static_cast<void**>(kept);
      kept_bytes_ -= bytes;
      block = kept;
    } else {
      block = Carve(size_class);
    }
  }
  Link();
  return block;
}

void TPoolReserve::Give(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    Keep(block, ClassOf(bytes));
  }
  Release();
}

void* TPoolReserve::TakeLargeBlock(std::size_t bytes) {
  // Up to a huge page, a pool block of that size.
  if (Serves(bytes)) return Take(bytes);
  void* block = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    for (TKeptLarge** link = &kept_large_; *link; link = &(*link)->next) {
      if ((*link)->bytes != bytes) continue;
      TKeptLarge* kept = *link;
      *link = kept->next;
      kept_large_bytes_ -= bytes;
      block = kept;
      break;
    }
  }
  // Mapped outside the lock: other threads give blocks back meanwhile.
  if (!block) block = platform::MapLargeBlock(bytes);
  Link();
  return block;
}

void TPoolReserve::GiveLargeBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (Serves(bytes)) {
    Give(block, bytes);
    return;
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto* kept = static_cast<TKeptLarge*>(block);
    kept->next = kept_large_;
    kept->bytes = bytes;
    kept_large_ = kept;
    kept_large_bytes_ += bytes;
  }
  Release();
}

std::size_t TPoolReserve::KeptLargeBytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return kept_large_bytes_;
}

std::size_t TPoolReserve::MappedBytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return mapped_;
}

std::size_t TPoolReserve::KeptBytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return kept_bytes_;
}

TPoolReserve* TPoolReserve::Current() { return current_pool_reserve; }

TPoolReserve* TPoolReserve::SetCurrent(TPoolReserve* reserve) {
  platform::SetLargeBlockSource(reserve);
  return std::exchange(current_pool_reserve, reserve);
}
