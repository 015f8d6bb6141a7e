/*
 * Joins the real-time clock's seconds and nanoseconds into one millisecond count, dropping the
 * remainder.
 */
#include "platform/Clock.h"

#include <time.h>

namespace platform {

int64_t RealTimeMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace platform
