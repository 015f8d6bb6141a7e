#pragma once

// A member handler as a slot or callback that no exception leaves (Qt's
// event dispatch must never see one): failures go to the program's
// exception handler under `where`. Main thread only.

#include <functional>

#include "foundation/widgets/QtGuards.h"

template <class Owner>
std::function<void()> GuardedSlot(Owner* owner, const char* where, void (Owner::*handler)()) {
  return [owner, where, handler] { GuardQtCall(where, [owner, handler] { (owner->*handler)(); }); };
}
