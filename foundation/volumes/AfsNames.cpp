/*
 * Checks a name segment by segment, without touching the disk, and builds the message for a
 * refused one.
 */
#include "foundation/volumes/AfsNames.h"

bool AfsNameStaysInside(std::string_view name) {
  if (name.find('\0') != std::string_view::npos) return false;
  if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    // Whole segments are compared, so "a/../b" and "a\.." are refused while "a..b" and "..." pass.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string AfsNameOutsideMessage(std::string_view name) {
  std::string text = "The name \"";
  for (char c : name) text += c == '\0' ? '?' : c;
  return text + "\" leads outside the volume.";
}
