/*
 * Turns a done fraction and the time since Start into a percentage and a remaining time, at a
 * limited rate.
 */
#include "views/docks/ProgressEstimates.h"

#include <chrono>
#include <cmath>

namespace {

uint64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

TProgressEstimate::TProgressEstimate(TNow now, TTicks ticks)
    : now_(now ? std::move(now) : TNow(&DateNow)),
      ticks_(ticks ? std::move(ticks) : TTicks(&SteadyMilliseconds)) {}

void TProgressEstimate::Start() {
  start_ = now_();
  end_ = start_;
  // One interval back, so the first Update is due at once; a tick count below 1000 wraps to a huge
  // value, which Update's first test also treats as due.
  last_refresh_ = ticks_() - kRefreshInterval;
}

std::optional<TProgressEstimate::TReading> TProgressEstimate::Update(
    const std::function<double()>& fraction) {
  const uint64_t t = ticks_();
  if (t >= last_refresh_ && t - last_refresh_ < kRefreshInterval) return std::nullopt;
  const double f = fraction ? fraction() : 0.0;
  TReading reading;
  reading.position = f >= 0 ? static_cast<int32_t>(std::lround(f * 100)) : 0;
  if (f > 0) {
    const TDateTime elapsed = now_() - start_;
    // 30 seconds elapsed at a fraction of 0.25 leave 30 / 0.25 - 30 = 90 seconds.
    reading.remaining = DateDurationToString(elapsed / f - elapsed);
  } else {
    reading.remaining = DateDurationToString(0);
  }
  last_refresh_ = t;
  return reading;
}

void TProgressEstimate::Stop() { end_ = now_(); }

TProgressEstimate::TReading TProgressEstimate::Idle() { return {0, DateDurationToString(0)}; }
