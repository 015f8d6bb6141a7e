/*
 * Works out folder paths from the environment, falling back step by step. An absolute XDG variable
 * wins; then, for user folders, the user-dirs.dirs file in the settings folder; then a fixed name
 * below the home folder. An empty string means "unknown" throughout, and each step passes it on
 * instead of building a path from it. Nothing is created or checked on disk, so a returned folder
 * may not exist.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include <unistd.h>

#include "platform/Users.h"

namespace platform {

namespace {

// Leaves an empty text empty: adding the slash would turn an unknown folder into the root.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// An environment variable that holds an absolute path; empty otherwise (the
// XDG rules ignore relative ones).
std::string AbsoluteVariable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value || value[0] != '/') return {};
  return value;
}

// $<variable> when it is an absolute path, else `below_home` below the home
// folder; with a trailing '/'. Empty without either.
std::string VariableOrHome(const char* variable, const char* below_home) {
  std::string folder = AbsoluteVariable(variable);
  if (folder.empty()) {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    folder = home + "/" + below_home;
  }
  return WithSlash(folder);
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// The value of a user-dirs line after '=': "$HOME/..." or "/...", quoted; a
// backslash escapes the next character. Empty when it is neither or has no
// closing quote.
std::string QuotedFolder(std::string_view value, const std::string& home) {
  // With home "/home/u", the value "$HOME/Docs" in quotes gives "/home/u/Docs". Text after the
  // closing quote is ignored.
  SkipBlanks(value);
  if (value.empty() || value.front() != '"') return {};
  value.remove_prefix(1);
  std::string path;
  if (value.substr(0, 5) == "$HOME") {
    if (home.empty()) return {};
    path = home;
    value.remove_prefix(5);
  } else if (value.empty() || value.front() != '/') {
    return {};
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '"') return path;
    // Steps over the backslash so that the next character is copied unseen by the quote test
    // above: /a\"b gives /a"b.
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    path += value[i];
  }
  return {};
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset and leads to the password entry.
  if (home && *home) return home;
  return PasswordHomeFolder();
}

std::string TempFolder() {
  const std::string folder = AbsoluteVariable("TMPDIR");
  return WithSlash(folder.empty() ? std::string("/tmp") : folder);
}

std::string WorkingFolder() {
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return {};
  return WithSlash(buffer);
}

std::string SystemFolder() { return "/usr/lib/"; }

std::string ConfigHomeFolder() { return VariableOrHome("XDG_CONFIG_HOME", ".config"); }

std::string DataHomeFolder() { return VariableOrHome("XDG_DATA_HOME", ".local/share"); }

std::string UserDirFolder(const std::string& key, const std::string& fallback) {
  const std::string home = HomeFolder();
  std::string folder = AbsoluteVariable("XDG_" + key + "_DIR");
  if (folder.empty()) {
    const std::string config = ConfigHomeFolder();
    if (!config.empty()) {
      std::ifstream file(config + "user-dirs.dirs");
      std::ostringstream text;
      // A missing file leaves the text empty, so UserDirOfText finds nothing and the fallback
      // applies.
      text << file.rdbuf();
      folder = UserDirOfText(text.str(), key, home);
    }
  }
  if (folder.empty()) {
    // Home is required only for the fallback; an absolute path from the variable or the file is
    // used without it.
    if (home.empty()) return {};
    folder = home + "/" + fallback;
  }
  return WithSlash(folder);
}

std::string DocumentsFolder() { return UserDirFolder("DOCUMENTS", "Documents"); }

std::string ApplicationDataFolder() {
  const std::string base = ConfigHomeFolder();
  // An empty base must stay empty, or the result would be a path relative to the working folder.
  return base.empty() ? base : base + kProductSubfolder;
}

std::string PersonalFolder() {
  const std::string base = DocumentsFolder();
  return base.empty() ? base : base + kProductSubfolder;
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
    // Comment lines drop out here, as they start with '#'. The test covers only the start of the
    // name, so the '=' check below is what rejects a longer one such as XDG_DOCUMENTS_DIRS.
    if (rest.substr(0, name.size()) != name) continue;
    rest.remove_prefix(name.size());
    SkipBlanks(rest);
    if (rest.empty() || rest.front() != '=') continue;
    rest.remove_prefix(1);
    std::string value = QuotedFolder(rest, home);
    // A later line that cannot be used does not clear an earlier good one.
    if (!value.empty()) found = std::move(value);
  }
  return found;
}

}  // namespace platform
