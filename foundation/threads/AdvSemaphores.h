#pragma once

// Counting semaphores with a maximum count of 256. An unnamed semaphore is
// private to the process; a named one is shared by every process of the user
// that opens the same name (see platform/Semaphores.h for where it lives and
// how it outlives a crashed holder).

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/objects/AdvObjects.h"

namespace platform {
class Semaphore;
}

class TAdvSemaphore : public TAdvObject {
  ADV_CLASS(TAdvSemaphore, TAdvObject)

  static constexpr int32_t kMaximumCount = 256;

  TAdvSemaphore();

  const std::string& Name() const { return name_; }
  // Takes effect at the next Open.
  void SetName(const std::string& name) { name_ = name; }
  bool HasHandle() const { return handle_ != nullptr; }

  // Creates the semaphore with `initial_count` units, or opens the one of that
  // name that another holder already made (its count is kept). Closes a
  // previous handle first. Raises (method "Open") with the system's error
  // text when the system refuses.
  void Open(int32_t initial_count);
  // Lets go of the handle; nothing without one.
  void Close();

  // Takes one unit, waiting without limit. Raises "Semaphore is not open."
  // without a handle.
  void Lock();
  // Takes one unit when one is free at once; false without a handle.
  bool TryLock();
  // Gives back one unit.
  void Unlock();
  // Gives back `count` units; false when the system refuses (the count would
  // pass the maximum, `count` is not positive, or there is no handle).
  bool ReleaseCount(int32_t count);

 protected:
  ~TAdvSemaphore() override;

 private:
  std::string name_;
  std::unique_ptr<platform::Semaphore> handle_;
};
