/*
 * Turns a tree of keys and typed values into escaped text lines and back, and keeps that text in
 * step with a file on disk. Text walks the tree through AppendKey, while SetText rebuilds it line
 * by line through the same CreateKey and SetValue that callers use, so limits and name folding
 * apply to both. Refresh and Save share a stamp of the file that tells whether the tree still
 * matches it. A Refresh that reloads replaces the whole tree, so key and value pointers obtained
 * earlier must not be used after it.
 */
#include "foundation/documents/RegistryStores.h"

#include <algorithm>

#include "foundation/support/AdvFileSupport.h"
#include "foundation/support/AdvFolders.h"
#include "foundation/support/AdvStrings.h"
#include "platform/FileStatus.h"
#include "platform/Files.h"

namespace {

constexpr uint64_t kLargestFile = uint64_t{64} << 20;

// The non-empty names of a key path.
std::vector<std::string_view> PathNames(std::string_view path) {
  // The names are views into `path`, so its characters must outlive the result. The path "\A\\B"
  // gives "A" and "B"; the empty path gives no names, which the lookups below take as the root.
  std::vector<std::string_view> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

constexpr char kHex[] = "0123456789abcdef";
constexpr char kHexUpper[] = "0123456789ABCDEF";

// Control bytes include CR and LF, so a name or value stays on one line. The other characters have
// a meaning in the file, '%' being the escape mark itself. The backslash is not among them, so a
// written key path keeps its separators.
bool NeedsEscape(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' || c == ']' || c == ';';
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    // Without the cast, a byte of 0x80 or more could be negative and index outside the digit
    // table. For '=' (0x3D) the two digits give "%3D".
    const auto byte = static_cast<unsigned char>(c);
    if (NeedsEscape(byte)) {
      out += '%';
      out += kHexUpper[byte >> 4];
      out += kHexUpper[byte & 0xF];
    } else {
      out += c;
    }
  }
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    uint8_t byte = 0;
    // Both digits must lie inside the text: in "a%0" i is 1 and i + 2 equals the size 3, so the
    // text is refused. On false `out` holds a partial result, which callers must not use.
    if (i + 2 >= text.size() || !HexPairToByte(text[i + 1], text[i + 2], byte)) return false;
    out += static_cast<char>(byte);
    i += 2;
  }
  return true;
}

bool IsTextType(uint32_t type) {
  return type == kRegString || type == kRegExpandString || type == kRegMultiString;
}

struct TTypeName {
  uint32_t type;
  std::string_view name;
};
constexpr TTypeName kTypeNames[] = {
    {kRegNone, "none"},     {kRegString, "sz"},   {kRegExpandString, "expand_sz"},
    {kRegBinary, "binary"}, {kRegDWord, "dword"}, {kRegMultiString, "multi_sz"},
    {kRegQWord, "qword"},
};

std::string TypeName(uint32_t type) {
  for (const TTypeName& entry : kTypeNames) {
    if (entry.type == type) return std::string(entry.name);
  }
  // A type without a name is written in decimal, so type 5 becomes "5" and ParseType reads the
  // same number back.
  return std::to_string(type);
}

bool ParseType(std::string_view text, uint32_t& type) {
  for (const TTypeName& entry : kTypeNames) {
    if (entry.name == text) {
      type = entry.type;
      return true;
    }
  }
  // Ten digits are enough for the largest type, 4294967295, and cannot overflow the 64-bit sum;
  // 4294967296 also has ten and is refused by the range check below. Numbers of named types are
  // accepted too, so "4" reads like "dword".
  if (text.empty() || text.size() > 10) return false;
  uint64_t number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<uint64_t>(c - '0');
  }
  if (number > UINT32_MAX) return false;
  type = static_cast<uint32_t>(number);
  return true;
}

bool ParseHex(std::string_view text, std::string& out) {
  // Two digits make one byte, so an odd count cannot be whole. Empty text is valid and gives empty
  // data.
  if (text.size() % 2 != 0) return false;
  out.clear();
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    uint8_t byte = 0;
    if (!HexPairToByte(text[i], text[i + 1], byte)) return false;
    out += static_cast<char>(byte);
  }
  return true;
}

