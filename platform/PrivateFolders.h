#pragma once

// A folder of the running process's own: made fresh below the temporary
// folder with mode 0700 and a name nobody could choose beforehand, so that no
// other user can read, replace or plant files in it.

#include <string>

namespace platform {

// Makes `parent` + `prefix` + six random characters (mkdtemp); answers its
// path with a trailing '/', or empty with errno set.
std::string MakePrivateFolder(const std::string& parent, const std::string& prefix);

// Makes and opens a new file `folder` + `prefix` + six random characters
// (mkostemp: mode 0600, close-on-exec, never an existing name); answers the
// handle (-1 with errno set) and the file's path in `path`.
int MakeUniqueFile(const std::string& folder, const std::string& prefix, std::string& path);

// True when a display server can be reached by name: $DISPLAY or
// $WAYLAND_DISPLAY is set and not empty.
bool HasDisplay();

}  // namespace platform
