#include "platform/ContainedFiles.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Owns a folder descriptor; keeps errno of the failure being reported.
class FolderDescriptor {
 public:
  explicit FolderDescriptor(int fd) : fd_(fd) {}
  ~FolderDescriptor() { Reset(-1); }
  FolderDescriptor(const FolderDescriptor&) = delete;
  FolderDescriptor& operator=(const FolderDescriptor&) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd) {
    if (fd_ >= 0) {
      const int saved = errno;
      ::close(fd_);
      errno = saved;
    }
    fd_ = fd;
  }

 private:
  int fd_;
};

// The parts of a contained name; false when a part breaks the rules.
bool SplitName(const std::string& relative, std::vector<std::string>& parts) {
  parts.clear();
  if (relative.empty() || relative.front() == '/') return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = relative.find('/', start);
    std::string part = relative.substr(start, end == std::string::npos ? end : end - start);
    if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos) {
      return false;
    }
    parts.push_back(std::move(part));
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Enters (making when missing, if `make`) each of the first `count` parts
// below the open folder `current`; the last one entered stays open in it.
bool Descend(FolderDescriptor& current, const std::vector<std::string>& parts, std::size_t count,
             bool make) {
  for (std::size_t i = 0; i < count; ++i) {
    const char* name = parts[i].c_str();
    int next = ::openat(current.Get(), name, kFolderFlags);
    if (next < 0 && errno == ENOENT && make) {
      if (::mkdirat(current.Get(), name, 0777) != 0 && errno != EEXIST) return false;
      next = ::openat(current.Get(), name, kFolderFlags);
    }
    if (next < 0) return false;
    current.Reset(next);
  }
  return true;
}

// Splits the name and opens the folder; false with errno set.
bool Start(const std::string& folder, const std::string& relative, std::vector<std::string>& parts,
           FolderDescriptor& current) {
  if (!SplitName(relative, parts)) {
    errno = EINVAL;
    return false;
  }
  current.Reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return current.Valid();
}

// Opens the folder that holds the last part of `relative` (existing folders
// only) into `parent`, and gives that last part.
bool LocateParent(const std::string& folder, const std::string& relative,
                  FolderDescriptor& parent, std::string& last) {
  std::vector<std::string> parts;
  if (!Start(folder, relative, parts, parent)) return false;
  if (!Descend(parent, parts, parts.size() - 1, false)) return false;
  last = std::move(parts.back());
  return true;
}

// Opens `name` in `parent` without following a link and without waiting on a
// FIFO; only a regular file is kept.
int OpenRegularAt(int parent, const char* name, int flags) {
  int fd;
  do {
    fd = ::openat(parent, name, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;  // a link as the last part answers ELOOP
  struct stat status {};
  int code = 0;
  if (::fstat(fd, &status) != 0) {
    code = errno;
  } else if (S_ISDIR(status.st_mode)) {
    code = EISDIR;
  } else if (!S_ISREG(status.st_mode)) {
    code = EINVAL;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    code = errno;
  }
  if (code != 0) {
    ::close(fd);
    errno = code;
    return -1;
  }
  return fd;
}

}  // namespace

bool IsContainedName(const std::string& relative) {
  std::vector<std::string> parts;
  return SplitName(relative, parts);
}

bool MakeFoldersBelow(const std::string& folder, const std::string& relative) {
  std::vector<std::string> parts;
  FolderDescriptor current(-1);
  return Start(folder, relative, parts, current) && Descend(current, parts, parts.size(), true);
}

FileHandle CreateFileBelow(const std::string& folder, const std::string& relative) {
  return OpenFileBelow(folder, relative, FileAccess::ReadWrite, FileCreation::CreateAlways);
}

FileHandle OpenFileBelow(const std::string& folder, const std::string& relative,
                         FileAccess access, FileCreation creation) {
  FolderDescriptor parent(-1);
  std::string last;
  if (!LocateParent(folder, relative, parent, last)) return kInvalidFile;
  const int flags = OpenFlags(access, creation);
  if ((flags & O_TRUNC) == 0) return OpenRegularAt(parent.Get(), last.c_str(), flags);
  // Emptied only once it is known to be a regular file: a FIFO or device
  // opened with O_TRUNC would be touched before it is refused.
  const int fd = OpenRegularAt(parent.Get(), last.c_str(), flags & ~O_TRUNC);
  if (fd >= 0 && !TruncateFile(fd, 0)) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return kInvalidFile;
  }
  return fd;
}

int OpenFolderBelow(const std::string& folder, const std::string& relative) {
  std::string trimmed = relative;
  while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
  if (trimmed.empty()) {
    if (!relative.empty() && relative.front() == '/') {
      errno = EINVAL;
      return -1;
    }
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  std::vector<std::string> parts;
  FolderDescriptor current(-1);
  if (!Start(folder, trimmed, parts, current) || !Descend(current, parts, parts.size(), false)) {
    return -1;
  }
  return current.Release();
}

bool FileIsPresentBelow(const std::string& folder, const std::string& relative) {
  FolderDescriptor parent(-1);
  std::string last;
  struct stat status {};
  return LocateParent(folder, relative, parent, last) &&
         ::fstatat(parent.Get(), last.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISREG(status.st_mode);
}

bool RemoveFileBelow(const std::string& folder, const std::string& relative) {
  FolderDescriptor parent(-1);
  std::string last;
  return LocateParent(folder, relative, parent, last) && ::unlinkat(parent.Get(), last.c_str(), 0) == 0;
}

bool RenameFileBelow(const std::string& folder, const std::string& from, const std::string& to) {
  FolderDescriptor from_parent(-1);
  FolderDescriptor to_parent(-1);
  std::string from_last;
  std::string to_last;
  if (!LocateParent(folder, from, from_parent, from_last) ||
      !LocateParent(folder, to, to_parent, to_last)) {
    return false;
  }
  if (::renameat2(from_parent.Get(), from_last.c_str(), to_parent.Get(), to_last.c_str(),
                  RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot refuse to replace: look first.
  struct stat status {};
  if (::fstatat(to_parent.Get(), to_last.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::renameat(from_parent.Get(), from_last.c_str(), to_parent.Get(), to_last.c_str()) == 0;
}

}  // namespace platform
