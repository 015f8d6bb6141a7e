#include "platform/RuntimeFolders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool RuntimeFolder(std::string* folder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') {
    *folder = std::string(runtime) + "/tallador";
  } else {
    *folder = "/tmp/tallador-" + std::to_string(getuid());
  }
  if (mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info;
  if (lstat(folder->c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) {
    errno = EACCES;
    return false;
  }
  return true;
}

unsigned CurrentUserId() { return static_cast<unsigned>(getuid()); }

}  // namespace platform
