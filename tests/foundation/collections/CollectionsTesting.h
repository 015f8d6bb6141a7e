#pragma once

#include <string>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/objects/AdvObjects.h"

// An item with a tag that Assign copies, counting its destructions.
class TTestTagged : public TAdvObject {
  ADV_CLASS(TTestTagged, TAdvObject)
  static inline int destroyed = 0;

  TTestTagged() = default;
  explicit TTestTagged(int tag_value) : tag(tag_value) {}
  void Assign(const TAdvObject* source) override {
    inherited::Assign(source);
    tag = static_cast<const TTestTagged*>(source)->tag;
  }
  int tag = 0;

 protected:
  ~TTestTagged() override { ++destroyed; }
};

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
