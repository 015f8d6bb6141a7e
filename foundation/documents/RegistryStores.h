#pragma once

// The store behind the registry filer: a tree of keys, each with named
// values of a registry type, kept in one settings file per root key.
// Key and value names compare ignoring ASCII case and keep the case they were
// made with; sub-keys are listed in that order (upper-cased). Key paths are
// names joined by '\'; empty names (leading, trailing or doubled '\') are
// passed over, and the empty path is the root key itself.
//
// The file is text, UTF-8, one line per key or value, LF ended:
//
//   file   := line*
//   line   := "[" path "]"               a key (written for every key, so
//                                        that keys without values persist)
//           | name "=" type ":" data      a value of the key above it; before
//                                        any key line, of the root key
//           | ";" text | ""              ignored
//   name   := escaped; empty for the key's default value
//   type   := "none" | "sz" | "expand_sz" | "binary" | "dword" | "multi_sz"
//           | "qword" | the type's decimal number for any other type
//   data   := escaped bytes for sz, expand_sz and multi_sz; lower-case hex
//             pairs for every other type
//   escaped: every byte below 0x20, 0x7F and each of % = [ ] ; is written
//            as '%' and two upper-case hex digits; other bytes as they are
//
// Example (a key "Software\Vorlex" with its default value and a DWORD):
//
//   [Software]
//   [Software\Vorlex]
//   =sz:Tallador%00
//   Count=dword:2a000000
//
// A line that does not follow the grammar, or names a key deeper than
// kMaxKeyDepth, is passed over when the file is read (and so dropped when it
// is written again); the values of such a key go to the key before it. A file is written to a new
// file beside it with mode 0600, flushed to disk and renamed over the old
// one; its folder is made when missing. Files above 64 MiB are not read.
//
// Not locked: one thread uses a store at a time. Two programs that write the
// same file at once may lose one of the two changes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Registry value types.
inline constexpr uint32_t kRegNone = 0;
inline constexpr uint32_t kRegString = 1;
inline constexpr uint32_t kRegExpandString = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDWord = 4;
inline constexpr uint32_t kRegMultiString = 7;
inline constexpr uint32_t kRegQWord = 11;

struct TRegistryValue {
  std::string name;
  uint32_t type = kRegNone;
  std::string data;  // the stored bytes
};

class TRegistryStore {
 public:
  struct TKey;
  // Upper-cased name to key.
  using TKeys = std::map<std::string, std::unique_ptr<TKey>>;
  struct TKey {
    std::string name;
    // In the order they were made; changed only through SetValue and
    // DeleteValue, which keep the index (upper-cased name to position).
    std::vector<TRegistryValue> values;
    std::unordered_map<std::string, std::size_t> value_index;
    TKeys children;
  };

  // The deepest key path, in names (the system registry's limit); deeper
  // keys are neither made nor read from a file.
  static constexpr std::size_t kMaxKeyDepth = 512;

  // A store of the file `path`, empty until Refresh reads it.
  explicit TRegistryStore(std::string path);
  TRegistryStore(const TRegistryStore&) = delete;
  TRegistryStore& operator=(const TRegistryStore&) = delete;

  const std::string& Path() const { return path_; }

  // Reads the file again when it changed since it was last read or written
  // (a missing file is an empty tree). False, with the tree left as it was,
  // when the file is there but cannot be read.
  bool Refresh();
  // Makes the next Refresh read the file whatever its state.
  void Invalidate() { stamp_valid_ = false; }
  // Writes the tree to the file (see above). False when it cannot; the
  // previous file is then left whole.
  bool Save();

  TKey& Root() { return root_; }
  // The key at `path`; none when missing.
  TKey* FindKey(std::string_view path);
  // The key at `path`, made with every missing key above it; none when the
  // path is deeper than kMaxKeyDepth.
  TKey* CreateKey(std::string_view path);
  // Removes the key at `path`; false when it is missing, is the root, or has
  // sub-keys of its own.
  bool DeleteKey(std::string_view path);

  static const TRegistryValue* FindValue(const TKey& key, std::string_view name);
  // Sets a value, keeping its place (and its name's case) when it exists.
  static void SetValue(TKey& key, std::string_view name, uint32_t type, std::string data);
  // False when the key has no such value.
  static bool DeleteValue(TKey& key, std::string_view name);
  // The names of the key's sub-keys, in order.
  static std::vector<std::string> SubKeyNames(const TKey& key);

  // The file form of the tree, and a tree made of one (replacing this one).
  std::string Text() const;
  void SetText(std::string_view text);

 private:
  struct TStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t time = 0;
    friend bool operator==(const TStamp&, const TStamp&) = default;
  };
  // False when nothing is at the path.
  bool ReadStamp(TStamp& stamp) const;

  std::string path_;
  TKey root_;
  TStamp stamp_;
  bool stamp_valid_ = false;
  bool file_present_ = false;
};
