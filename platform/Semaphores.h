#pragma once

// Counting semaphores, private to the process or shared between processes by
// name.
//
// A named semaphore lives in a small file in the user's runtime folder
// ($XDG_RUNTIME_DIR/tallador, or /tmp/tallador-<uid>; mode 0700, owned by the
// user). Like a system semaphore object it exists while some process has it
// open: the first process to open a name sets the count, later ones share it,
// and once every holder has closed it (or died) the next opener starts afresh,
// so a crashed holder never leaves the count taken for later runs.

#include <memory>
#include <string>

namespace platform {

class Semaphore {
 public:
  // Opens the semaphore `name` (empty: a private one) with the count `initial`
  // unless another process already holds it. The Windows namespace prefixes
  // "Global\" and "Local\" are ignored; the name's slashes become '_'. Null on
  // failure, with errno set.
  static std::unique_ptr<Semaphore> Open(const std::string& name, int initial, int maximum);

  virtual ~Semaphore() = default;

  // Takes one unit, waiting without limit.
  virtual void Wait() = 0;
  // Takes one unit when one is free at once.
  virtual bool TryWait() = 0;
  // Gives back `count` units; false (and nothing given) when the count would
  // pass the maximum or `count` is not positive.
  virtual bool Release(int count) = 0;
};

}  // namespace platform