void AppendKey(std::string& out, const TRegistryStore::TKey& key, const std::string& path,
               bool is_root) {
  // The root gets a line only when it has values. It is then "[]", whose empty path leads
  // CreateKey back to the root.
  if (!is_root || !key.values.empty()) {
    out += '[';
    AppendEscaped(out, path);
    out += "]\n";
  }
  // Values come before the sub-keys because a value line belongs to the last key line above it.
  for (const TRegistryValue& value : key.values) {
    AppendEscaped(out, value.name);
    out += '=';
    out += TypeName(value.type);
    out += ':';
    if (IsTextType(value.type)) {
      AppendEscaped(out, value.data);
    } else {
      for (const char c : value.data) {
        const auto byte = static_cast<unsigned char>(c);
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
      }
    }
    out += '\n';
  }
  for (const auto& [folded, child] : key.children) {
    // A child of the root starts the path with its bare name; deeper ones are joined, as in
    // "Software" and "Vorlex" giving "Software\Vorlex". The recursion goes no deeper than
    // CreateKey lets the tree grow.
    AppendKey(out, *child, is_root ? child->name : path + "\\" + child->name, false);
  }
}

// Gives "a" for "a/b" and nothing for "b" or "/b", in which case Save has no folder to make.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

TRegistryStore::TRegistryStore(std::string path) : path_(std::move(path)) {}

// Device and inode are part of the stamp so that a file renamed over the old one is noticed even
// when size and time are equal.
bool TRegistryStore::ReadStamp(TStamp& stamp) const {
  platform::FileStatus status;
  if (!platform::QueryFile(path_, status)) return false;
  stamp.device = status.device;
  stamp.inode = status.inode;
  stamp.size = status.size;
  stamp.time = status.last_write_time;
  return true;
}

bool TRegistryStore::Refresh() {
  TStamp stamp;
  const bool present = ReadStamp(stamp);
  // Two misses in a row count as unchanged, so keys made in memory before the first Save are not
  // wiped by another Refresh.
  if (stamp_valid_ && present == file_present_ && (!present || stamp == stamp_)) return true;
  if (!present) {
    root_ = TKey();
    file_present_ = false;
    stamp_valid_ = true;
    return true;
  }
  if (stamp.size > kLargestFile) return false;
  const platform::FileHandle file =
      platform::OpenFile(path_, platform::FileAccess::Read, platform::FileCreation::OpenExisting);
  if (file == platform::kInvalidFile) return false;
  std::string text;
  char buffer[16384];
  bool failed = false;
  for (;;) {
    const int64_t count = platform::ReadFile(file, buffer, sizeof buffer);
    if (count < 0) {
      failed = true;
      break;
    }
    if (count == 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
    // Checked again while reading, since the file may have grown after its size was queried.
    if (text.size() > kLargestFile) {
      failed = true;
      break;
    }
  }
  platform::CloseFile(file);
  if (failed) return false;
  // The tree is replaced only once the whole file has been read. The stamp kept is the one taken
  // before reading, so a change made meanwhile shows up as a difference at the next Refresh.
  SetText(text);
  stamp_ = stamp;
  file_present_ = true;
  stamp_valid_ = true;
  return true;
}

bool TRegistryStore::Save() {
  const std::string folder = FolderOf(path_);
  if (!folder.empty() && !FolderForce(folder)) return false;
  const std::string text = Text();
  const std::string temporary = FileTemporaryNameBeside(path_);
  const platform::FileHandle file =
      platform::OpenFile(temporary, platform::FileAccess::Write, platform::FileCreation::CreateNew);
  if (file == platform::kInvalidFile) return false;
  // The mode is set before any data is written, so the contents are not exposed under wider
  // permissions. The flush comes before the rename, so that the new name does not end up on
  // unwritten data after a crash.
  const bool written = platform::SetFileMode(file, 0600) &&
                       platform::WriteFile(file, text.data(), text.size()) &&
                       platform::SyncFile(file);
  // Closed even when writing failed; a failing close also counts as a failed save.
  const bool closed = platform::CloseFile(file);
  if (!written || !closed || !platform::RenameFile(temporary, path_)) {
    platform::RemoveFile(temporary);
    stamp_valid_ = false;  // the tree no longer matches the file
    return false;
  }
  if (!platform::SyncFolderOf(path_)) {
    // Replaced, but the rename may not survive a crash.
    stamp_valid_ = false;
    return false;
  }
  TStamp stamp;
  if (ReadStamp(stamp)) {
    stamp_ = stamp;
    file_present_ = true;
    stamp_valid_ = true;
  } else {
    stamp_valid_ = false;
  }
  return true;
}

TRegistryStore::TKey* TRegistryStore::FindKey(std::string_view path) {
  TKey* key = &root_;
  for (const std::string_view name : PathNames(path)) {
    const auto found = key->children.find(StringUpper(name));
    if (found == key->children.end()) return nullptr;
    key = found->second.get();
  }
  return key;
}

TRegistryStore::TKey* TRegistryStore::CreateKey(std::string_view path) {
  const std::vector<std::string_view> names = PathNames(path);
  // Checked before anything is made, so a path that is too deep leaves the tree unchanged.
  if (names.size() > kMaxKeyDepth) return nullptr;
  TKey* key = &root_;
  for (const std::string_view name : names) {
    // The map is keyed by the upper-cased name while the key keeps the case it was first made
    // with: creating "SOFTWARE" after "Software" finds the existing key.
    std::unique_ptr<TKey>& child = key->children[StringUpper(name)];
    if (!child) {
      child = std::make_unique<TKey>();
      child->name.assign(name);
    }
    key = child.get();
  }
  return key;
}

bool TRegistryStore::DeleteKey(std::string_view path) {
  const std::vector<std::string_view> names = PathNames(path);
  if (names.empty()) return false;
  TKey* parent = &root_;
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    const auto found = parent->children.find(StringUpper(names[i]));
    if (found == parent->children.end()) return false;
    parent = found->second.get();
  }
  const auto found = parent->children.find(StringUpper(names.back()));
  if (found == parent->children.end() || !found->second->children.empty()) return false;
  parent->children.erase(found);
  return true;
}

