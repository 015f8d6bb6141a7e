/*
 * Two text lists built on the same search scheme: the comparison routine picked by SetSensitive
 * goes to the base class's search, and the place it reports is where Add inserts or which
 * duplicate it answers. The first list also turns its strings into one separated text or a text
 * file and back, with every piece read going through Add. The second keeps an object beside each
 * text and guards the reference it is given until the base list takes it.
 */
#include "foundation/collections/AdvStringLists.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/streams/AdvFiles.h"
#include "foundation/streams/AdvStreams.h"
#include "foundation/streams/FileReplacements.h"
#include "foundation/support/AdvStrings.h"
#include "platform/Files.h"

namespace {

// Closes a platform file handle when it goes.
class TFileHandleGuard {
 public:
  explicit TFileHandleGuard(platform::FileHandle handle) : handle_(handle) {}
  ~TFileHandleGuard() { platform::CloseFile(handle_); }
  // A copied guard would close the same handle twice.
  TFileHandleGuard(const TFileHandleGuard&) = delete;
  TFileHandleGuard& operator=(const TFileHandleGuard&) = delete;
  platform::FileHandle Get() const { return handle_; }

 private:
  platform::FileHandle handle_;
};

// Both the size of one read and the limit up to which lines are gathered before a write.
constexpr std::size_t kFileBlock = 65536;

[[noreturn]] void RaiseFileError(const TAdvObject* sender, const std::string& name,
                                 const char* what, const char* method) {
  // The system's error text is fetched while the exception is built, before unwinding closes the
  // file and can replace the last error.
  throw EAdvFile(sender, name, std::string(what) + " [" + SystemLastErrorText() + "]", method);
}

// The address as upper-case hexadecimal digits without leading zeros.
std::string HexAddress(const void* address) {
  // Two digits per byte and the closing zero: 17 characters for an 8-byte pointer.
  char text[2 * sizeof(void*) + 1];
  std::snprintf(text, sizeof(text), "%" PRIXPTR, reinterpret_cast<std::uintptr_t>(address));
  return text;
}

}  // namespace

// ---- TAdvStrings

TAdvStrings::TAdvStrings() : compare_(&StringCompareInsensitive) {}

// Only the routine changes; strings already stored keep their places. A sorted list filled under
// the other rule may therefore not be in the order that searches now expect.
void TAdvStrings::SetSensitive(bool sensitive) {
  sensitive_ = sensitive;
  compare_ = sensitive ? &StringCompareSensitive : &StringCompareInsensitive;
}

bool TAdvStrings::Find(std::string_view text, int32_t& index) const {
  // The stored item is the first argument. The sign tells a sorted search on which side of the
  // item the text lies, so swapping the two would send it the wrong way.
  return FindItem(index, [&](const std::string& item) { return compare_(item, text); });
}

int32_t TAdvStrings::IndexOf(std::string_view text) const {
  int32_t index;
  return Find(text, index) ? index : -1;
}

int32_t TAdvStrings::Add(std::string_view text) {
  int32_t index;
  // The index is set in both outcomes: the equal string's place when true, the place to insert at
  // when false.
  if (FindItemPlace(index, [&](const std::string& item) { return compare_(item, text); })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add", "Item already exists in list (" + std::string(text) + ")");
    }
    return index;
  }
  Insert(index, text);
  return index;
}

void TAdvStrings::AddAll(const TAdvStrings& strings) {
  // Counted first: adding a list to itself adds each string once.
  const int32_t count = strings.Count();
  for (int32_t i = 0; i < count; ++i) Add(strings.items_[i]);
}

void TAdvStrings::Insert(int32_t index, std::string_view text) {
  InsertItem(index, std::string(text));  // a copy: `text` may view a string of this list
}

void TAdvStrings::Delete(std::string_view text) {
  int32_t index;
  // Equality follows the current routine, so by default "ABC" deletes a stored "abc". One call
  // deletes one string, even if several are equal.
  if (!Find(text, index)) Error("Delete", "'" + std::string(text) + "' not found in list");
  InternalDelete(index);
}

std::string TAdvStrings::GetAsText() const {
  std::size_t size = 0;
  // Counts one separator more than is written, so the reserve is enough: "a" and "bc" with CR LF
  // reserve 7 bytes for a text of 5.
  for (int32_t i = 0; i < Count(); ++i) size += items_[i].size() + separator_.size();
  std::string text;
  text.reserve(size);
  for (int32_t i = 0; i < Count(); ++i) {
    if (i > 0) text += separator_;
    text += items_[i];
  }
  return text;
}

void TAdvStrings::SetAsText(std::string_view source) {
  const std::string copy(source);  // `source` may view a string of this list
  std::string_view text = copy;
  Clear();
  // An empty separator would be found at position 0 each time without shortening the text, and the
  // loop would not end. The whole text becomes one string instead.
  if (!separator_.empty()) {
    // With "," as separator, "a,,b," passes "a", an empty piece and "b" to Add; the rest is then
    // empty and adds nothing.
    for (std::size_t at; (at = text.find(separator_)) != std::string_view::npos;) {
      Add(text.substr(0, at));
      text.remove_prefix(at + separator_.size());
    }
  }
  if (!text.empty()) Add(text);
}

