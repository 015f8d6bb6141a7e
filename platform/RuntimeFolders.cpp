#include "platform/RuntimeFolders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A folder (not a link to one) owned by the user, with no group or other
// permission bits.
bool RuntimeFolderIsPrivate(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

}  // namespace

bool RuntimeFolderBelow(const std::string& user_runtime_root, std::string* folder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string session_folder = user_runtime_root + "/" + std::to_string(getuid());
  if (runtime && runtime[0] == '/') {
    *folder = std::string(runtime) + "/tallador";
  } else if (RuntimeFolderIsPrivate(session_folder)) {
    // A start without the session's environment (cron) still meets the
    // desktop's running instance in the folder the session uses.
    *folder = session_folder + "/tallador";
  } else {
    *folder = "/tmp/tallador-" + std::to_string(getuid());
  }
  if (mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info;
  if (lstat(folder->c_str(), &info) != 0) return false;
  if (!RuntimeFolderIsPrivate(*folder)) {
    errno = EACCES;
    return false;
  }
  return true;
}

bool RuntimeFolder(std::string* folder) { return RuntimeFolderBelow("/run/user", folder); }

unsigned CurrentUserId() { return static_cast<unsigned>(getuid()); }

}  // namespace platform
