/*
 * Keeps one process-wide pointer to the clock in force, where null stands for the system's clock.
 */
#include "foundation/support/Clocks.h"

#include <atomic>

#include "platform/Clock.h"

namespace {

std::atomic<const TClock*> g_clock{nullptr};

const TClock& SystemClock() {
  static const TSystemClock clock;
  return clock;
}

}  // namespace

int64_t TSystemClock::NowMilliseconds() const { return platform::RealTimeMilliseconds(); }

const TClock& Clock() {
  const TClock* clock = g_clock.load(std::memory_order_acquire);
  return clock ? *clock : SystemClock();
}

void SetClock(const TClock* clock) { g_clock.store(clock, std::memory_order_release); }

// Saves the raw pointer, null included, so the default comes back too. Nested scopes must end in
// reverse order.
TClockScope::TClockScope(const TClock& clock) : saved_(g_clock.load(std::memory_order_acquire)) {
  SetClock(&clock);
}

TClockScope::~TClockScope() { SetClock(saved_); }
