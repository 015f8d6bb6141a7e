#pragma once

// Files by handle and by path. Every function that can fail answers -1, false
// or kInvalidFile and leaves errno set, for the caller's error text
// (SystemLastErrorText). Offsets and sizes are 64-bit. Safe from any thread;
// one handle is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

using FileHandle = int;
inline constexpr FileHandle kInvalidFile = -1;

enum class FileAccess { Read, Write, ReadWrite };

enum class FileCreation {
  OpenExisting,  // fails when the file does not exist
  OpenAlways,    // opens, or creates when missing
  CreateAlways,  // creates, or truncates an existing file to 0
  CreateNew,     // creates; fails when the file exists
};

enum class SeekOrigin { Begin, Current, End };

// Opens a regular file (a folder is refused with EISDIR). New files get the
// mode 0666 less the umask. The handle is not inherited by started programs.
FileHandle OpenFile(const std::string& path, FileAccess access, FileCreation creation);
// Opens (or creates) a regular file for appending: every write goes to the
// file's end at the moment of writing, so that writers in several processes
// never overwrite each other and each write lands whole.
FileHandle OpenFileAppending(const std::string& path);
bool CloseFile(FileHandle handle);
// The system's open flags for an access and creation, close-on-exec (for the
// other file layers of platform/).
int OpenFlags(FileAccess access, FileCreation creation);

// Reads at most `count` bytes at the file position; 0 at the end of the file.
int64_t ReadFile(FileHandle handle, void* buffer, std::size_t count);
// Writes all `count` bytes at the file position.
bool WriteFile(FileHandle handle, const void* buffer, std::size_t count);

// The new offset from the start of the file.
int64_t SeekFile(FileHandle handle, int64_t offset, SeekOrigin origin);
int64_t FileSizeOf(FileHandle handle);
// The file's last write time as a file time (FileStatus.h); 0 when the
// system cannot tell.
int64_t FileWriteTimeOf(FileHandle handle);
// Ends the file at `size` (or extends it with zeros); the position stays.
bool TruncateFile(FileHandle handle, int64_t size);
// Makes `count` bytes at `offset` read as zeros without changing the file's
// size. Where the file system can, their disk blocks are given back (a hole);
// elsewhere zeros are written.
bool ZeroFileRange(FileHandle handle, int64_t offset, int64_t count);
// Flushes the file's data and metadata to the disk.
bool SyncFile(FileHandle handle);

// Locks or unlocks a byte range without waiting: exclusive on a handle opened
// for writing, shared on one opened for reading only. The lock belongs to the
// handle and ends when the handle is closed.
bool LockFileRange(FileHandle handle, int64_t offset, int64_t count, bool exclusive);
bool UnlockFileRange(FileHandle handle, int64_t offset, int64_t count);

// The last-write time as 100-nanosecond units since 1601-01-01 UTC.
bool FileModifiedTime(FileHandle handle, int64_t* file_time);

// Permission bits of a file (the low 12 bits of its mode).
bool FileModeOf(const std::string& path, uint32_t* mode);
bool SetFileMode(FileHandle handle, uint32_t mode);

// True when the path names an entry that is not a folder.
bool FileIsPresent(const std::string& path);
bool RemoveFile(const std::string& path);
// Replaces `to` atomically when both are on one file system.
bool RenameFile(const std::string& from, const std::string& to);
// Flushes the folder that holds `path` to the disk, so that a rename or
// creation in it survives a crash. A file system that cannot flush a folder
// (EINVAL) counts as done.
bool SyncFolderOf(const std::string& path);

// The process identifier (used in names of temporary files).
int64_t ProcessId();

}  // namespace platform
