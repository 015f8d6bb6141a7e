#pragma once

// Files written below a folder for names that come from outside (the entries
// of a container being extracted). The relative name is split at '/'; an
// empty name, an absolute name, a name with an empty, "." or ".." part, and
// one holding a NUL byte are refused (EINVAL). Each folder on the way is
// entered without following a symbolic link and made when missing (mode 0777
// less the umask); the file itself is opened without following one either. A
// link met below the folder fails with ELOOP or ENOTDIR, so nothing is ever
// written outside it. The folder itself is taken as it is given. Safe from
// any thread.

#include <string>

#include "platform/Files.h"

namespace platform {

// True when the name passes the rules above (no file system access).
bool IsContainedName(const std::string& relative);

// Makes the folder `relative` below `folder`, with every missing folder
// between; false with errno set when it cannot.
bool MakeFoldersBelow(const std::string& folder, const std::string& relative);

// Creates the file `relative` below `folder` (its folders must exist), or
// empties it when it is there, open for reading and writing; new files get
// the mode 0666 less the umask. kInvalidFile with errno set on failure. The
// handle is closed with CloseFile and is not inherited by started programs.
FileHandle CreateFileBelow(const std::string& folder, const std::string& relative);

}  // namespace platform
