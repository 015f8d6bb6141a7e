#include "platform/BoundedLookUps.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

namespace {

// The count of live look-up threads. Never destroyed: a late thread may end
// after the program's statics are gone.
struct TLookUpSlots {
  std::mutex mutex;
  std::condition_variable freed;
  int running = 0;
};

TLookUpSlots& LookUpSlots() {
  static auto* slots = new TLookUpSlots;
  return *slots;
}

void ReleaseLookUpSlot() {
  TLookUpSlots& slots = LookUpSlots();
  {
    std::lock_guard<std::mutex> lock(slots.mutex);
    --slots.running;
  }
  slots.freed.notify_one();
}

// Shared by the caller and the look-up's thread; the later of the two to let
// go frees it.
struct TPendingAnswer {
  std::mutex mutex;
  std::condition_variable ready;
  bool done = false;
  std::optional<std::string> answer;
};

}  // namespace

std::optional<std::string> AnswerWithin(std::function<std::string()> look_up,
                                        std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  TLookUpSlots& slots = LookUpSlots();
  {
    std::unique_lock<std::mutex> lock(slots.mutex);
    if (!slots.freed.wait_until(lock, deadline, [&] { return slots.running < kMaxPendingLookUps; })) {
      return std::nullopt;
    }
    ++slots.running;
  }
  auto pending = std::make_shared<TPendingAnswer>();
  try {
    std::thread([pending, look_up = std::move(look_up)] {
      std::optional<std::string> answer;
      try {
        answer = look_up();
      } catch (...) {
        // A failed look-up answers nothing.
      }
      {
        std::lock_guard<std::mutex> lock(pending->mutex);
        pending->answer = std::move(answer);
        pending->done = true;
      }
      pending->ready.notify_all();
      ReleaseLookUpSlot();
    }).detach();
  } catch (const std::system_error&) {
    ReleaseLookUpSlot();
    return std::nullopt;
  }
  std::unique_lock<std::mutex> lock(pending->mutex);
  if (!pending->ready.wait_until(lock, deadline, [&] { return pending->done; })) return std::nullopt;
  return std::move(pending->answer);
}

int PendingLookUps() {
  TLookUpSlots& slots = LookUpSlots();
  std::lock_guard<std::mutex> lock(slots.mutex);
  return slots.running;
}

}  // namespace platform
