#pragma once

// Look-ups that wait at most a given time. The system's name look-ups take
// no time-out of their own: a dead DNS server holds the caller for as long as
// the resolver retries. Here each look-up runs on a thread of its own and the
// caller waits for it until its time is up; a late answer counts as none, and
// the look-up's thread ends by itself when the system gives up.
//
// At most kMaxPendingLookUps such threads live at once, the late ones among
// them: a caller that finds every one busy waits for one to end within its
// own time, else gets no answer. Safe from any thread.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform {

inline constexpr int kMaxPendingLookUps = 64;

// The answer of `look_up` when it comes within `timeout`; none when it comes
// later, when it raises, or when no thread can be had in time. `look_up`
// runs on another thread and may outlive the call: it must own what it uses.
std::optional<std::string> AnswerWithin(std::function<std::string()> look_up,
                                        std::chrono::milliseconds timeout);

// The look-up threads alive now, late ones included.
int PendingLookUps();

}  // namespace platform
