#pragma once

// Copying, moving, creating and removing files and folders, and the few
// properties of a file the program changes (FileSystemUnits.h tells about the
// file system that holds a path). Every function answers false, with
// errno set, when the system refuses; none raises.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Copies the bytes of a regular file (a link is followed), then gives the copy
// the source's permission bits and its access and modification times. With
// `fail_if_exists`, an existing destination is left alone and the copy fails;
// otherwise it is overwritten, unless it is the source itself. A copy that
// fails part-way is removed.
bool CopyFile(const std::string& source, const std::string& destination, bool fail_if_exists);

// Told the bytes copied and the file's size after each block of a copy;
// false breaks the copy off (it then fails with ECANCELED, and the part
// copied is removed).
using TCopyProgress = std::function<bool(int64_t copied, int64_t total)>;
bool CopyFile(const std::string& source, const std::string& destination, bool fail_if_exists,
              const TCopyProgress& progress);

// Renames or moves an entry; never replaces an existing destination. A regular
// file is moved to another file system by copying it to a hidden temporary
// name beside the destination (".<name>.moving-XXXXXX"), syncing it to the
// disk, renaming it to the destination and then removing the source, so that
// an interrupted move never leaves a partial file under the destination's
// name.
bool MoveFile(const std::string& source, const std::string& destination);
// The same; a copy to another file system tells `progress`, which may break
// it off (the source then stays).
bool MoveFile(const std::string& source, const std::string& destination,
              const TCopyProgress& progress);

// Makes one folder (the parent must exist).
bool MakeFolder(const std::string& path);

// Removes an empty folder.
bool RemoveEmptyFolder(const std::string& path);

// Grants the owner write permission, or takes write permission from everyone.
bool SetOwnerWritable(const std::string& path, bool writable);

// Whether the file opens for writing. Never creates, truncates or blocks (a
// pipe without reader answers false).
bool CanOpenForWriting(const std::string& path);

// Creates `path` as a new empty file (failing when anything is there), closes
// it, and removes it again; true when all of that worked.
bool CanCreateFile(const std::string& path);

// The size of a regular file (a link is followed); false for anything else.
bool RegularFileSize(const std::string& path, uint64_t& size);

}  // namespace platform
