#pragma once

// Helpers for tests of how files are opened and written: the flags of this
// process's descriptor on a file, a umask and a file size limit for the
// length of a scope.

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support_testing {

// The F_GETFD flags of a descriptor this process holds open on a file whose
// path starts with `prefix`, or -1 when it holds none.
inline int OpenDescriptorFlags(const std::string& prefix) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
    const auto target = std::filesystem::read_symlink(entry.path(), ignored);
    if (ignored || target.string().rfind(prefix, 0) != 0) continue;
    return ::fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
  }
  return -1;
}

// The permission bits of a file.
inline unsigned ModeOf(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0xFFFF;
}

class TUmaskScope {
 public:
  explicit TUmaskScope(mode_t mask) : saved_(::umask(mask)) {}
  ~TUmaskScope() { ::umask(saved_); }
  TUmaskScope(const TUmaskScope&) = delete;
  TUmaskScope& operator=(const TUmaskScope&) = delete;

 private:
  mode_t saved_;
};

// Writes beyond `bytes` fail (EFBIG) instead of raising SIGXFSZ.
class TFileSizeLimitScope {
 public:
  explicit TFileSizeLimitScope(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimitScope() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, handler_);
  }
  TFileSizeLimitScope(const TFileSizeLimitScope&) = delete;
  TFileSizeLimitScope& operator=(const TFileSizeLimitScope&) = delete;

 private:
  rlimit saved_{};
  void (*handler_)(int) = SIG_DFL;
};

}  // namespace support_testing
