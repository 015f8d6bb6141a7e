#include "platform/ContainedFiles.h"

#include <cerrno>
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

// Enters (making when missing) each of the first `count` parts below the
// open folder `current`; the last one entered stays open in `current`.
bool Descend(FolderDescriptor& current, const std::vector<std::string>& parts, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const char* name = parts[i].c_str();
    int next = ::openat(current.Get(), name, kFolderFlags);
    if (next < 0 && errno == ENOENT) {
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

}  // namespace

bool IsContainedName(const std::string& relative) {
  std::vector<std::string> parts;
  return SplitName(relative, parts);
}

bool MakeFoldersBelow(const std::string& folder, const std::string& relative) {
  std::vector<std::string> parts;
  FolderDescriptor current(-1);
  return Start(folder, relative, parts, current) && Descend(current, parts, parts.size());
}

FileHandle CreateFileBelow(const std::string& folder, const std::string& relative) {
  std::vector<std::string> parts;
  FolderDescriptor current(-1);
  if (!Start(folder, relative, parts, current)) return kInvalidFile;
  if (!Descend(current, parts, parts.size() - 1)) return kInvalidFile;
  for (;;) {
    const int fd = ::openat(current.Get(), parts.back().c_str(),
                            O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // A FIFO or device under that name is not a file to write into.
      struct stat status {};
      if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return fd;
      ::close(fd);
      errno = EINVAL;
      return kInvalidFile;
    }
    if (errno != EINTR) return kInvalidFile;
  }
}

}  // namespace platform
