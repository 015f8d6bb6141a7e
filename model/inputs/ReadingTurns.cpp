#include "model/inputs/ReadingTurns.h"

#include <chrono>
#include <thread>

#include "platform/ProcessBarriers.h"

TReadingTurn::TReadingTurn() : TReadingTurn(true) {}

TReadingTurn::TReadingTurn(bool process_barrier)
    : barrier_(process_barrier && platform::HasHeavyBarrier()) {}

void TReadingTurn::WaitForReader() {
  importing_.store(false, std::memory_order_release);
  readers_.lock();
  import_holds_readers_ = true;
}

void TReadingTurn::ReleaseReaders() {
  import_holds_readers_ = false;
  readers_.unlock();
}

void TReadingTurn::lock() {
  readers_.lock();
  if (barrier_) {
    reader_waits_.store(true, std::memory_order_relaxed);
    platform::HeavyBarrier();
  } else {
    reader_waits_.exchange(true, std::memory_order_seq_cst);
  }
  // A record's read is over within a few yields; the import's opening or
  // closing of the input (a remote one: seconds) is waited for in short
  // sleeps instead of a spinning core.
  constexpr int kYields = 64;
  const auto order = barrier_ ? std::memory_order_acquire : std::memory_order_seq_cst;
  for (int tries = 0; importing_.load(order); ++tries) {
    if (tries < kYields) std::this_thread::yield();
    else std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

void TReadingTurn::unlock() {
  reader_waits_.store(false, std::memory_order_release);
  readers_.unlock();
}
