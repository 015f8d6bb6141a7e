#include "platform/TimeZones.h"

#include <cerrno>
#include <mutex>
#include <time.h>

namespace platform {
namespace {

void LoadZoneOnce() {
  static std::once_flag once;
  // localtime_r need not read TZ itself; tzset does.
  std::call_once(once, [] { tzset(); });
}

bool LocalTime(int64_t unix_seconds, tm& local) {
  LoadZoneOnce();
  const time_t t = static_cast<time_t>(unix_seconds);
  if (static_cast<int64_t>(t) != unix_seconds) {
    errno = EOVERFLOW;
    return false;
  }
  return localtime_r(&t, &local) != nullptr;
}

}  // namespace

bool LocalOffsetAt(int64_t unix_seconds, int32_t& offset, bool& daylight) {
  tm local{};
  if (!LocalTime(unix_seconds, local)) return false;
  offset = static_cast<int32_t>(local.tm_gmtoff);
  daylight = local.tm_isdst > 0;
  return true;
}

bool LocalZoneRulesAt(int64_t unix_seconds, LocalZoneRules& rules) {
  const time_t t = static_cast<time_t>(unix_seconds);
  tm utc{};
  if (static_cast<int64_t>(t) != unix_seconds || gmtime_r(&t, &utc) == nullptr) {
    errno = EOVERFLOW;
    return false;
  }
  // Noon UTC on the 15th of every month finds both the standard and the
  // daylight-saving offset of a year, in either hemisphere.
  bool have_standard = false;
  rules = LocalZoneRules{};
  for (int month = 0; month < 12; ++month) {
    tm probe{};
    probe.tm_year = utc.tm_year;
    probe.tm_mon = month;
    probe.tm_mday = 15;
    probe.tm_hour = 12;
    tm local{};
    if (!LocalTime(static_cast<int64_t>(timegm(&probe)), local)) return false;
    const char* name = local.tm_zone ? local.tm_zone : "";
    if (local.tm_isdst > 0) {
      if (!rules.has_daylight) {
        rules.has_daylight = true;
        rules.daylight_offset = static_cast<int32_t>(local.tm_gmtoff);
        rules.daylight_name = name;
      }
    } else if (!have_standard) {
      have_standard = true;
      rules.standard_offset = static_cast<int32_t>(local.tm_gmtoff);
      rules.standard_name = name;
    }
  }
  if (!have_standard) {
    // Daylight saving all year: take it as the standard time.
    rules.standard_offset = rules.daylight_offset;
    rules.standard_name = rules.daylight_name;
    rules.has_daylight = false;
  }
  if (!rules.has_daylight) {
    rules.daylight_offset = rules.standard_offset;
    rules.daylight_name = rules.standard_name;
  }
  return true;
}

}  // namespace platform