void TAdvStrings::LoadFromFile(std::string_view file_name) {
  const std::string name(file_name);
  const platform::FileHandle handle =
      platform::OpenFile(name, platform::FileAccess::Read, platform::FileCreation::OpenExisting);
  if (handle == platform::kInvalidFile) {
    RaiseFileError(this, name, "Unable to open file", "LoadFromFile");
  }
  // Guarded only after the check above, so the guard never closes an invalid handle.
  TFileHandleGuard file(handle);
  std::string block(kFileBlock, '\0');
  // Holds the unfinished line across reads, since a line may span several blocks.
  std::string line;
  int64_t read;
  while ((read = platform::ReadFile(file.Get(), block.data(), block.size())) > 0) {
    const char* at = block.data();
    const char* end = at + read;
    while (const char* lf = static_cast<const char*>(std::memchr(at, '\n', end - at))) {
      line.append(at, lf);
      // Tested on the gathered line, not on the block, so a CR that ended the previous block is
      // still removed when the LF opens this one.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Add(line);
      line.clear();
      at = lf + 1;
    }
    line.append(at, end);
  }
  // Lines completed before the failed read have already been added and stay in the list.
  if (read < 0) RaiseFileError(this, name, "Unable to read file", "LoadFromFile");
  // A last line without LF is still pending here. After a closing LF nothing is pending, so no
  // extra empty string is added.
  if (!line.empty()) Add(line);
}

void TAdvStrings::SaveToFile(std::string_view file_name, uint32_t mode) {
  SaveFileReplacing(std::string(file_name), mode, [this](TAdvFile& file) {
    // Lines are gathered into blocks: one write per line would be one system
    // call per line.
    std::string block;
    block.reserve(kFileBlock);
    const auto put = [&] {
      file.Write(block.data(), static_cast<int32_t>(block.size()));
      block.clear();
    };
    for (int32_t i = 0; i < Count(); ++i) {
      const std::string& text = items_[i];
      // The 2 stands for CR LF. With 65530 bytes gathered, a text of 5 would make 65537, over the
      // limit of 65536, so the block is written first.
      if (block.size() + text.size() + 2 > kFileBlock && !block.empty()) put();
      // Too long for even an empty block, so written directly. The step above has already written
      // the gathered lines, which keeps the file in list order.
      if (text.size() + 2 > kFileBlock) {
        file.Write(text.data(), static_cast<int32_t>(text.size()));
        file.Write("\r\n", 2);
        continue;
      }
      block += text;
      block += "\r\n";
    }
    if (!block.empty()) put();
  });
}

void TAdvStrings::Assign(const TAdvObject* source) {
  AssignSource<TAdvStrings>(source);
  inherited::Assign(source);
}

void TAdvStrings::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.Field("String").DefineString(items_[index]);
}

// ---- TAdvStringList

TAdvStringList::TAdvStringList() : compare_(&StringCompareInsensitive) {}

void TAdvStringList::SetSensitive(bool sensitive) {
  sensitive_ = sensitive;
  compare_ = sensitive ? &StringCompareSensitive : &StringCompareInsensitive;
}

bool TAdvStringList::Find(std::string_view text, int32_t& index) const {
  return FindKey(index, [&](const std::string& key) { return compare_(key, text); });
}

int32_t TAdvStringList::IndexOf(std::string_view text) const {
  int32_t index;
  return Find(text, index) ? index : -1;
}

int32_t TAdvStringList::Add(std::string_view text, TAdvObject* object) {
  // Takes the reference before anything can raise, so the duplicate error releases the object too.
  TRef<TAdvObject> owned(object);
  int32_t index;
  if (FindKeyPlace(index, [&](const std::string& key) { return compare_(key, text); })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add",
            "Item already exists in list (" + std::string(text) + "=" + HexAddress(object) + ")");
    }
    return index;  // ignored: `owned` releases the object
  }
  InsertObject(index, text, owned.release());
  return index;
}

void TAdvStringList::InsertObject(int32_t index, std::string_view text, TAdvObject* object) {
  // Guarded before the text is copied: if that allocation fails, the object is still released.
  TRef<TAdvObject> owned(object);
  std::string key(text);  // `text` may view a key of this list
  InsertKeyed(index, std::move(key), owned.release());
}

void TAdvStringList::SaveToStream(TAdvStream* stream) {
  // The lines go out in blocks, so the stream sees few writes.
  constexpr std::size_t kBlock = 65536;
  std::string block;
  auto flush = [&] {
    if (!block.empty()) stream->Write(block.data(), static_cast<int32_t>(block.size()));
    block.clear();
  };
  for (int32_t i = 0; i < Count(); ++i) {
    const std::string& text = keys_[i];
    // Flushing first also keeps the order for a long text, which goes straight to the stream
    // below.
    if (block.size() + text.size() + 2 > kBlock) flush();
    if (text.size() + 2 > kBlock) {
      stream->Write(text.data(), static_cast<int32_t>(text.size()));
      stream->Write("\r\n", 2);
    } else {
      block.append(text).append("\r\n");
    }
  }
  flush();
}

void TAdvStringList::Assign(const TAdvObject* source) {
  AssignSource<TAdvStringList>(source);
  inherited::Assign(source);
}

void TAdvStringList::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.Field("String").DefineString(keys_[index]);
}

void TAdvStringList::SortByCompareItem() {
  // Sorting goes through the virtual CompareItem, while Find and Add call the routine directly. A
  // descendant that overrides CompareItem must keep the same order, or searches in a sorted list
  // go astray.
  SortByKeys([this](const std::string& a, const std::string& b) { return CompareItem(a, b); });
}
