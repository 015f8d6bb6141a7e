#pragma once

// The arithmetic of the progress frame: refreshes at most once a second
// (the first after Start at once), the bar's position from the done
// fraction, and the remaining time elapsed / f - elapsed as hours (not
// wrapped at 24), minutes and seconds. The clock and the tick count are
// injected so that the estimate can be checked without waiting. Qt-free;
// main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/support/AdvDates.h"

class TProgressEstimate {
 public:
  using TNow = std::function<TDateTime()>;
  using TTicks = std::function<uint64_t()>;  // milliseconds, may wrap
  static constexpr uint64_t kRefreshInterval = 1000;

  struct TReading {
    int32_t position = 0;   // 0..100
    std::string remaining;  // "00:01:30"
  };

  // None: the system clock and a monotonic tick count.
  explicit TProgressEstimate(TNow now = {}, TTicks ticks = {});

  void Start();
  // Asks `fraction` and answers a reading when a refresh is due (the
  // interval has passed, or the tick count wrapped); none between.
  std::optional<TReading> Update(const std::function<double()>& fraction);
  void Stop();
  // The end time minus the start time, in days.
  TDateTime GetElapsed() const { return end_ - start_; }
  // The reading shown while idle.
  static TReading Idle();

 private:
  TNow now_;
  TTicks ticks_;
  uint64_t last_refresh_ = 0;
  TDateTime start_ = 0;
  TDateTime end_ = 0;
};
