/*
 * Answers questions about files by name and wraps copying, moving and naming over the platform
 * layer. Queries fill a platform FileStatus and convert it, falling back to zero,
 * kFileAttributesInvalid or the current date-time when the status cannot be read. AttributesOf and
 * PackLocalFileTime are the shared conversions, which the file search applies to its entries too.
 * A modified time passes from UTC to packed local bits and back through FileDosDateToDateTime.
 */
#include "foundation/support/AdvFileSupport.h"

#include <atomic>
#include <chrono>

#include "foundation/support/AdvPaths.h"
#include "foundation/support/TimeZones.h"
#include "foundation/support/internal/FileSupportInternals.h"
#include "platform/FileOperations.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"

namespace file_support_internal {

uint32_t AttributesOf(const platform::FileStatus& status, std::string_view name) {
  using platform::FileKind;
  uint32_t attributes = 0;
  // target_kind tells what a link leads to and kind what the entry itself is, so a link to a
  // folder carries both the directory and the reparse bit. Folder walks test both bits to avoid
  // entering links.
  if (status.target_kind == FileKind::kDirectory) attributes |= kFileAttributeDirectory;
  if (status.kind == FileKind::kSymlink) attributes |= kFileAttributeReparsePoint;
  if (status.target_kind == FileKind::kOther) attributes |= kFileAttributeSystem;
  if (!status.owner_writable) attributes |= kFileAttributeReadOnly;
  // The size test keeps "." out and the comparison "..", so neither counts as hidden.
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= kFileAttributeHidden;
  return attributes ? attributes : kFileAttributeNormal;
}

// On false, packed is left untouched: the zone gave no offset, or the year does not fit.
bool PackLocalFileTime(TFileTime time, int32_t& packed) {
  const int64_t utc = platform::UnixSecondsFromFileTime(time);
  int32_t offset = 0;
  // The offset is the one in force at the file's own time, not the present one.
  if (!TimeZone().OffsetAt(utc, offset)) return false;
  const int64_t local = utc + offset;
  // Division truncates toward zero, so times before 1970 need one day less: local -1 gives day -1
  // and second 86399, not day 0 and second -1.
  const int64_t days = local / 86400 - (local % 86400 < 0 ? 1 : 0);
  const int64_t seconds = local - days * 86400;
  int year = 0, month = 0, day = 0;
  // Checked in 64 bits, before the cast below could cut the day number.
  if (days + kUnixEpochDay < INT32_MIN || days + kUnixEpochDay > INT32_MAX) return false;
  DateDayDecode(static_cast<int32_t>(days + kUnixEpochDay), year, month, day);
  // The year has seven bits, 0 to 127 counted from 1980.
  if (year < 1980 || year > 2107) return false;
  const uint32_t date_part = (static_cast<uint32_t>(year - 1980) << 9) |
                             (static_cast<uint32_t>(month) << 5) | static_cast<uint32_t>(day);
  // 13:45:31 is stored as 13, 45 and 15, and reads back as 13:45:30.
  const uint32_t time_part = (static_cast<uint32_t>(seconds / 3600) << 11) |
                             (static_cast<uint32_t>(seconds / 60 % 60) << 5) |
                             static_cast<uint32_t>(seconds % 60 / 2);
  // Years from 2044 on set the top bit, so a valid packed value can be negative; test it for
  // neither sign nor order.
  packed = static_cast<int32_t>((date_part << 16) | time_part);
  return true;
}

}  // namespace file_support_internal

using file_support_internal::AttributesOf;

int FileTimeCompare(TFileTime a, TFileTime b) { return a < b ? -1 : (a > b ? 1 : 0); }

TFileTime FileGetCreationTime(const std::string& file_name) {
  platform::FileStatus status;
  return platform::QueryFile(file_name, status) ? status.creation_time : 0;
}

TFileTime FileGetLastWriteTime(const std::string& file_name) {
  platform::FileStatus status;
  return platform::QueryFile(file_name, status) ? status.last_write_time : 0;
}