// The pointer goes into the key's vector, so adding or deleting a value of that key may invalidate
// it.
const TRegistryValue* TRegistryStore::FindValue(const TKey& key, std::string_view name) {
  const auto found = key.value_index.find(StringUpper(name));
  return found == key.value_index.end() ? nullptr : &key.values[found->second];
}

void TRegistryStore::SetValue(TKey& key, std::string_view name, uint32_t type, std::string data) {
  // The size before the push is the position the new value will take. An existing entry keeps its
  // old position, and only type and data change.
  const auto [found, made] = key.value_index.try_emplace(StringUpper(name), key.values.size());
  if (!made) {
    TRegistryValue& value = key.values[found->second];
    value.type = type;
    value.data = std::move(data);
    return;
  }
  key.values.push_back(TRegistryValue{std::string(name), type, std::move(data)});
}

bool TRegistryStore::DeleteValue(TKey& key, std::string_view name) {
  const auto found = key.value_index.find(StringUpper(name));
  if (found == key.value_index.end()) return false;
  const std::size_t position = found->second;
  key.value_index.erase(found);
  key.values.erase(key.values.begin() + static_cast<std::ptrdiff_t>(position));
  // Positions after the removed one move down: with a, b, c at 0, 1, 2, deleting b leaves c at 1.
  for (auto& [folded, at] : key.value_index) {
    if (at > position) --at;
  }
  return true;
}

std::vector<std::string> TRegistryStore::SubKeyNames(const TKey& key) {
  std::vector<std::string> names;
  names.reserve(key.children.size());
  for (const auto& [folded, child] : key.children) names.push_back(child->name);
  return names;
}

std::string TRegistryStore::Text() const {
  std::string out;
  AppendKey(out, root_, std::string(), true);
  return out;
}

void TRegistryStore::SetText(std::string_view text) {
  root_ = TKey();
  TKey* current = &root_;
  std::string name;
  std::string data;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      if (line.back() != ']' || !Unescape(line.substr(1, line.size() - 2), name)) continue;
      if (TKey* key = CreateKey(name)) current = key;
      continue;
    }
    // An '=' inside a name is escaped, so the first one ends the name. The colon is sought only
    // after it, which lets names hold colons unescaped.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view rest = line.substr(equals + 1);
    const std::size_t colon = rest.find(':');
    uint32_t type = 0;
    if (colon == std::string_view::npos || !ParseType(rest.substr(0, colon), type)) continue;
    if (!Unescape(line.substr(0, equals), name)) continue;
    const std::string_view encoded = rest.substr(colon + 1);
    if (!(IsTextType(type) ? Unescape(encoded, data) : ParseHex(encoded, data))) continue;
    // A name repeated under the same key overwrites the earlier value in place, so the last line
    // wins.
    SetValue(*current, name, type, data);
  }
}
