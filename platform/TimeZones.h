#pragma once

#include <cstdint>
#include <string>

// The process's local time zone, from the tz database: the zone TZ names, else
// /etc/localtime. It is read once, on first use. Instants are seconds since
// 1970-01-01 00:00 UTC; offsets are seconds east of UTC (local = UTC + offset).

namespace platform {

// The offset in force at an instant and whether it is daylight-saving time.
// False, with errno set, when the system cannot convert the instant.
bool LocalOffsetAt(int64_t unix_seconds, int32_t& offset, bool& daylight);

// The zone's standard and daylight-saving offsets and names in the year that
// holds an instant. A zone without daylight saving that year has has_daylight
// false and its daylight fields equal to the standard ones.
struct LocalZoneRules {
  int32_t standard_offset = 0;
  std::string standard_name;
  bool has_daylight = false;
  int32_t daylight_offset = 0;
  std::string daylight_name;
};

// False, with errno set, when the system cannot convert the year's instants.
bool LocalZoneRulesAt(int64_t unix_seconds, LocalZoneRules& rules);

}  // namespace platform
