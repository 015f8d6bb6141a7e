#include "platform/FileOperations.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/Files.h"

namespace platform {

namespace {

// Closes a descriptor on every path; keeps errno of the failure being reported.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now; false when closing reported an error (a failed write-back).
  bool Close() {
    if (fd_ < 0) return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
  }

 private:
  void Reset() {
    if (fd_ >= 0) {
      const int saved = errno;
      ::close(fd_);
      errno = saved;
      fd_ = -1;
    }
  }
  int fd_;
};

bool CopyBytes(int from, int to, int64_t total, const TCopyProgress& progress) {
  std::vector<char> buffer(128 * 1024);
  int64_t copied = 0;
  for (;;) {
    const int64_t got = ReadFile(from, buffer.data(), buffer.size());
    if (got <= 0) return got == 0;
    if (!WriteFile(to, buffer.data(), static_cast<size_t>(got))) return false;
    copied += got;
    if (progress && !progress(copied, total)) {
      errno = ECANCELED;
      return false;
    }
  }
}

void RemoveQuietly(const std::string& path) {
  const int saved = errno;
  ::unlink(path.c_str());
  errno = saved;
}

bool Exists(const std::string& path) {
  struct stat data {};
  return ::lstat(path.c_str(), &data) == 0;
}

// Renames within one file system, never over an existing entry.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse to replace: a hard link can.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  RemoveQuietly(from);
  return true;
}

// Writes the folder's entries (a rename in it) to the disk; failures ignored,
// as some file systems cannot sync a folder.
void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  std::string folder = ".";
  if (slash != std::string::npos) folder = slash == 0 ? std::string("/") : path.substr(0, slash);
  Descriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.Valid()) ::fsync(handle.Get());
}

// Moves a regular file to another file system: its bytes go to a new hidden
// temporary file beside the destination and reach the disk before that file
// is renamed to the destination (never over a file); only then is the source
// removed. A move broken off at any point leaves the source, and either no
// destination or a whole one: a partial copy only ever has a temporary name.
bool MoveAcrossFileSystems(const std::string& source, const std::string& destination,
                           const TCopyProgress& progress) {
  if (Exists(destination)) {
    errno = EEXIST;
    return false;
  }
  Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!from.Valid()) return false;
  struct stat source_data {};
  if (::fstat(from.Get(), &source_data) != 0) return false;
  const std::size_t slash = destination.rfind('/');
  const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
  std::string pattern = destination.substr(0, name_at) + "." + destination.substr(name_at) +
                        ".moving-XXXXXX";
  Descriptor to(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!to.Valid()) return false;
  const struct timespec times[2] = {source_data.st_atim, source_data.st_mtim};
  const bool copied = CopyBytes(from.Get(), to.Get(), source_data.st_size, progress) &&
                      ::fchmod(to.Get(), source_data.st_mode & 0777) == 0 &&
                      ::futimens(to.Get(), times) == 0 && ::fsync(to.Get()) == 0 && to.Close();
  if (!copied || !RenameWithoutReplacing(pattern, destination)) {
    RemoveQuietly(pattern);
    return false;
  }
  SyncFolderOf(destination);
  if (::unlink(source.c_str()) != 0) {
    RemoveQuietly(destination);
    return false;
  }
  return true;
}

}  // namespace

bool CopyFile(const std::string& source, const std::string& destination, bool fail_if_exists) {
  return CopyFile(source, destination, fail_if_exists, TCopyProgress());
}

bool CopyFile(const std::string& source, const std::string& destination, bool fail_if_exists,
              const TCopyProgress& progress) {
  Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!from.Valid()) return false;
  struct stat source_data {};
  if (::fstat(from.Get(), &source_data) != 0) return false;
  if (!S_ISREG(source_data.st_mode)) {
    errno = S_ISDIR(source_data.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  if (!fail_if_exists) {
    // Truncating the destination must never truncate the source.
    struct stat target_data {};
    if (::stat(destination.c_str(), &target_data) == 0 &&
        target_data.st_dev == source_data.st_dev && target_data.st_ino == source_data.st_ino) {
      errno = EINVAL;
      return false;
    }
  }
  const int create =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | (fail_if_exists ? O_EXCL : O_TRUNC);
  Descriptor to(::open(destination.c_str(), create, source_data.st_mode & 0777));
  if (!to.Valid()) return false;
  const struct timespec times[2] = {source_data.st_atim, source_data.st_mtim};
  const bool copied = CopyBytes(from.Get(), to.Get(), source_data.st_size, progress) &&
                      ::fchmod(to.Get(), source_data.st_mode & 0777) == 0 &&
                      ::futimens(to.Get(), times) == 0 && to.Close();
  if (!copied) RemoveQuietly(destination);
  return copied;
}

bool MoveFile(const std::string& source, const std::string& destination) {
  return MoveFile(source, destination, TCopyProgress());
}

bool MoveFile(const std::string& source, const std::string& destination,
              const TCopyProgress& progress) {
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EINVAL || errno == ENOSYS) {
    // The file system cannot refuse to replace: look first.
    if (Exists(destination)) {
      errno = EEXIST;
      return false;
    }
    if (::rename(source.c_str(), destination.c_str()) == 0) return true;
  }
  if (errno != EXDEV) return false;
  struct stat data {};
  if (::lstat(source.c_str(), &data) != 0) return false;
  if (!S_ISREG(data.st_mode)) {
    errno = EXDEV;
    return false;
  }
  return MoveAcrossFileSystems(source, destination, progress);
}

bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool RemoveEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool SetOwnerWritable(const std::string& path, bool writable) {
  struct stat data {};
  if (::stat(path.c_str(), &data) != 0) return false;
  mode_t mode = data.st_mode & 07777;
  mode = writable ? (mode | S_IWUSR) : (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  return ::chmod(path.c_str(), mode) == 0;
}

bool CanOpenForWriting(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  return file.Valid();
}

bool CanCreateFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
  if (!file.Valid()) return false;
  const bool closed = file.Close();
  return ::unlink(path.c_str()) == 0 && closed;
}

bool RegularFileSize(const std::string& path, uint64_t& size) {
  struct stat data {};
  if (::stat(path.c_str(), &data) != 0) return false;
  if (!S_ISREG(data.st_mode)) {
    errno = EINVAL;
    return false;
  }
  size = static_cast<uint64_t>(data.st_size);
  return true;
}

}  // namespace platform
