#include "platform/FileSystemUnits.h"

#include <cerrno>
#include <sys/statvfs.h>

namespace platform {

namespace {

// The path one level up: "/a/b" gives "/a", "a" gives ".", "/a" gives "/".
std::string ParentPath(const std::string& path) {
  std::string parent = path;
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  const size_t slash = parent.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : parent.substr(0, slash);
}

}  // namespace

int64_t AllocationUnitOf(const std::string& path) {
  std::string probe = path.empty() ? std::string(".") : path;
  struct statvfs volume {};
  while (::statvfs(probe.c_str(), &volume) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return 0;
    if (probe == "." || probe == "/") return 0;
    probe = ParentPath(probe);
  }
  const unsigned long unit = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
  return static_cast<int64_t>(unit);
}

}  // namespace platform
