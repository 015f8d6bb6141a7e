#pragma once

// What the file system says about one entry: its kind, whether a link leads
// somewhere, size, identity and times.
//
// File times count 100-nanosecond units since 1601-01-01 00:00 UTC, the form
// the program stores and compares; 0 means "no time".

#include <cstdint>
#include <string>

namespace platform {

enum class FileKind : uint8_t { kNone, kRegular, kDirectory, kSymlink, kOther };

struct FileStatus {
  // The entry itself: a symbolic link is kSymlink, never what it leads to.
  FileKind kind = FileKind::kNone;
  // What the entry leads to: its own kind, a link's target's kind, or kNone
  // for a link that leads nowhere.
  FileKind target_kind = FileKind::kNone;
  // The remaining fields describe the target (the link itself when it leads
  // nowhere).
  bool owner_writable = false;
  uint64_t size = 0;
  // Bytes of disk the file's blocks take: below `size` for a file with holes
  // (ranges never written), which read as zeros.
  uint64_t allocated = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t creation_time = 0;  // 0 when the file system keeps no birth time
  int64_t last_access_time = 0;
  int64_t last_write_time = 0;
};

// 100-ns units between 1601-01-01 and 1970-01-01.
inline constexpr int64_t kFileTimeUnixEpoch = 116444736000000000LL;

// A Unix instant as a file time; 0 for an instant before 1601.
int64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);

// Seconds since 1970 of a file time (rounded down).
int64_t UnixSecondsFromFileTime(int64_t file_time);

// The status of `path`; false, with errno set, when nothing is there.
bool QueryFile(const std::string& path, FileStatus& status);

// The same for `name` inside the open folder `folder_fd`.
bool QueryFileAt(int folder_fd, const char* name, FileStatus& status);

}  // namespace platform
