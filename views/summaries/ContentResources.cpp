/*
 * Tests whether a reference lies inside a folder by resolving both paths and comparing them part
 * by part, so "/tmp/ab/x" is not taken as inside "/tmp/a".
 */
#include "views/summaries/ContentResources.h"

#include <filesystem>
#include <system_error>

std::string PreviewResourcePath(std::string_view folder, std::string_view reference) {
  namespace fs = std::filesystem;
  if (folder.empty() || reference.empty()) return {};
  std::error_code error;
  // The weak form also accepts a path whose last parts do not exist.
  const fs::path root = fs::weakly_canonical(fs::path(folder), error);
  if (error) return {};
  fs::path wanted(reference);
  if (wanted.is_relative()) wanted = root / wanted;
  const fs::path resolved = fs::weakly_canonical(wanted, error);
  if (error) return {};
  // Inside: the root's parts are a proper prefix of the resolved path's.
  auto part = resolved.begin();
  for (const fs::path& root_part : root) {
    if (root_part.empty()) continue;
    while (part != resolved.end() && part->empty()) ++part;
    if (part == resolved.end() || *part != root_part) return {};
    ++part;
  }
  while (part != resolved.end() && part->empty()) ++part;
  // The folder itself is no file inside it.
  if (part == resolved.end()) return {};
  return resolved.string();
}
