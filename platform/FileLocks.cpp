/*
 * Takes and probes flock locks, which belong to an open file description, not to a process. The
 * probe opens the file itself, so it also sees a FileLock held in its own process.
 */
#include "platform/FileLocks.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

bool FileLock::Acquire(const std::string& path) {
  // Without this, acquiring the same path again would wait forever on the lock this object still
  // holds.
  Close();
  int handle;
  do {
    handle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) return false;
  int result;
  do {
    result = flock(handle, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int saved = errno;
    close(handle);
    errno = saved;
    return false;
  }
  handle_ = handle;
  return true;
}

void FileLock::Close() {
  if (handle_ < 0) return;
  flock(handle_, LOCK_UN);
  close(handle_);
  handle_ = -1;
}

bool FileLockIsHeld(const std::string& path) {
  int handle;
  do {
    handle = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  } while (handle < 0 && errno == EINTR);
  if (handle < 0) return false;
  int result;
  do {
    // Shared, so that two probes at once do not report each other as holders.
    result = flock(handle, LOCK_SH | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  const bool held = result != 0 && errno == EWOULDBLOCK;
  close(handle);  // lets go of the probe's own lock too
  return held;
}

}  // namespace platform
