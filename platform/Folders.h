#pragma once

// The folders the program keeps its files in, after the XDG base-directory
// and user-directory rules. Every folder is returned with a trailing '/',
// and read from the environment at each call (tests set HOME and XDG_*).

#include <string>

namespace platform {

// $HOME, else the home folder of the user's password entry; empty when
// neither is known. No trailing '/'.
std::string HomeFolder();

// $TMPDIR when it is an absolute path, else "/tmp/".
std::string TempFolder();

// The folder of the system's shared libraries, "/usr/lib/".
std::string SystemFolder();

// The user's settings folder: $XDG_CONFIG_HOME when it is an absolute path,
// else ~/.config/. Empty without a home folder.
std::string ConfigHomeFolder();

// The user's documents folder: $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR of
// the user-dirs.dirs file in the settings folder, else ~/Documents/. Empty
// without a home folder.
std::string DocumentsFolder();

// The product's folder below a base folder: "Vorlex/Tallador Ambertin 4.3/".
inline constexpr char kProductSubfolder[] = "Vorlex/Tallador Ambertin 4.3/";

// The program's application-data and personal folders: the product's folder
// below the settings and documents folders. Empty when the base is unknown.
std::string ApplicationDataFolder();
std::string PersonalFolder();

// The documents folder named by the text of a user-dirs.dirs file, after
// its rules: a line XDG_DOCUMENTS_DIR="$HOME/..." or XDG_DOCUMENTS_DIR="/...";
// the last such line counts. Empty when the text names none.
std::string DocumentsFolderOfUserDirs(const std::string& text, const std::string& home);

}  // namespace platform
