#pragma once

// The user's folder for files that the user's running programs share: lock
// files, named semaphores and the sockets between instances.
//
// It is $XDG_RUNTIME_DIR/tallador when that variable names an absolute path,
// else /tmp/tallador-<uid>. It is made on first use with mode 0700 and then
// checked (without following a link): it must be a folder, owned by the user,
// with no group or other permission bits, so another user can neither read,
// enter nor replace what lies in it.

#include <string>

namespace platform {

// Sets `folder` (no trailing '/') and answers true, or answers false with
// errno set (EACCES when the folder exists but fails the check).
bool RuntimeFolder(std::string* folder);

// The user id of the running process.
unsigned CurrentUserId();

}  // namespace platform
