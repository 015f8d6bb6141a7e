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

// Makes `path` with mode 0700 when missing and answers whether it is then
// private; errno is EACCES when it exists but is not.
bool MakePrivateRuntimeFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  if (!RuntimeFolderIsPrivate(path)) {
    errno = EACCES;
    return false;
  }
  return true;
}

std::string SessionRuntimeFolder(const std::string& user_runtime_root) {
  return user_runtime_root + "/" + std::to_string(getuid());
}

std::string FallbackRuntimeFolder() { return "/tmp/tallador-" + std::to_string(getuid()); }

}  // namespace

bool RuntimeFolderBelow(const std::string& user_runtime_root, std::string* folder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string session_folder = SessionRuntimeFolder(user_runtime_root);
  if (runtime && runtime[0] == '/') {
    *folder = std::string(runtime) + "/tallador";
  } else if (RuntimeFolderIsPrivate(session_folder)) {
    // A start without the session's environment (cron) still meets the
    // desktop's running instance in the folder the session uses.
    *folder = session_folder + "/tallador";
  } else {
    *folder = FallbackRuntimeFolder();
  }
  return MakePrivateRuntimeFolder(*folder);
}

bool ExportRuntimeVariableBelow(const std::string& user_runtime_root) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return true;
  std::string folder = SessionRuntimeFolder(user_runtime_root);
  if (!RuntimeFolderIsPrivate(folder)) {
    folder = FallbackRuntimeFolder();
    if (!MakePrivateRuntimeFolder(folder)) return false;
  }
  return setenv("XDG_RUNTIME_DIR", folder.c_str(), 1) == 0;
}

bool ExportRuntimeVariable() { return ExportRuntimeVariableBelow("/run/user"); }

bool RuntimeFolder(std::string* folder) { return RuntimeFolderBelow("/run/user", folder); }

bool RuntimeSubfolder(const std::string& name, std::string* folder) {
  std::string runtime;
  if (!RuntimeFolder(&runtime)) return false;
  *folder = runtime + "/" + name;
  return MakePrivateRuntimeFolder(*folder);
}

unsigned CurrentUserId() { return static_cast<unsigned>(getuid()); }

}  // namespace platform
