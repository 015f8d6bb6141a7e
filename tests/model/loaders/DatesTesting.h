#pragma once

// What the date tests share: the locale, clock and zone pinned (the default
// locale, 2026-06-15 12:00 UTC, UTC), a date-time written to the millisecond,
// and the text of the failure a call raises.

#include <gtest/gtest.h>

#include <string>

#include "foundation/support/AdvDates.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/Locales.h"
#include "foundation/support/TimeZones.h"

namespace dates_testing {

inline constexpr int64_t kNow = 1781524800000;

class TPinnedDates : public testing::Test {
 protected:
  TLocaleScope locale_{TLocale()};  // short date "M/d/yyyy", separators "/" and ":"
  TFixedClock clock_{kNow};
  TClockScope clock_scope_{clock_};
  TFixedTimeZone utc_{0, "UTC"};
  TTimeZoneScope zone_scope_{utc_};
};

inline std::string Stamp(TDateTime value) {
  return DateTimeFormat(value, "yyyy-mm-dd hh:nn:ss.zzz");
}

// "method: reason" of the E that `run` raises ("reason" when it names no
// method).
template <class E, class F>
std::string Refusal(F run) {
  try {
    run();
  } catch (const E& e) {
    return e.MethodName().empty() ? e.Reason() : e.MethodName() + ": " + e.Reason();
  }
  return "(not raised)";
}

}  // namespace dates_testing
