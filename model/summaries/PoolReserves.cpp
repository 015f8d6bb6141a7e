#include "model/summaries/PoolReserves.h"

#include <algorithm>

#include "platform/LargeArrays.h"

namespace {

thread_local TPoolReserve* current_pool_reserve = nullptr;

}  // namespace

TPoolReserve::~TPoolReserve() {
  for (const auto& [at, bytes] : steps_) platform::FreeLarge(at, bytes);
}

void TPoolReserve::Release() {
  if (users_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void* TPoolReserve::Take() {
  void* block = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (!kept_.empty()) {
      block = kept_.back();
      kept_.pop_back();
    } else {
      if (next_ == end_) {
        // The steps grow with the worker's need, so that a worker meeting
        // few keys maps little; a step is only address space until its
        // blocks are written.
        const std::size_t step =
            steps_.empty() ? kFirstStep : std::min(2 * steps_.back().second, kLargestStep);
        // Room made before mapping, so that a full vector cannot lose a
        // step, and for every block the reserve will hold: Give, on the
        // paths that free memory, then never allocates.
        steps_.reserve(steps_.size() + 1);
        kept_.reserve((mapped_ + step) / kBlockBytes);
        auto* at = static_cast<char*>(platform::AllocateLarge(step));
        steps_.emplace_back(at, step);
        mapped_ += step;
        next_ = at;
        end_ = at + step;
      }
      block = next_;
      next_ += kBlockBytes;
    }
  }
  Link();
  return block;
}

void TPoolReserve::Give(void* block) {
  if (!block) return;
  {
    std::lock_guard<std::mutex> hold(lock_);
    kept_.push_back(block);
  }
  Release();
}

std::size_t TPoolReserve::MappedBytes() const {
  std::lock_guard<std::mutex> hold(lock_);
  return mapped_;
}

std::size_t TPoolReserve::KeptBlocks() const {
  std::lock_guard<std::mutex> hold(lock_);
  return kept_.size();
}

TPoolReserve* TPoolReserve::Current() { return current_pool_reserve; }

TPoolReserve* TPoolReserve::SetCurrent(TPoolReserve* reserve) {
  return std::exchange(current_pool_reserve, reserve);
}
