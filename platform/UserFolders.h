#pragma once

// The XDG folders of the desktop beyond the settings and documents folders of
// Folders.h: the user's data folder and the folders named in the user-dirs
// file (desktop, templates, ...). Read from the environment at each call;
// every folder is returned with a trailing '/'.

#include <string>

namespace platform {

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share/. Empty
// without a home folder.
std::string DataHomeFolder();

// The folder of a user-dirs key ("DESKTOP", "TEMPLATES"): $XDG_<KEY>_DIR when
// it is an absolute path, else the last XDG_<KEY>_DIR line of the user-dirs.dirs
// file in the settings folder, else `fallback` below the home folder. Empty
// without a home folder.
std::string UserDirFolder(const std::string& key, const std::string& fallback);

// The folder that the text of a user-dirs.dirs file names for `key`, after its
// rules: a line XDG_<KEY>_DIR="$HOME/..." or XDG_<KEY>_DIR="/...", the last
// such line counting. Empty when the text names none.
std::string UserDirOfText(const std::string& text, const std::string& key, const std::string& home);

}  // namespace platform
