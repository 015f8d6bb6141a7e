#pragma once

// The two string lists: TAdvStrings, a list of texts, and TAdvStringList, an
// owning object list with one text per object. Both order and search their
// texts with a comparison routine: ignoring ASCII case by default (letters
// a-z compare as A-Z, other bytes by value), byte by byte after
// SetSensitive(true).

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvKeyedLists.h"
#include "foundation/collections/AdvTypedItems.h"
#include "foundation/streams/FileReplacements.h"

class TAdvStream;

// A three-way text comparison: negative, 0 or positive.
using TAdvStringCompare = int (*)(std::string_view a, std::string_view b);

class TAdvStrings : public TAdvTypedItems<std::string> {
  ADV_CLASS(TAdvStrings, TAdvTypedItems<std::string>)

  // Separator CR LF, comparison ignoring case.
  TAdvStrings();

  const std::string& GetString(int32_t index) const {
    CheckIndex("GetString", index);
    return items_[index];
  }
  void SetString(int32_t index, std::string_view text) {
    CheckIndex("SetString", index);
    items_[index].assign(text);
  }

  // The text between two strings in AsText; CR LF by default.
  const std::string& Separator() const { return separator_; }
  void SetSeparator(std::string_view separator) { separator_.assign(separator); }

  // True selects the byte-wise comparison, false the one ignoring case.
  void SetSensitive(bool sensitive);
  bool Sensitive() const { return sensitive_; }

  // The list as a text file. These hide, and do not override, the tagged
  // SaveToFile/LoadFromFile of TAdvPersistent: called through a
  // TAdvPersistent the list is stored in the tagged form.
  //
  // Writes every string and CR LF as the file's new content, by
  // SaveFileReplacing (FileReplacements.h) with the permission bits `mode`:
  // a failed save leaves the previous file whole. Raises EAdvFile when the
  // file cannot be written.
  virtual void SaveToFile(std::string_view name, uint32_t mode = kDocumentMode);
  // Adds every line of the file (without its CR LF or LF) in file order; the
  // list is not cleared first. Raises EAdvFile when the file cannot be read.
  virtual void LoadFromFile(std::string_view name);

  // Search with the comparison routine (TAdvItems' rules).
  virtual bool Find(std::string_view text, int32_t& index) const;
  // Search with compare(item, value), item first.
  template <class Value, class Compare>
  bool Find(const Value& value, int32_t& index, Compare&& compare) const {
    return FindItem(index, [&](const std::string& item) { return compare(item, value); });
  }
  virtual int32_t IndexOf(std::string_view text) const;
  virtual bool Exists(std::string_view text) const { return IndexOf(text) >= 0; }

  // Adds under the duplicates rule and answers the place: an equal text
  // present gives "Item already exists in list (<text>)" under
  // DuplicatesError and its own place under DuplicatesIgnore; otherwise the
  // end, or the sorted place of a sorted list.
  virtual int32_t Add(std::string_view text);
  // Add of every string of `strings`, in its order.
  virtual void AddAll(const TAdvStrings& strings);
  virtual void Insert(int32_t index, std::string_view text);
  // Deletes the string equal to `text`; raises "'<text>' not found in list".
  virtual void Delete(std::string_view text);

  // All strings joined by the separator; empty for an empty list.
  std::string GetAsText() const;
  // Clear, then Add of every piece between separators (found case-sensitive).
  // Empty pieces between separators are added; an empty last piece is not.
  void SetAsText(std::string_view text);

  int32_t CompareItem(const std::string& a, const std::string& b) const override {
    return compare_(a, b);
  }

  int32_t Limit() const override { return 536870910; }

  void DefineItem(TAdvFiler& filer, int32_t index) override;
  void Assign(const TAdvObject* source) override;

 private:
  std::string separator_ = "\r\n";
  TAdvStringCompare compare_;
  bool sensitive_ = false;
};

// An owning object list with a text per object. Sorting and searching use the
// texts (CompareItem on texts, the comparison routine); every storage
// operation moves the object and its text together.
class TAdvStringList : public TAdvKeyedList<std::string> {
  ADV_CLASS(TAdvStringList, TAdvKeyedList<std::string>)

  // Comparison ignoring case.
  TAdvStringList();

  const std::string& GetString(int32_t index) const {
    CheckIndex("GetString", index);
    return keys_[index];
  }
  // The raw item of the list is its text.
  const std::string& GetItem(int32_t index) const {
    CheckIndex("GetItem", index);
    return keys_[index];
  }
  void SetItem(int32_t index, std::string_view text) {
    CheckIndex("SetItem", index);
    keys_[index].assign(text);
  }

  void SetSensitive(bool sensitive);
  bool Sensitive() const { return sensitive_; }

  bool Find(std::string_view text, int32_t& index) const;
  // The place of the text, or -1.
  int32_t IndexOf(std::string_view text) const;
  // The place of this very object (a scan).
  using TAdvKeyedList::IndexOf;

  // Adds `object` with `text`, taking over the caller's reference in every
  // case (released when ignored or when this raises). Duplicates by text:
  // "Item already exists in list (<text>=<address in hex>)" under
  // DuplicatesError.
  int32_t Add(std::string_view text, TAdvObject* object);
  // Add with an empty text.
  int32_t Add(TAdvObject* object) override { return Add(std::string_view(), object); }
  // Puts `object` and `text` at `index` (0..Count), taking over the reference.
  void InsertObject(int32_t index, std::string_view text, TAdvObject* object);

  // Writes every text as a line (the text, then CR LF) to `stream`; the
  // objects are not written.
  void SaveToStream(TAdvStream* stream) override;

  virtual int32_t CompareItem(const std::string& a, const std::string& b) const {
    return compare_(a, b);
  }
  using TAdvList::CompareItem;

  void DefineItem(TAdvFiler& filer, int32_t index) override;
  void Assign(const TAdvObject* source) override;

 protected:
  void SortByCompareItem() override;

 private:
  TAdvStringCompare compare_;
  bool sensitive_ = false;
};
