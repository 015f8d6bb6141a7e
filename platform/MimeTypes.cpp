/*
 * Turns a file extension into a content type. A lookup takes the list of globs2 files, gets the
 * parsed table for that list from a cache shared by the whole process, and picks the best glob
 * stored under the lower-cased suffix. The table is filled in file and line order, and the choice
 * relies on that order to settle equal weights. A small built-in list answers separately, without
 * reading files.
 */
#include "platform/MimeTypes.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// One "*.<suffix>" glob of the database.
struct SuffixGlob {
  int weight = 50;
  std::string type;
  std::string suffix;  // as written
  bool case_sensitive = false;
};

// The globs of a list of files by lower-cased suffix, in order of precedence.
using GlobTable = std::map<std::string, std::vector<SuffixGlob>>;

// Changes ASCII letters only, whatever the locale; the bytes of UTF-8 characters beyond ASCII pass
// through unchanged.
std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// A variable set to the empty string counts as unset.
std::string EnvironmentOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

// The fields of a line, split at every ':'.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(':', start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

// The flags are the fourth field, a comma-separated list; a line with only three fields has none.
bool HasFlag(const std::vector<std::string_view>& fields, std::string_view flag) {
  if (fields.size() < 4) return false;
  std::string_view flags = fields[3];
  while (!flags.empty()) {
    const std::size_t comma = flags.find(',');
    if (flags.substr(0, comma) == flag) return true;
    if (comma == std::string_view::npos) break;
    flags.remove_prefix(comma + 1);
  }
  return false;
}

// Adds the usable globs of one line; other lines are passed over.
void AddLine(std::string_view line, GlobTable& table) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return;
  const std::vector<std::string_view> fields = Fields(line);
  if (fields.size() < 3 || fields[1].empty()) return;
  const std::string_view glob = fields[2];
  // Three characters are the least that leave a suffix after "*.". The suffix may hold dots
  // itself: "*.tar.gz" is stored under "tar.gz".
  if (glob.size() < 3 || glob.substr(0, 2) != "*.") return;
  const std::string_view suffix = glob.substr(2);
  if (suffix.find_first_of("*?[") != std::string_view::npos) return;
  SuffixGlob entry;
  entry.weight = 0;
  for (const char c : fields[0]) {
    // A weight that is not all digits drops the line. The bound is tested before each further
    // digit, so the value stays at or below 1000009 and the int cannot overflow.
    if (c < '0' || c > '9' || entry.weight > 100000) return;
    entry.weight = entry.weight * 10 + (c - '0');
  }
  entry.type.assign(fields[1]);
  entry.suffix.assign(suffix);
  entry.case_sensitive = HasFlag(fields, "cs");
  // The key is lower-cased but the entry keeps its own spelling, so "*.C" and "*.c" share the key
  // "c" and can still be told apart.
  table[Lower(suffix)].push_back(std::move(entry));
}

// The files' globs; a missing or unreadable file adds none. Lines of more
// than 4 KiB are not globs.
std::shared_ptr<const GlobTable> ReadTable(const std::vector<std::string>& files) {
  auto table = std::make_shared<GlobTable>();
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (line.size() <= 4096) AddLine(line, *table);
    }
  }
  return table;
}

// The lock is held while the files are read, so threads asking for the same list at once cause one
// read. A finished table is const and shared, so callers search it after the lock is gone.
std::shared_ptr<const GlobTable> TableOf(const std::vector<std::string>& files) {
  static std::mutex mutex;
  static std::map<std::vector<std::string>, std::shared_ptr<const GlobTable>> tables;
  std::lock_guard<std::mutex> lock(mutex);
  auto& table = tables[files];
  if (!table) table = ReadTable(files);
  return table;
}

}  // namespace

std::vector<std::string> MimeGlobsFiles() {
  const char* home = std::getenv("HOME");
  std::vector<std::string> files;
  files.push_back(EnvironmentOr("XDG_DATA_HOME", std::string(home ? home : "") + "/.local/share") +
                  "/mime/globs2");
  const std::string dirs = EnvironmentOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? end : end - start);
    // Empty entries, as in "/a::/b", are skipped; they would otherwise name a file under the root
    // folder.
    if (!dir.empty()) files.push_back(dir + "/mime/globs2");
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return files;
}

std::string MimeTypeOfExtensionIn(const std::string& extension,
                                  const std::vector<std::string>& globs_files) {
  if (extension.size() < 2 || extension.front() != '.') return {};
  const std::string_view suffix = std::string_view(extension).substr(1);
  const std::shared_ptr<const GlobTable> table = TableOf(globs_files);
  const auto found = table->find(Lower(suffix));
  if (found == table->end()) return {};
  // Globs written exactly as the suffix first, then the others that ignore
  // case.
  for (const bool exact : {true, false}) {
    const SuffixGlob* best = nullptr;
    for (const SuffixGlob& glob : found->second) {
      // With "*.C" flagged "cs" and a plain "*.c", ".C" finds the first in the exact round and
      // ".c" the second. ".GIF" has no exact match for "*.gif" and finds it in the second round.
      if (exact ? glob.suffix != suffix : glob.case_sensitive) continue;
      // Strictly greater, so the earlier glob stays when weights are equal.
      if (!best || glob.weight > best->weight) best = &glob;
    }
    if (best) return best->type;
  }
  return {};
}

std::string MimeTypeOfExtension(const std::string& extension) {
  return MimeTypeOfExtensionIn(extension, MimeGlobsFiles());
}

std::string WellKnownMimeType(const std::string& extension) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTypes = {{
      {".htm", "text/html"},
      {".html", "text/html"},
      {".css", "text/css"},
      {".js", "application/javascript"},
      {".gif", "image/gif"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".xml", "application/xml"},
      {".txt", "text/plain"},
  }};
  // The known extensions are in lower case, so ".HTM" matches ".htm".
  const std::string lower = Lower(extension);
  for (const auto& [known, type] : kTypes) {
    if (lower == known) return std::string(type);
  }
  return {};
}

}  // namespace platform
