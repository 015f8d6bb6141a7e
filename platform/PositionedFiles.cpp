/*
 * Repeats pread and pwrite until the whole range has moved, since one call may transfer less than
 * asked; progress lives in a local count, so concurrent calls share no state here.
 */
#include "platform/PositionedFiles.h"

#include <cerrno>
#include <unistd.h>

namespace platform {

int64_t ReadFileAt(FileHandle handle, void* buffer, std::size_t count, int64_t offset) {
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    // Buffer and file offset advance together: after 3 of 10 bytes at offset 100, the next call
    // asks for 7 bytes at offset 103.
    const ssize_t got = ::pread(handle, bytes + done, count - done,
                                static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<int64_t>(done);
}

bool WriteFileAt(FileHandle handle, const void* buffer, std::size_t count, int64_t offset) {
  const auto* bytes = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t put = ::pwrite(handle, bytes + done, count - done,
                                 static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (put == 0) {  // no progress: do not spin
      errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace platform
