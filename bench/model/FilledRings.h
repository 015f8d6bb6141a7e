#pragma once

// Hits of a generated day filled ahead of the timed work, a ring at a time
// with the clock stopped, so that the generator's fill is not counted as the
// work measured. Hit number n is still WebDay::Fill(n): new resources stay
// new.

#include <cstdint>

#include <benchmark/benchmark.h>

#include "bench/model/WebDays.h"
#include "model/hits/Hits.h"

namespace bench_model {

class FilledRing {
 public:
  static constexpr int kSize = 1024;

  // `day` outlives the ring.
  explicit FilledRing(WebDay& day) : day_(day) {
    for (auto& hit : hits_) hit = TRef<THit>(new THit());
  }
  // Hit number `n`; refills the ring (clock stopped) when `n` starts a lap.
  THit& At(benchmark::State& state, int64_t n) {
    const int64_t slot = n % kSize;
    if (slot == 0 || n != next_) {
      state.PauseTiming();
      Fill(n - slot);
      state.ResumeTiming();
    }
    next_ = n + 1;
    return *hits_[static_cast<std::size_t>(slot)];
  }

 private:
  void Fill(int64_t first) {
    for (int i = 0; i < kSize; ++i) day_.Fill(*hits_[static_cast<std::size_t>(i)], first + i);
  }
  WebDay& day_;
  TRef<THit> hits_[kSize];
  int64_t next_ = -1;
};

}  // namespace bench_model
