/*
 * Wraps the Linux membarrier system call; the process must register for the private expedited
 * command before issuing it.
 */
#include "platform/ProcessBarriers.h"

#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

int Membarrier(int command) { return static_cast<int>(syscall(SYS_membarrier, command, 0, 0)); }

bool RegisterForHeavyBarrier() {
  const int supported = Membarrier(MEMBARRIER_CMD_QUERY);
  // The query answers a bit mask of commands, or a negative value on failure.
  if (supported < 0 || !(supported & MEMBARRIER_CMD_PRIVATE_EXPEDITED)) return false;
  return Membarrier(MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED) == 0;
}

}  // namespace

bool HasHeavyBarrier() {
  static const bool registered = RegisterForHeavyBarrier();
  return registered;
}

void HeavyBarrier() { Membarrier(MEMBARRIER_CMD_PRIVATE_EXPEDITED); }

}  // namespace platform
