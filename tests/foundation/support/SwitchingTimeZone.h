#pragma once

#include <cstdint>

#include "foundation/support/TimeZones.h"

// A zone for tests: standard time, and daylight saving one hour ahead from
// `start` up to `end` (UTC instants, seconds since 1970).
class TSwitchingTimeZone final : public TTimeZone {
 public:
  TSwitchingTimeZone(int32_t standard_offset, int64_t start, int64_t end)
      : standard_(standard_offset), start_(start), end_(end) {}

  bool OffsetAt(int64_t unix_seconds, int32_t& offset) const override {
    offset = unix_seconds >= start_ && unix_seconds < end_ ? standard_ + 3600 : standard_;
    return true;
  }
  bool Information(int64_t, TTimeZoneInformation& information) const override {
    information.bias = -standard_ / 60;
    information.standard_name = "STD";
    information.daylight_bias = -60;
    information.daylight_name = "DST";
    return true;
  }

 private:
  int32_t standard_;
  int64_t start_;
  int64_t end_;
};

// Central European rules of 2007: daylight saving from 25 March 01:00 UTC to
// 28 October 01:00 UTC.
inline constexpr int64_t kSummer2007Start = 1174784400;
inline constexpr int64_t kSummer2007End = 1193533200;
