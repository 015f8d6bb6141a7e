#pragma once

// Files by name: times, sizes and attributes; copying, moving and renaming;
// and the file search by pattern and attribute mask.
//
// File times are 100-nanosecond units since 1601-01-01 UTC (TFileTime, 0 = no
// time), the form FileTimeToDateTime (foundation/streams/AdvFiles.h) reads.
//
// Attributes are the program's bit set. On this system: kFileAttributeDirectory
// for a folder or a link to one; kFileAttributeReparsePoint for a symbolic
// link; kFileAttributeReadOnly when the owner may not write; kFileAttributeHidden
// for a name that begins with '.'; kFileAttributeSystem for a device, pipe or
// socket; kFileAttributeNormal when none of these holds.
//
// A file that cannot be opened is not an error: the routines answer 0, false
// or a zero time. None of them raises.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/support/AdvDates.h"

using TFileTime = int64_t;

inline constexpr uint32_t kFileAttributeReadOnly = 0x01;
inline constexpr uint32_t kFileAttributeHidden = 0x02;
inline constexpr uint32_t kFileAttributeSystem = 0x04;
inline constexpr uint32_t kFileAttributeVolumeId = 0x08;
inline constexpr uint32_t kFileAttributeDirectory = 0x10;
inline constexpr uint32_t kFileAttributeArchive = 0x20;
inline constexpr uint32_t kFileAttributeNormal = 0x80;
inline constexpr uint32_t kFileAttributeReparsePoint = 0x400;
// What FileGetAttributes answers when the attributes cannot be read.
inline constexpr uint32_t kFileAttributesInvalid = 0xFFFFFFFF;
// A search mask that admits every entry.
inline constexpr uint32_t kFileAttributesAny = 0x3F;

// --- Times ------------------------------------------------------------------

// -1, 0 or 1.
int FileTimeCompare(TFileTime a, TFileTime b);

// The creation (birth) time of a file or folder; 0 when it cannot be read or
// the file system keeps none.
TFileTime FileGetCreationTime(const std::string& file_name);
// The last write time of a file or folder; 0 when it cannot be read.
TFileTime FileGetLastWriteTime(const std::string& file_name);

// Sets the creation time of a file. The file systems of this platform give a
// file its birth time when it is made and offer no way to change it, so the
// file keeps its own; this never raises.
void SetFileCreated(const std::string& file_name, TFileTime time);

// The last write time in local time, cut to the two-second steps of a packed
// file date and time (years 1980 to 2107); the current date-time when the file
// cannot be read or its time lies outside that range.
TDateTime FileGetModifiedDateTime(const std::string& file_name);

// A packed file date (high 16 bits: year since 1980 << 9, month << 5, day)
// and time (low 16 bits: hour << 11, minute << 5, seconds / 2) as a
// date-time; 0 when the fields are not a valid date and time.
TDateTime FileDosDateToDateTime(int32_t packed);

// --- Sizes and attributes -----------------------------------------------------

// The size of a file (a link is followed); 0 when it cannot be read or is
// not a regular file.
int64_t FileSize(const std::string& file_name);

// The attributes of a path; kFileAttributesInvalid when they cannot be read.
uint32_t FileGetAttributes(const std::string& file_name);
// Sets what this system can keep of the attributes: the read-only bit (the
// owner's write permission; taken, write permission goes from everyone). True
// on success.
bool FileSetAttributes(const std::string& file_name, uint32_t attributes);

// Whether the file can be opened for writing. A file that does not exist is
// created (only when it can be), closed and deleted again, and the answer is
// whether that worked.
bool FileCanWrite(const std::string& file_name);

// The path's attributes can be read and have the folder bit.
bool FolderExists(const std::string& path);

// --- Copying, moving, renaming -------------------------------------------------

// Copies a file's bytes, permissions and last write time (never onto the
// source itself); with fail_if_exists, an existing destination makes it fail.
// True on success.
bool FileCopy(const std::string& source, const std::string& destination, bool fail_if_exists);
bool FileDuplicate(const std::string& source, const std::string& destination, bool fail_if_exists);

// Moves or renames a file or folder; an existing destination makes it fail.
// True on success.
bool FileMove(const std::string& source, const std::string& destination);
bool FileRename(const std::string& source, const std::string& destination);

// A name beside `target` that no other save, in this process or another, uses at
// the same time: documents are written there first and renamed over the target.
std::string FileTemporaryNameBeside(const std::string& target);

// --- Search ------------------------------------------------------------------------

class TFileSearchState;

// One entry found by a search, and the search itself.
struct TSearchRec {
  std::string name;  // without folder
  int64_t size = 0;
  uint32_t attributes = 0;
  int32_t time = 0;  // last write time, packed as local file date and time
  TFileTime creation_time = 0;
  TFileTime last_access_time = 0;
  TFileTime last_write_time = 0;
  uint32_t exclude_attributes = 0;
  std::shared_ptr<TFileSearchState> handle;  // the search under way
};

// Searches the folder of `pattern` for names that match its last part: '*'
// matches any run of characters and '?' one character, ignoring ASCII case;
// "*" and "*.*" match every name, and a mask ending in ".*" also matches the
// name without it. A last part without wildcards names one entry, matched as
// the file system spells it. "." and ".." are entries like any other.
//
// An entry is found unless it has one of the hidden, system, volume or folder
// bits that `attributes` lacks (a link is found whatever it leads to).
// Answers 0 with the entry in `search`, or else the system's error number
// (ENOENT when nothing matches). Entries are returned in the order the file
// system keeps them; symbolic links are reported, never followed.
int FileFindFirst(const std::string& pattern, uint32_t attributes, TSearchRec& search);
// The same search of `mask` in the folder `relative` below `folder`, whose
// parts are entered without following a symbolic link (a link on the way
// fails with ELOOP or ENOTDIR); an empty `relative` searches `folder`.
int FileFindFirstBelow(const std::string& folder, const std::string& relative,
                       const std::string& mask, uint32_t attributes, TSearchRec& search);
// The next entry: 0, or an error number at the end.
int FileFindNext(TSearchRec& search);
// Ends the search.
void FileFindClose(TSearchRec& search);

// Whether a name matches a search mask (the rules of FileFindFirst).
bool FileMaskMatches(std::string_view name, std::string_view mask);
