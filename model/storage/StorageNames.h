#pragma once

// Storage names: how tasks, reports and wizards refer to storages. A name is
// a storage path or file name that may hold date patterns, resolved each time
// it is used, so that a scheduled task imports into the storage of the
// current month:
//   "%m"            the current month's full name ("March")
//   "%y"            the current year ("2024")
//   "%[f1,...,fn]"  a date formatted with the FormatDateTime pattern fn, after
//                   the offsets f1 ... fn-1 ("+2d", "-1m", "-1y") are applied
//                   to the current date; blanks after a comma are skipped
// Every other "%" stays as typed: a name is never used as a format pattern.
// With PrefixDate the resolved file name gets today's date ("yyyy-mm-dd ")
// in front. Today comes from the clock in force (foundation/support/Clocks.h).
//
// Stored form of TStorageName: "Name" string, "PrefixDate" boolean.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"

// `text` with its date groups and "%m", "%y" replaced (see above). Raises
// EDateTime when an offset moves the date outside the years 1 to 9999.
std::string ExpandDatePatterns(std::string_view text);

// `path` without `folder` in front (when it begins with it) and without the
// extension ".Storage" (both ignoring case): how storages are shown.
std::string StorageRelativeName(std::string_view folder, std::string_view path);

class TStorageName : public TAdvPersistent {
  ADV_CLASS(TStorageName, TAdvPersistent)

  TStorageName() = default;
  static TRef<TStorageName> CreateNamed(std::string_view name, bool prefix_date);

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_.assign(name); }
  bool PrefixDate() const { return prefix_date_; }
  void SetPrefixDate(bool prefix_date) { prefix_date_ = prefix_date; }

  // The name holds "%m", "%y" or "%[".
  bool HasDatePattern() const;
  // With PrefixDate the name's folder, "[date] " and its file name; else the
  // name.
  void GetDisplayName(std::string& text) const;
  std::string DisplayName() const;
  // The display name without `folder` in front and ".Storage" at its end
  // (both ignoring case).
  void GetRelativeName(std::string_view folder, std::string& text) const;
  // The folder of the name, today's date and a blank with PrefixDate, then
  // the file name with its date patterns expanded.
  void GetResolvedName(std::string& text) const;
  std::string ResolvedName() const;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  std::string name_;
  bool prefix_date_ = false;
};

// A storage name with a choice mark (not stored).
class TStorageNameSelect : public TStorageName {
  ADV_CLASS(TStorageNameSelect, TStorageName)

  bool Selected() const { return selected_; }
  void SetSelected(bool selected) { selected_ = selected; }

  void Assign(const TAdvObject* source) override;

 private:
  bool selected_ = false;
};

class TStorageNames : public TAdvList {
  ADV_CLASS(TStorageNames, TAdvList)

  const TAdvClassInfo& ItemClass() const override { return TStorageName::ClassInfo(); }
  TStorageName* GetName(int32_t index) const {
    return static_cast<TStorageName*>(GetObject(index));
  }

  // Takes over the caller's reference.
  void AddName(TStorageName* entry) { Add(entry); }
  // A new entry of the list's item class; its index, or -1 when it could
  // not be added.
  int32_t AddNew(std::string_view text, bool prefix_date);
  // The last entry whose display name (case-sensitive) is `text`; -1.
  int32_t IndexOfDisplay(std::string_view text) const;
  // The last entry of exactly that name and date prefix; -1.
  int32_t IndexOfName(std::string_view text, bool prefix_date) const;
  bool ExistsDisplay(std::string_view text) const { return IndexOfDisplay(text) >= 0; }
  bool ExistsName(std::string_view text, bool prefix_date) const {
    return IndexOfName(text, prefix_date) >= 0;
  }
  // Deletes the entry found by display name; true when there was one.
  bool RemoveDisplay(std::string_view text);
  // The relative names of all entries joined by ", ".
  void GetRelativeNames(std::string_view folder, std::string& text) const;
};

class TStorageNameSelects : public TStorageNames {
  ADV_CLASS(TStorageNameSelects, TStorageNames)

  const TAdvClassInfo& ItemClass() const override { return TStorageNameSelect::ClassInfo(); }
  TStorageNameSelect* GetSelect(int32_t index) const {
    return static_cast<TStorageNameSelect*>(GetObject(index));
  }

  // Selected entries first, then those with a date prefix, then by name
  // ignoring case.
  int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const override;
  // Its index, or -1 when it could not be added.
  int32_t AddSelect(std::string_view text, bool prefix_date, bool selected);
  void Sort() { SortedBy(); }
  int32_t GetSelectedCount() const;
};
