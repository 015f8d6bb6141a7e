#include "platform/Folders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/Users.h"

namespace platform {

namespace {

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// An environment variable that holds an absolute path; empty otherwise (the
// XDG rules ignore relative ones).
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return value;
}

// The value of a user-dirs line after '=': "$HOME/Documents" or "/abs/path",
// quoted; backslash escapes a character.
std::string UserDirsValue(std::string_view value, const std::string& home) {
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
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
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '"') return path;
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    path += value[i];
  }
  return {};  // no closing quote
}

}  // namespace

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  return PasswordHomeFolder();
}

std::string TempFolder() {
  const std::string folder = AbsoluteVariable("TMPDIR");
  return WithSlash(folder.empty() ? std::string("/tmp") : folder);
}

std::string SystemFolder() { return "/usr/lib/"; }

std::string ConfigHomeFolder() {
  std::string folder = AbsoluteVariable("XDG_CONFIG_HOME");
  if (folder.empty()) {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    folder = home + "/.config";
  }
  return WithSlash(folder);
}

std::string DocumentsFolder() {
  const std::string home = HomeFolder();
  std::string folder = AbsoluteVariable("XDG_DOCUMENTS_DIR");
  if (folder.empty()) {
    const std::string config = ConfigHomeFolder();
    if (!config.empty()) {
      std::ifstream file(config + "user-dirs.dirs");
      std::ostringstream text;
      text << file.rdbuf();
      folder = DocumentsFolderOfUserDirs(text.str(), home);
    }
  }
  if (folder.empty()) {
    if (home.empty()) return {};
    folder = home + "/Documents";
  }
  return WithSlash(folder);
}

std::string ApplicationDataFolder() {
  const std::string base = ConfigHomeFolder();
  return base.empty() ? base : base + kProductSubfolder;
}

std::string PersonalFolder() {
  const std::string base = DocumentsFolder();
  return base.empty() ? base : base + kProductSubfolder;
}

std::string DocumentsFolderOfUserDirs(const std::string& text, const std::string& home) {
  constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
  std::string found;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view rest(line);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.substr(0, kKey.size()) != kKey) continue;
    rest.remove_prefix(kKey.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '=') continue;
    rest.remove_prefix(1);
    const std::string value = UserDirsValue(rest, home);
    if (!value.empty()) found = value;
  }
  return found;
}

}  // namespace platform
