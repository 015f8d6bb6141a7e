#pragma once

#include <cstdint>

namespace platform {

// Milliseconds since 1970-01-01 00:00 UTC by the system's real-time clock.
int64_t RealTimeMilliseconds();

}  // namespace platform