void SetFileCreated(const std::string& /*file_name*/, TFileTime /*time*/) {
  // The file systems of this platform give a file its birth time when it is
  // made and have no call that changes it, so there is nothing to set and
  // nothing that can fail.
}

TDateTime FileGetModifiedDateTime(const std::string& file_name) {
  platform::FileStatus status;
  int32_t packed = 0;
  if (!platform::QueryFile(file_name, status) ||
      !file_support_internal::PackLocalFileTime(status.last_write_time, packed)) {
    return DateNow();
  }
  return FileDosDateToDateTime(packed);
}

TDateTime FileDosDateToDateTime(int32_t packed) {
  // Unsigned, so that the shift brings no sign bits into the year.
  const uint32_t bits = static_cast<uint32_t>(packed);
  const uint32_t date_part = bits >> 16;
  const uint32_t time_part = bits & 0xFFFFu;
  TDateTime date = 0;
  TDateTime time = 0;
  // The fields can hold values no calendar or clock has, such as month 0 or second 62, so both
  // encoders must accept them.
  if (!DateTryEncode(static_cast<int>((date_part >> 9) + 1980),
                     static_cast<int>((date_part >> 5) & 15), static_cast<int>(date_part & 31),
                     date) ||
      !TimeTryEncode(static_cast<int>(time_part >> 11), static_cast<int>((time_part >> 5) & 63),
                     static_cast<int>((time_part & 31) * 2), 0, time)) {
    return 0;
  }
  return date + time;
}

int64_t FileSize(const std::string& file_name) {
  uint64_t size = 0;
  if (!platform::RegularFileSize(file_name, size)) return 0;
  return static_cast<int64_t>(size);
}

uint32_t FileGetAttributes(const std::string& file_name) {
  platform::FileStatus status;
  if (!platform::QueryFile(file_name, status)) return kFileAttributesInvalid;
  // With the delimiter left on, a dot folder given as "x/.cfg/" would have no name to show that it
  // is hidden.
  return AttributesOf(status, PathFilename(PathExcludeTrailingDelimiter(file_name)));
}

bool FileSetAttributes(const std::string& file_name, uint32_t attributes) {
  return platform::SetOwnerWritable(file_name, (attributes & kFileAttributeReadOnly) == 0);
}

bool FileCanWrite(const std::string& file_name) {
  platform::FileStatus status;
  // The creating probe deletes its file again, so it is tried only when no status can be read.
  if (platform::QueryFile(file_name, status)) return platform::CanOpenForWriting(file_name);
  return platform::CanCreateFile(file_name);
}

bool FolderExists(const std::string& path) {
  const uint32_t attributes = FileGetAttributes(path);
  // The invalid value has all bits set, the folder bit among them, so it must be ruled out first.
  return attributes != kFileAttributesInvalid && (attributes & kFileAttributeDirectory) != 0;
}

bool FileCopy(const std::string& source, const std::string& destination, bool fail_if_exists) {
  return platform::CopyFile(source, destination, fail_if_exists);
}

bool FileDuplicate(const std::string& source, const std::string& destination, bool fail_if_exists) {
  return platform::CopyFile(source, destination, fail_if_exists);
}

bool FileMove(const std::string& source, const std::string& destination) {
  return platform::MoveFile(source, destination);
}

bool FileRename(const std::string& source, const std::string& destination) {
  return platform::MoveFile(source, destination);
}

std::string FileTemporaryNameBeside(const std::string& target) {
  static std::atomic<uint64_t> counter{0};
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  // The process id separates processes and the counter the calls within this one; the clock's low
  // 24 bits help against leftovers of an earlier process with the same id. Nothing is created
  // here.
  return target + ".~" + std::to_string(platform::ProcessId()) + "-" +
         std::to_string(counter.fetch_add(1)) + "-" + std::to_string(ticks & 0xFFFFFF);
}
