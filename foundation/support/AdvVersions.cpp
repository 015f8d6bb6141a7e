/*
 * Reads version numbers and named values from library files, and converts, parses and compares
 * four-part versions. The numbers keep one order throughout: major, minor, release, build.
 */
#include "foundation/support/AdvVersions.h"

#include "foundation/support/AdvConversions.h"
#include "platform/LibraryVersions.h"

TFileVersion FileVersion(const std::string& file_name) {
  uint32_t numbers[4] = {0, 0, 0, 0};
  // A failed read returns a fresh zero version, whatever the call left in the array.
  if (!platform::ReadLibraryVersion(file_name, numbers)) return {};
  return {numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::string FileVersionValue(const std::string& file_name, const std::string& value_name) {
  std::string value;
  if (!platform::ReadLibraryVersionValue(file_name, value_name, value)) return {};
  return value;
}

std::string VersionToString(const TFileVersion& version) {
  return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
         std::to_string(version.release) + "." + std::to_string(version.build);
}

TFileVersion StringToVersion(std::string_view text) {
  TFileVersion version;
  // Pointers in text order let one loop fill the four fields.
  uint32_t* parts[4] = {&version.major, &version.minor, &version.release, &version.build};
  if (text.empty()) return version;
  std::string_view rest = text;
  for (uint32_t* part : parts) {
    const size_t dot = rest.find('.');
    // At the last part dot is npos and substr takes all that remains. "1.2" stores 1, then 2, and
    // leaves release and build 0.
    const std::string_view field = rest.substr(0, dot);
    *part = static_cast<uint32_t>(StringToInteger(field));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return version;
}

int VersionCompare(const TFileVersion& a, const TFileVersion& b) {
  const uint32_t left[4] = {a.major, a.minor, a.release, a.build};
  const uint32_t right[4] = {b.major, b.minor, b.release, b.build};
  for (int i = 0; i < 4; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}
