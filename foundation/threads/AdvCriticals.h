#pragma once

#include <mutex>

#include "foundation/objects/AdvObjects.h"

// A critical section, re-entrant for the thread that holds it. Callers pair
// Enter and Leave, Leave in a protected block (or through TAdvCriticalScope).
class TAdvCritical : public TAdvObject {
  ADV_CLASS(TAdvCritical, TAdvObject)

  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

// Holds a critical section for the lifetime of the scope.
class TAdvCriticalScope {
 public:
  explicit TAdvCriticalScope(TAdvCritical& critical) : critical_(critical) { critical_.Enter(); }
  ~TAdvCriticalScope() { critical_.Leave(); }
  TAdvCriticalScope(const TAdvCriticalScope&) = delete;
  TAdvCriticalScope& operator=(const TAdvCriticalScope&) = delete;

 private:
  TAdvCritical& critical_;
};
