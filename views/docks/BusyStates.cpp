/*
 * Answers the counter's edges so that the caller knows when to lock: true, true, false, false
 * gives Entered, Nested, Nested, Left.
 */
#include "views/docks/BusyStates.h"

#include <utility>

TBusyState::TStep TBusyState::SetBusy(bool flag) {
  if (flag) {
    ++count_;
    return count_ == 1 ? TStep::Entered : TStep::Nested;
  }
  if (count_ > 0) --count_;
  return count_ == 0 ? TStep::Left : TStep::Nested;
}

std::vector<bool> TBusyState::TakeSavedStates() { return std::exchange(saved_, {}); }
