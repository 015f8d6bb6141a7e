#pragma once

// The user's folder for files that the user's running programs share: lock
// files, named semaphores and the sockets between instances.
//
// It is $XDG_RUNTIME_DIR/tallador when that variable names an absolute path;
// without it (a start by cron) /run/user/<uid>/tallador when the session's
// folder /run/user/<uid> passes the check below, so that such a start finds
// the instance running on the desktop; else /tmp/tallador-<uid>. It is made
// on first use with mode 0700 and then checked (without following a link):
// it must be a folder, owned by the user, with no group or other permission
// bits, so another user can neither read, enter nor replace what lies in it.

#include <string>

namespace platform {

// Sets `folder` (no trailing '/') and answers true, or answers false with
// errno set (EACCES when the folder exists but fails the check).
bool RuntimeFolder(std::string* folder);

// RuntimeFolder with the sessions' folders looked for below
// `user_runtime_root` in place of "/run/user".
bool RuntimeFolderBelow(const std::string& user_runtime_root, std::string* folder);

// Gives the process an XDG_RUNTIME_DIR when it has none, or one that is no
// absolute path (a start by cron or from a bare shell), so that the libraries
// that look for it (Qt's paths) find the user's private folder instead of
// warning on stderr and making one of their own: the session's folder
// /run/user/<uid> when it passes the check above, else /tmp/tallador-<uid>
// (made 0700 and checked as above). Call it before any thread starts (it
// changes the environment). Answers false with errno set, the variable left
// as it was, when neither folder can be had.
bool ExportRuntimeVariable();

// ExportRuntimeVariable with the sessions' folders looked for below
// `user_runtime_root` in place of "/run/user".
bool ExportRuntimeVariableBelow(const std::string& user_runtime_root);

// The folder `name` inside RuntimeFolder, made on first use with mode 0700
// and checked as the runtime folder is; answers as RuntimeFolder does.
bool RuntimeSubfolder(const std::string& name, std::string* folder);

// The user id of the running process.
unsigned CurrentUserId();

}  // namespace platform
