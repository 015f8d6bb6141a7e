/*
 * Wraps the POSIX file calls so that callers see one failure value and errno. A handle is a plain
 * descriptor: OpenFile or OpenFileAppending makes it, the caller owns it, and CloseFile ends it.
 * The calls that open, read, write, resize or zero a file repeat after EINTR, so a signal does not
 * surface there as an error. To replace a file durably, write a temporary one, call SyncFile, then
 * RenameFile, then SyncFolderOf, in that order.
 */
#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileStatus.h"

namespace platform {

namespace {

// Sets or clears a lock tied to the open file description, not to the process: closing another
// descriptor of the same file does not drop it. A conflicting lock makes the call fail at once. A
// count of 0 reaches to the end of the file, however far it grows.
bool RangeLock(FileHandle handle, int64_t offset, int64_t count, short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = count;
  // The kernel refuses this kind of lock with EINVAL unless the process field is 0.
  lock.l_pid = 0;
  return fcntl(handle, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

int OpenFlags(FileAccess access, FileCreation creation) {
  int flags = O_CLOEXEC;
  switch (access) {
    case FileAccess::Read:
      flags |= O_RDONLY;
      break;
    case FileAccess::Write:
      flags |= O_WRONLY;
      break;
    case FileAccess::ReadWrite:
      flags |= O_RDWR;
      break;
  }
  switch (creation) {
    case FileCreation::OpenExisting:
      break;
    case FileCreation::OpenAlways:
      flags |= O_CREAT;
      break;
    case FileCreation::CreateAlways:
      flags |= O_CREAT | O_TRUNC;
      break;
    case FileCreation::CreateNew:
      flags |= O_CREAT | O_EXCL;
      break;
  }
  return flags;
}

FileHandle OpenFile(const std::string& path, FileAccess access, FileCreation creation) {
  int fd;
  do {
    fd = open(path.c_str(), OpenFlags(access, creation), 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return kInvalidFile;
  struct stat info;
  int code = 0;
  // A folder opens without complaint for reading, so it has to be recognised afterwards. Devices
  // and pipes pass this test.
  if (fstat(fd, &info) != 0) {
    code = errno;
  } else if (S_ISDIR(info.st_mode)) {
    code = EISDIR;
  }
  // The reason is kept in `code` because close may overwrite errno.
  if (code != 0) {
    close(fd);
    errno = code;
    return kInvalidFile;
  }
  return fd;
}

FileHandle OpenFileAppending(const std::string& path) {
  int fd;
  do {
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  return fd < 0 ? kInvalidFile : fd;
}

// Not repeated after EINTR: Linux has released the descriptor by then, and a second close could
// hit a file that another thread has just opened under the same number.
bool CloseFile(FileHandle handle) { return close(handle) == 0; }

// May return fewer bytes than asked before the end of the file, so a caller that needs them all
// must loop until 0.
int64_t ReadFile(FileHandle handle, void* buffer, std::size_t count) {
  ssize_t got;
  do {
    got = read(handle, buffer, count);
  } while (got < 0 && errno == EINTR);
  return got;
}

// Loops over partial writes: if 65536 of 100000 bytes are taken, the next round offers the other
// 34464. After a failure, part of the data may already be in the file and the position has moved.
bool WriteFile(FileHandle handle, const void* buffer, std::size_t count) {
  auto* bytes = static_cast<const char*>(buffer);
  while (count > 0) {
    const ssize_t put = write(handle, bytes, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // No progress without an error would loop forever, so it becomes EIO.
    if (put == 0) {
      errno = EIO;
      return false;
    }
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
  return true;
}

int64_t SeekFile(FileHandle handle, int64_t offset, SeekOrigin origin) {
  const int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                     : origin == SeekOrigin::Current ? SEEK_CUR
                                                     : SEEK_END;
  return lseek(handle, static_cast<off_t>(offset), whence);
}

int64_t FileSizeOf(FileHandle handle) {
  struct stat info;
  if (fstat(handle, &info) != 0) return -1;
  return info.st_size;
}

int64_t FileWriteTimeOf(FileHandle handle) {
  struct stat info;
  if (fstat(handle, &info) != 0) return 0;
  return FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
}

bool TruncateFile(FileHandle handle, int64_t size) {
  int result;
  do {
    result = ftruncate(handle, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool ZeroFileRange(FileHandle handle, int64_t offset, int64_t count) {
  if (count <= 0) return true;
  int result;
  do {
    result = fallocate(handle, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                       static_cast<off_t>(offset), static_cast<off_t>(count));
  } while (result != 0 && errno == EINTR);
  if (result == 0) return true;
  // Only a file system or kernel without hole support leads to the written zeros; other errors go
  // to the caller.
  if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
  // No holes here: write the zeros.
  static const char kZeros[65536] = {};
  // Works in steps of at most 64 KB: 150000 bytes take 65536, 65536 and 18928. pwrite leaves the
  // file position alone.
  for (int64_t done = 0; done < count;) {
    const auto step = static_cast<std::size_t>(std::min<int64_t>(sizeof kZeros, count - done));
    const ssize_t put = pwrite(handle, kZeros, step, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    done += put;
  }
  return true;
}

bool SyncFile(FileHandle handle) { return fsync(handle) == 0; }

bool LockFileRange(FileHandle handle, int64_t offset, int64_t count, bool exclusive) {
  return RangeLock(handle, offset, count, exclusive ? F_WRLCK : F_RDLCK);
}

bool UnlockFileRange(FileHandle handle, int64_t offset, int64_t count) {
  return RangeLock(handle, offset, count, F_UNLCK);
}

// Adds the epoch difference before scaling: 1.5 seconds after 1970 gives 11644473601 * 10000000 +
// 5000000 = 116444736015000000. On failure `*file_time` is left as it was.
bool FileModifiedTime(FileHandle handle, int64_t* file_time) {
  struct stat info;
  if (fstat(handle, &info) != 0) return false;
  // 11,644,473,600 seconds lie between 1601-01-01 and 1970-01-01.
  constexpr int64_t kEpochDifference = 11644473600LL;
  *file_time = (static_cast<int64_t>(info.st_mtim.tv_sec) + kEpochDifference) * 10000000LL +
               info.st_mtim.tv_nsec / 100;
  return true;
}

bool FileModeOf(const std::string& path, uint32_t* mode) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return false;
  *mode = info.st_mode & 07777;
  return true;
}

bool SetFileMode(FileHandle handle, uint32_t mode) {
  // The mask drops the file type bits, so a whole st_mode may be passed: 0100644 becomes 0644.
  return fchmod(handle, static_cast<mode_t>(mode & 07777)) == 0;
}

// Follows links, so a link whose target is missing counts as absent, as does a path that stat
// cannot reach.
bool FileIsPresent(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool RenameFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // The slash itself is kept for an entry of the root: "/a" gives "/", "a" gives "." and "/a/b"
  // gives "/a".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd;
  do {
    fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  const int saved = errno;
  close(fd);
  errno = saved;
  return synced;
}

int64_t ProcessId() { return getpid(); }

}  // namespace platform
