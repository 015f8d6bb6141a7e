#pragma once

// Files below a folder for names that must not lead out of it: the entries of
// a container being extracted, the files of a folder volume. The relative
// name is split at '/'; an empty name, an absolute name, a name with an
// empty, "." or ".." part, and one holding a NUL byte are refused (EINVAL).
// Each folder on the way is entered without following a symbolic link, and
// the last part is never followed either: a link met below the folder fails
// with ELOOP or ENOTDIR (or, for a file, EINVAL), so nothing outside the
// folder is ever read, written, removed or renamed, even when a link is put
// in place of a checked part meanwhile. The folder itself is taken as it is
// given. Safe from any thread.

#include <string>

#include "platform/Files.h"

namespace platform {

// True when the name passes the rules above (no file system access).
bool IsContainedName(const std::string& relative);

// Makes the folder `relative` below `folder`, with every missing folder
// between (mode 0777 less the umask); false with errno set when it cannot.
bool MakeFoldersBelow(const std::string& folder, const std::string& relative);

// Creates the file `relative` below `folder` (its folders must exist), or
// empties it when it is there, open for reading and writing; new files get
// the mode 0666 less the umask. kInvalidFile with errno set on failure. The
// handle is closed with CloseFile and is not inherited by started programs.
FileHandle CreateFileBelow(const std::string& folder, const std::string& relative);

// Opens the regular file `relative` below `folder` by the access and creation
// rules of OpenFile (Files.h); its folders must exist. A folder is refused
// with EISDIR, a FIFO, device or socket with EINVAL, without ever waiting on
// them. kInvalidFile with errno set on failure; close with CloseFile.
FileHandle OpenFileBelow(const std::string& folder, const std::string& relative,
                         FileAccess access, FileCreation creation);

// Opens the folder `relative` below `folder` for reading its entries; an
// empty `relative` (or one of slashes only) opens `folder` itself, and a
// trailing '/' is allowed. A descriptor, or -1 with errno set; close with
// CloseFile.
int OpenFolderBelow(const std::string& folder, const std::string& relative);

// True when `relative` below `folder` is a regular file reached without
// following a link.
bool FileIsPresentBelow(const std::string& folder, const std::string& relative);

// Removes the entry `relative` below `folder` unless it is a folder; a link
// is removed itself, never what it leads to.
bool RemoveFileBelow(const std::string& folder, const std::string& relative);

// Renames the entry `from` below `folder` to `to` below the same folder
// (whose folders must exist). An existing `to` is never replaced (EEXIST); a
// link is moved itself.
bool RenameFileBelow(const std::string& folder, const std::string& from, const std::string& to);

}  // namespace platform
