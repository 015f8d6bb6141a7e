#pragma once

#include <cstdint>

// The clock the date routines read. The system's by default; tests and
// reproducible runs set another, so that "now" and "the current year" of
// year-less log dates are fixed.

// A source of the current instant. Implementations are safe to call from any
// thread.
class TClock {
 public:
  virtual ~TClock() = default;
  // Milliseconds since 1970-01-01 00:00 UTC.
  virtual int64_t NowMilliseconds() const = 0;
};

// The system's real-time clock.
class TSystemClock final : public TClock {
 public:
  int64_t NowMilliseconds() const override;
};

// A clock that stands still at the instant it was given.
class TFixedClock final : public TClock {
 public:
  explicit TFixedClock(int64_t utc_milliseconds) : now_(utc_milliseconds) {}
  int64_t NowMilliseconds() const override { return now_; }

 private:
  int64_t now_;
};

// The clock in force: the one set, else the system's.
const TClock& Clock();

// Sets the clock in force; nullptr restores the system's. The clock is
// borrowed and must outlive its use. Set it at start-up or in a test, before
// other threads read it.
void SetClock(const TClock* clock);

// Sets a clock for the life of a scope and restores the previous one.
class TClockScope {
 public:
  explicit TClockScope(const TClock& clock);
  ~TClockScope();
  TClockScope(const TClockScope&) = delete;
  TClockScope& operator=(const TClockScope&) = delete;

 private:
  const TClock* saved_;
};
