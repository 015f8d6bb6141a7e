#pragma once

// Synchronisation for the thread tests: no test waits by sleeping.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace thread_test {

// A manual-reset event.
class Event {
 public:
  void Set() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      set_ = true;
    }
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
  }
  bool IsSet() {
    std::lock_guard<std::mutex> lock(mutex_);
    return set_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

// For a state that the code under test publishes only as a flag.
template <class Predicate>
void YieldUntil(Predicate predicate) {
  while (!predicate()) std::this_thread::yield();
}

}  // namespace thread_test
