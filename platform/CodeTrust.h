#pragma once

// Whether a file may be loaded as code: loading a library runs its
// initialisers with the program's rights, so only files that no other user can
// have put or changed there are taken.

#include <string>

namespace platform {

// True when `path` (a symbolic link is followed), the folder that holds it and
// the folder the link's target lies in each belong to the running user or to
// root and none is writable by its group or by others. False otherwise, with
// `reason` saying which entry failed and why ("the folder /x is writable by
// others").
bool TrustedToLoad(const std::string& path, std::string& reason);

}  // namespace platform
