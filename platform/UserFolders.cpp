/*
 * Finds the user's XDG folders by trying sources in order: an environment variable, then for
 * user-dirs keys the user-dirs.dirs file, then a path below the home folder. UserDirFolder reads
 * the file and leaves the parsing to UserDirOfText, which works on plain text and touches no file
 * itself. An empty string means "not found" at each step and moves the search on to the next
 * source.
 */
#include "platform/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/Folders.h"

namespace platform {

namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string AbsoluteVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  // A relative path is treated like an unset variable, so the caller goes on to its next source.
  if (!value || value[0] != '/') return {};
  return value;
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// A quoted value "$HOME/..." or "/...", a backslash escaping the next
// character; empty when it is neither or has no closing quote.
std::string QuotedFolder(std::string_view value, const std::string& home) {
  SkipBlanks(value);
  if (value.empty() || value.front() != '"') return {};
  value.remove_prefix(1);
  std::string path;
  // With the home folder "/home/u", the value "$HOME/Desktop" starts the path as "/home/u", and
  // the loop appends "/Desktop".
  if (value.substr(0, 5) == "$HOME") {
    if (home.empty()) return {};
    path = home;
    value.remove_prefix(5);
  } else if (value.empty() || value.front() != '/') {
    return {};
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '"') return path;
    // The escaped character is taken as it is, so an escaped quote becomes part of the path
    // instead of ending it.
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    path += value[i];
  }
  return {};
}

}  // namespace

std::string DataHomeFolder() {
  std::string folder = AbsoluteVariable("XDG_DATA_HOME");
  if (folder.empty()) {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    folder = home + "/.local/share";
  }
  return WithSlash(folder);
}

std::string UserDirOfText(const std::string& text, const std::string& key,
                          const std::string& home) {
  const std::string name = "XDG_" + key + "_DIR";
  std::string found;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view rest(line);
    SkipBlanks(rest);
    // Comment lines and other keys drop out here, as their first non-blank text is not the wanted
    // name.
    if (rest.substr(0, name.size()) != name) continue;
    rest.remove_prefix(name.size());
    SkipBlanks(rest);
    if (rest.empty() || rest.front() != '=') continue;
    rest.remove_prefix(1);
    std::string value = QuotedFolder(rest, home);
    // A later line replaces an earlier one only if its value is usable; a malformed line keeps the
    // folder already found.
    if (!value.empty()) found = std::move(value);
  }
  return found;
}

std::string UserDirFolder(const std::string& key, const std::string& fallback) {
  const std::string home = HomeFolder();
  std::string folder = AbsoluteVariable("XDG_" + key + "_DIR");
  if (folder.empty()) {
    const std::string config = ConfigHomeFolder();
    if (!config.empty()) {
      // The file name is appended without a separator, so the settings folder must end in '/'. A
      // file that cannot be opened gives empty text, which names no folder and leads to the
      // fallback.
      std::ifstream file(config + "user-dirs.dirs");
      std::ostringstream text;
      text << file.rdbuf();
      folder = UserDirOfText(text.str(), key, home);
    }
  }
  if (folder.empty()) {
    if (home.empty()) return {};
    folder = home + "/" + fallback;
  }
  return WithSlash(folder);
}

}  // namespace platform
