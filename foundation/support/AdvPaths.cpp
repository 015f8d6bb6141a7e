/*
 * Cuts path texts into folder, name, extension and drive, and rewrites them, working on the
 * characters alone. FilenameStart fixes where a file name begins, and the name, title and
 * extension routines build on it, so they agree on that boundary. PathFolder instead looks for its
 * single delimiter and falls back on the drive. PathNormalise first gives the text one kind of
 * delimiter and a leading one, which its two removal passes rely on, then takes back the delimiter
 * it added.
 */
#include "foundation/support/AdvPaths.h"

#include <algorithm>

#include "foundation/objects/AsciiCase.h"
#include "platform/FileSystemUnits.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0]);
}

// Length of the leading part that no file name reaches into: the drive.
size_t DriveLength(std::string_view path) { return HasDrive(path) ? 2 : 0; }

// Where the file name begins: after the last '\', '/' or the drive.
size_t FilenameStart(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  const size_t after = slash == std::string_view::npos ? 0 : slash + 1;
  // The larger start wins: 'C:file.txt' has no slash, so the drive's 2 beats 0, while in 'C:/a'
  // the slash gives 3.
  return std::max(after, DriveLength(path));
}

// Where the extension begins; npos when the file name has no dot.
size_t ExtensionStart(std::string_view path) {
  const size_t dot = path.find_last_of('.');
  // A dot before the file name belongs to a folder: in 'a.b/c' the dot at 1 lies before the name's
  // start at 4. A dot that opens the name counts, so '.profile' is all extension and has an empty
  // title.
  if (dot == std::string_view::npos || dot < FilenameStart(path)) return std::string_view::npos;
  return dot;
}

size_t FindIgnoringCase(std::string_view text, std::string_view find) {
  if (find.empty() || find.size() > text.size()) return std::string_view::npos;
  for (size_t at = 0; at + find.size() <= text.size(); ++at) {
    if (AsciiEqualsIgnoreCase(text.substr(at, find.size()), find)) return at;
  }
  return std::string_view::npos;
}

bool IsDelimiter(char c) { return c == '/' || c == '\\'; }

// Removes every segment followed by a ".." segment, with it; a ".." with no
// segment before it goes alone. `text` begins with the delimiter.
void RemoveParentSegments(std::string& text, char delimiter) {
  // The search restarts after each removal because the joined text can form a new pair:
  // '/a/b/../../c' becomes '/a/../c', then '/c'.
  for (;;) {
    size_t at = std::string::npos;
    for (size_t from = 0; (from = text.find(delimiter, from)) != std::string::npos; ++from) {
      const size_t end = from + 3;
      // The dots must be followed by the end or a delimiter, which leaves names such as '...' and
      // '..a' alone.
      if (text.compare(from + 1, 2, "..") == 0 && (end == text.size() || text[end] == delimiter)) {
        at = from;
        break;
      }
    }
    if (at == std::string::npos) return;
    // The text begins with the delimiter, so one always precedes `at`.
    const size_t begin = at == 0 ? 0 : text.rfind(delimiter, at - 1);
    // Erases from the delimiter before the parent segment through the second dot. An empty segment
    // counts as one, so '/a//../b' gives '/a/b'.
    text.erase(begin, at + 3 - begin);
  }
}

// Removes "." segments from the first delimiter-dot on, until a name that
// begins with a dot. `text` begins with the delimiter.
void RemoveDotSegments(std::string& text, char delimiter) {
  const char dot_segment[2] = {delimiter, '.'};
  for (;;) {
    const size_t at = text.find(std::string_view(dot_segment, 2));
    if (at == std::string::npos) return;
    const size_t next = at + 2;
    if (next >= text.size() || text[next] != delimiter) return;
    if (next + 1 < text.size()) {
      text.erase(at, 2);
    } else {
      // The text ends in a dot segment and its delimiter; dropping only the last two characters
      // keeps the delimiter before the dot, so '/x/./' ends as '/x/'.
      text.erase(text.size() - 2);
      return;
    }
  }
}

}  // namespace

std::string PathFolder(std::string_view path, char delimiter) {
  const size_t last = path.find_last_of(delimiter);
  const size_t end = last == std::string_view::npos ? 0 : last + 1;
  return std::string(path.substr(0, std::max(end, DriveLength(path))));
}

std::string PathFilename(std::string_view path) {
  return std::string(path.substr(FilenameStart(path)));
}

std::string PathExtension(std::string_view path) {
  const size_t dot = ExtensionStart(path);
  return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string FileExtension(std::string_view path) { return PathExtension(path); }

std::string PathExcludeExtension(std::string_view path) {
  // Without an extension the length is npos, and substr then takes the whole path.
  return std::string(path.substr(0, ExtensionStart(path)));
}

std::string PathTitle(std::string_view path) {
  return PathExcludeExtension(path.substr(FilenameStart(path)));
}

std::string PathDrive(std::string_view path) {
  if (HasDrive(path)) return std::string(path.substr(0, 2));
  // Only backslashes introduce a share, so '//server/share' has no drive part.
  if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return {};
  // "\\server\share": up to the delimiter after the share, or the end.
  const size_t server_end = path.find('\\', 2);
  if (server_end == std::string_view::npos) return std::string(path);
  const size_t share_end = path.find('\\', server_end + 1);
  return std::string(path.substr(0, share_end));
}

std::string PathExcludeFolder(std::string_view folder, std::string_view path) {
  if (FindIgnoringCase(path, folder) == std::string_view::npos) return std::string(path);
  // A match means the folder is no longer than the path, so substr cannot start past the end.
  return std::string(path.substr(folder.size()));
}

std::string PathIncludeTrailingDelimiter(std::string_view path) {
  std::string result(path);
  // The test for empty must come first, since back() needs at least one character.
  if (result.empty() || !IsDelimiter(result.back())) result += kPathDelimiter;
  return result;
}

std::string PathExcludeTrailingDelimiter(std::string_view path) {
  if (!path.empty() && IsDelimiter(path.back())) path.remove_suffix(1);
  return std::string(path);
}

std::string PathSafeFilename(std::string_view name, char replacement) {
  std::string result(name);
  for (char& c : result) {
    switch (c) {
      case '"':
      case '*':
      case '/':
      case ':':
      case '<':
      case '>':
      case '?':
      case '\\':
      case '|':
        c = replacement;
        break;
      default:
        break;
    }
  }
  return result;
}

std::string PathNormalise(std::string_view path, char delimiter) {
  if (path.empty()) return {};
  std::string text(path);
  const char other = delimiter == '/' ? '\\' : '/';
  std::replace(text.begin(), text.end(), other, delimiter);
  const bool added = text.front() != delimiter;
  // With a delimiter in front, the first segment is found like the others: 'a/../b' turns into
  // '/a/../b', '/b' and finally 'b'.
  if (added) text.insert(text.begin(), delimiter);
  RemoveParentSegments(text, delimiter);
  RemoveDotSegments(text, delimiter);
  // The removal can use up the whole text, as '..' does, so emptiness is checked before front().
  if (added && !text.empty() && text.front() == delimiter) text.erase(0, 1);
  return text;
}

std::string PathFileSystemName(const std::string& path) { return platform::FileSystemName(path); }
