/*
 * Turns SIGTERM into an atomic flag that the handler sets and nothing here clears, so a request
 * stays visible to every later poll.
 */
#include "platform/TerminationSignals.h"

#include <signal.h>

#include <atomic>
#include <mutex>

namespace platform {

namespace {

std::atomic<bool> termination_requested{false};

void NoteTermination(int /*signal*/) { termination_requested.store(true); }

}  // namespace

void WatchTerminationRequests() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action = {};
    action.sa_handler = &NoteTermination;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
  });
}

bool TerminationRequested() { return termination_requested.load(); }

}  // namespace platform
