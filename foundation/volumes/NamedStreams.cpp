/*
 * Derives stream paths from the host's path as text alone, without looking at the file system.
 */
#include "foundation/volumes/NamedStreams.h"

std::string NamedStreamFolder(std::string_view host) {
  const size_t slash = host.rfind('/');
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  std::string folder(host.substr(0, start));
  folder += '.';
  folder += host.substr(start);
  folder += ".streams/";
  return folder;
}

std::string NamedStreamPath(std::string_view host, std::string_view name) {
  if (name.empty()) return std::string(host);
  return NamedStreamFolder(host) + std::string(name);
}

bool NamedStreamNameValid(std::string_view name) {
  if (name == "." || name == "..") return false;
  // The explicit length keeps the NUL in the set; without it the literal would end before it.
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}
