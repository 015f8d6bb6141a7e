/*
 * Reads folders through a small stateful reader and deletes whole trees through descriptors. The
 * reader holds one open stream at a time: both ways of opening close the previous one first, and a
 * failed opening leaves it closed. Tree removal opens the top folder, empties it recursively
 * relative to each folder's descriptor, and removes the top folder last. Errors below the top are
 * not reported one by one; they show when the final rmdir finds the folder not empty.
 */
#include "platform/FolderListing.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/ContainedFiles.h"

namespace platform {

namespace {

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// The names of a folder's entries, read before any of them is removed.
std::vector<std::string> EntryNames(int folder_fd) {
  std::vector<std::string> names;
  // closedir also closes the descriptor it was given, so the stream gets a duplicate and the
  // caller's stays usable for the removals.
  const int reading = ::dup(folder_fd);
  if (reading < 0) return names;
  DIR* folder = ::fdopendir(reading);
  if (!folder) {
    ::close(reading);
    return names;
  }
  while (const dirent* entry = ::readdir(folder)) {
    if (!IsDotOrDotDot(entry->d_name)) names.emplace_back(entry->d_name);
  }
  ::closedir(folder);
  return names;
}

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens a sub-folder without following a link, granting its owner access
// first when it has none.
int OpenSubfolder(int parent_fd, const char* name) {
  int fd = ::openat(parent_fd, name, kOpenFolder);
  if (fd < 0 && errno == EACCES) {
    struct stat data {};
    if (::fstatat(parent_fd, name, &data, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(data.st_mode) &&
        ::fchmodat(parent_fd, name, (data.st_mode & 07777) | S_IRWXU, 0) == 0) {
      fd = ::openat(parent_fd, name, kOpenFolder);
    }
  }
  if (fd >= 0) {
    struct stat data {};
    // A folder can open and still refuse removals: with mode 0500 its names can be read but not
    // unlinked, so it becomes 0700 here.
    if (::fstat(fd, &data) == 0 && (data.st_mode & S_IRWXU) != S_IRWXU) {
      ::fchmod(fd, (data.st_mode & 07777) | S_IRWXU);
    }
  }
  return fd;
}

// Keeps one descriptor open for each level of depth while it descends.
void RemoveContents(int folder_fd) {
  for (const std::string& name : EntryNames(folder_fd)) {
    struct stat data {};
    if (::fstatat(folder_fd, name.c_str(), &data, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(data.st_mode)) {
      ::unlinkat(folder_fd, name.c_str(), 0);
      continue;
    }
    const int sub = OpenSubfolder(folder_fd, name.c_str());
    // Removal is tried even when the sub-folder could not be opened, since an empty one can still
    // go.
    if (sub >= 0) {
      RemoveContents(sub);
      ::close(sub);
    }
    ::unlinkat(folder_fd, name.c_str(), AT_REMOVEDIR);
  }
}

}  // namespace

FolderReader::~FolderReader() { Close(); }

bool FolderReader::Open(const std::string& folder) {
  Close();
  DIR* opened = ::opendir(folder.c_str());
  if (!opened) return false;
  folder_ = opened;
  return true;
}

bool FolderReader::OpenBelow(const std::string& folder, const std::string& relative) {
  Close();
  const int fd = OpenFolderBelow(folder, relative);
  if (fd < 0) return false;
  DIR* opened = ::fdopendir(fd);
  if (!opened) {
    // close may change errno, and the caller needs the reason fdopendir gave.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return false;
  }
  folder_ = opened;
  return true;
}

bool FolderReader::Next(std::string& name, FileStatus& status) {
  DIR* folder = static_cast<DIR*>(folder_);
  if (!folder) return false;
  for (;;) {
    // readdir returns null both at the end and on an error. Clearing errno on each round leaves 0
    // at the end, even after an entry was passed over.
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (!entry) return false;
    if (!QueryFileAt(::dirfd(folder), entry->d_name, status)) continue;
    name.assign(entry->d_name);
    return true;
  }
}

void FolderReader::Close() {
  if (folder_) {
    ::closedir(static_cast<DIR*>(folder_));
    // The null marks the reader as closed, so the destructor or a second Close does not release
    // the stream twice.
    folder_ = nullptr;
  }
}

bool RemoveFolderTree(const std::string& folder) {
  // A trailing slash would make the system follow a link named as the folder.
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path == "/") {
    // The root can never be removed; emptying it first would gain nothing.
    errno = EBUSY;
    return false;
  }
  const int fd = ::open(path.c_str(), kOpenFolder);
  // The open refuses links and files as well as unreadable folders. A link is unlinked itself; for
  // the rest rmdir succeeds only on an empty folder and otherwise sets errno.
  if (fd < 0) {
    struct stat data {};
    if (::lstat(path.c_str(), &data) == 0 && S_ISLNK(data.st_mode)) {
      return ::unlink(path.c_str()) == 0;
    }
    return ::rmdir(path.c_str()) == 0;
  }
  RemoveContents(fd);
  ::close(fd);
  return ::rmdir(path.c_str()) == 0;
}

}  // namespace platform
