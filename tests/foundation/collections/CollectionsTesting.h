#pragma once

#include <string>

#include "foundation/objects/AdvExceptions.h"

// The reason of the exception of class E that `action` raises, or a marker
// when it raises none.
template <class E = EAdvanced, class F>
std::string ReasonOf(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.Reason();
  }
  return "<nothing raised>";
}

// The method named by the exception of class E that `action` raises.
template <class E = EAdvanced, class F>
std::string MethodOf(F&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.MethodName();
  }
  return "<nothing raised>";
}
