#pragma once

// The folders the program keeps its files in and the desktop's folders, after
// the XDG base-directory and user-directory rules. Every folder is returned
// with a trailing '/', and read from the environment at each call (tests set
// HOME and XDG_*).

#include <string>

namespace platform {

// $HOME, else the home folder of the user's password entry; empty when
// neither is known. No trailing '/'.
std::string HomeFolder();

// $TMPDIR when it is an absolute path, else "/tmp/".
std::string TempFolder();

// The process's working folder, with a trailing '/'; empty when it cannot be
// told (it was removed, or its path is too long).
std::string WorkingFolder();

// The folder of the system's shared libraries, "/usr/lib/".
std::string SystemFolder();

// The user's settings folder: $XDG_CONFIG_HOME when it is an absolute path,
// else ~/.config/. Empty without a home folder.
std::string ConfigHomeFolder();

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
// ~/.local/share/. Empty without a home folder.
std::string DataHomeFolder();

// The folder of a user-dirs key ("DOCUMENTS", "DESKTOP", "TEMPLATES"):
// $XDG_<KEY>_DIR when it is an absolute path, else the folder the user-dirs.dirs
// file in the settings folder names for it (UserDirOfText), else `fallback`
// below the home folder. Empty without a home folder.
std::string UserDirFolder(const std::string& key, const std::string& fallback);

// The user's documents folder: UserDirFolder("DOCUMENTS", "Documents").
std::string DocumentsFolder();

// The product's folder below a base folder: "Vorlex/Tallador Ambertin 4.3/".
inline constexpr char kProductSubfolder[] = "Vorlex/Tallador Ambertin 4.3/";

// The program's application-data and personal folders: the product's folder
// below the settings and documents folders. Empty when the base is unknown.
std::string ApplicationDataFolder();
std::string PersonalFolder();

// The folder that the text of a user-dirs.dirs file names for `key`, after its
// rules: a line XDG_<KEY>_DIR="$HOME/..." or XDG_<KEY>_DIR="/..." (a backslash
// escaping the next character), the last such line counting. Empty when the
// text names none.
std::string UserDirOfText(const std::string& text, const std::string& key, const std::string& home);

}  // namespace platform
