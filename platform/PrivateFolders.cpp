/*
 * Builds a name template ending in six X characters and lets the C library fill it in and create
 * the folder or file in one step, so there is no gap between choosing a name and taking it; a
 * separate check reads the environment for a display.
 */
#include "platform/PrivateFolders.h"

#include <cstdlib>
#include <fcntl.h>
#include <stdlib.h>
#include <vector>

namespace platform {

std::string MakePrivateFolder(const std::string& parent, const std::string& prefix) {
  std::string pattern = parent;
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return {};  // mkdtemp makes it 0700
  return std::string(buffer.data()) + '/';
}

int MakeUniqueFile(const std::string& folder, const std::string& prefix, std::string& path) {
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int handle = mkostemp(buffer.data(), O_CLOEXEC);
  path = handle < 0 ? std::string() : std::string(buffer.data());
  return handle;
}

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace platform
