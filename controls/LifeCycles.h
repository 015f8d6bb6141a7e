#pragma once

// Two-phase life of forms, frames and wizards: a constructor cannot reach a
// subclass's override, so the most-derived Initialise runs right after
// construction and Finalise right before destruction, each exactly once.
// Make such objects with CreateInitialised (or call RunInitialise yourself
// after `new`); a Qt parent that deletes one must have called RunFinalise
// first. Main thread only.

#include <memory>
#include <utility>

#include "foundation/widgets/QtGuards.h"

class TLifeCycle {
 public:
  TLifeCycle() = default;
  TLifeCycle(const TLifeCycle&) = delete;
  TLifeCycle& operator=(const TLifeCycle&) = delete;
  virtual ~TLifeCycle() = default;

  // Runs Initialise unless it ran already.
  void RunInitialise() {
    if (initialised_) return;
    initialised_ = true;
    Initialise();
  }
  // Runs Finalise once, and only for an initialised object.
  void RunFinalise() {
    if (!initialised_ || finalised_) return;
    finalised_ = true;
    Finalise();
  }
  bool Initialised() const { return initialised_; }

 protected:
  virtual void Initialise() {}
  virtual void Finalise() {}

 private:
  bool initialised_ = false;
  bool finalised_ = false;
};

// Finalises, then deletes (also when Finalise throws: that is reported).
template <class T>
struct TFinaliseDelete {
  void operator()(T* object) const noexcept {
    GuardQtCall("TLifeCycle.Finalise", [object] { object->RunFinalise(); });
    delete object;
  }
};

template <class T>
using TLifePtr = std::unique_ptr<T, TFinaliseDelete<T>>;

// A new T, initialised; deleting it through the pointer finalises it first.
template <class T, class... Args>
TLifePtr<T> CreateInitialised(Args&&... args) {
  TLifePtr<T> object(new T(std::forward<Args>(args)...));
  object->RunInitialise();
  return object;
}
