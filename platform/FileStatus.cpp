/*
 * Fills a FileStatus from statx and converts between Unix and file times. Both queries go through
 * one helper, which examines the entry itself first and makes a second call only for a link, to
 * describe its target. The status is reset before the system is asked, so a failed query leaves
 * default values.
 */
#include "platform/FileStatus.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;

FileKind KindOf(uint16_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kDirectory;
  if (S_ISLNK(mode)) return FileKind::kSymlink;
  return FileKind::kOther;
}

int64_t FileTimeOf(const struct statx_timestamp& stamp) {
  return FileTimeFromUnix(stamp.tv_sec, stamp.tv_nsec);
}

void TakeData(const struct statx& data, FileStatus& status) {
  status.owner_writable = (data.stx_mode & S_IWUSR) != 0;
  status.size = data.stx_size;
  status.allocated = data.stx_blocks * 512;  // st_blocks counts 512-byte units
  // Major number in the high half, minor in the low: major 8, minor 1 gives 0x800000001.
  status.device = (static_cast<uint64_t>(data.stx_dev_major) << 32) | data.stx_dev_minor;
  status.inode = data.stx_ino;
  // The returned mask tells whether a birth time was supplied; without that bit the field means
  // nothing.
  status.creation_time = (data.stx_mask & STATX_BTIME) ? FileTimeOf(data.stx_btime) : 0;
  status.last_access_time = FileTimeOf(data.stx_atime);
  status.last_write_time = FileTimeOf(data.stx_mtime);
}

bool Query(int folder_fd, const char* name, FileStatus& status) {
  status = FileStatus{};
  struct statx own {};
  if (statx(folder_fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kWanted, &own) != 0) {
    return false;
  }
  status.kind = KindOf(own.stx_mode);
  if (status.kind != FileKind::kSymlink) {
    status.target_kind = status.kind;
    TakeData(own, status);
    return true;
  }
  // A link that leads nowhere still counts as success, so the errno of the failed second call must
  // not reach the caller.
  const int saved = errno;
  struct statx target {};
  if (statx(folder_fd, name, AT_NO_AUTOMOUNT, kWanted, &target) == 0) {
    status.target_kind = KindOf(target.stx_mode);
    TakeData(target, status);
  } else {
    TakeData(own, status);
  }
  errno = saved;
  return true;
}

}  // namespace

int64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  constexpr int64_t kEpochSeconds = kFileTimeUnixEpoch / 10000000;
  if (seconds < -kEpochSeconds) return 0;
  // Nanoseconds are cut to whole 100-ns units: second 0 with 250 ns gives 116444736000000002.
  return (seconds + kEpochSeconds) * 10000000 + nanoseconds / 100;
}

int64_t UnixSecondsFromFileTime(int64_t file_time) {
  // Rounded down, also for a (meaningless) negative file time.
  const int64_t whole = file_time / 10000000 - (file_time % 10000000 < 0 ? 1 : 0);
  return whole - kFileTimeUnixEpoch / 10000000;
}

bool QueryFile(const std::string& path, FileStatus& status) {
  if (path.empty()) {
    status = FileStatus{};
    errno = ENOENT;
    return false;
  }
  return Query(AT_FDCWD, path.c_str(), status);
}

bool QueryFileAt(int folder_fd, const char* name, FileStatus& status) {
  return Query(folder_fd, name, status);
}

}  // namespace platform
