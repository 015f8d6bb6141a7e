#pragma once

// A whole-file lock (flock) on a lock file, held between processes of the
// user. The kernel frees the lock when its holder closes the file or dies, so
// a crashed holder never keeps later processes waiting.

#include <string>

namespace platform {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Close(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens (creating with mode 0600, never through a link) the lock file
  // `path` and waits without limit for the exclusive lock. False with errno
  // set on failure; a lock held before is let go first.
  bool Acquire(const std::string& path);
  // Lets go of the lock and closes the file; nothing when none is held.
  void Close();
  bool Held() const { return handle_ >= 0; }

 private:
  int handle_ = -1;
};

// True when another holder has the lock of the existing lock file `path`
// (a FileLock elsewhere); false when the file is missing, cannot be opened
// or is free. The probe never creates the file and never waits.
bool FileLockIsHeld(const std::string& path);

}  // namespace platform
