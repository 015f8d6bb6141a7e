#include "platform/CodeTrust.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// One entry: it must be of the expected kind, owned by this user or root,
// and writable by nobody else.
bool EntryTrusted(const std::string& path, bool folder, std::string& reason) {
  const char* kind = folder ? "the folder " : "the file ";
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    reason = kind + path + " cannot be examined: " + std::strerror(errno);
    return false;
  }
  if (folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode)) {
    reason = kind + path + (folder ? " is not a folder" : " is not a plain file");
    return false;
  }
  if (status.st_uid != ::geteuid() && status.st_uid != 0) {
    reason = kind + path + " belongs to another user (uid " + std::to_string(status.st_uid) + ")";
    return false;
  }
  if (status.st_mode & S_IWOTH) {
    reason = kind + path + " is writable by others";
    return false;
  }
  if (status.st_mode & S_IWGRP) {
    reason = kind + path + " is writable by its group";
    return false;
  }
  return true;
}

}  // namespace

bool TrustedToLoad(const std::string& path, std::string& reason) {
  reason.clear();
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) {
    reason = "the file " + path + " cannot be examined: " + std::strerror(errno);
    return false;
  }
  const std::string target(resolved);
  // The folder the name was found in decides what the name leads to; the
  // target's folder decides what the file holds.
  char folder[PATH_MAX];
  const std::string found_in = ::realpath(FolderOf(path).c_str(), folder) ? folder : FolderOf(path);
  if (!EntryTrusted(found_in, true, reason)) return false;
  const std::string target_folder = FolderOf(target);
  if (target_folder != found_in && !EntryTrusted(target_folder, true, reason)) return false;
  return EntryTrusted(target, false, reason);
}

}  // namespace platform
