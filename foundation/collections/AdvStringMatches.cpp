/*
 * Looks up key/value pairs by handing the base list's search a comparison of each stored item with
 * the wanted key. GetMatch and SetMatch both start from IndexByKey, and the forced flag decides
 * whether an absent key is tolerated or raises. Add applies the duplicates rule, whereas Insert
 * and InsertMoved use the index they are given, which FindKey can supply.
 */
#include "foundation/collections/AdvStringMatches.h"

#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"

namespace {
int32_t Compare(std::string_view a, std::string_view b) { return StringCompareInsensitive(a, b); }
}  // namespace

int32_t TAdvStringMatch::CompareByKey(const TMatchItem& a, const TMatchItem& b) const {
  return Compare(a.Key, b.Key);
}

int32_t TAdvStringMatch::CompareByValue(const TMatchItem& a, const TMatchItem& b) const {
  return Compare(a.Value, b.Value);
}

// Searches by key use this comparison while the list's order uses CompareByKey, so an override of
// one needs a matching override of the other.
int32_t TAdvStringMatch::CompareKeyToText(const TMatchItem& item, std::string_view key) const {
  return Compare(item.Key, key);
}

int32_t TAdvStringMatch::CompareKeyAndValue(const TMatchItem& a, const TMatchItem& b) const {
  const int32_t c = CompareByKey(a, b);
  // For A=x and a=Y the keys are equal, so the values decide and the first pair comes first.
  return c != 0 ? c : CompareByValue(a, b);
}

int32_t TAdvStringMatch::IndexByKey(std::string_view key) const {
  int32_t index;
  return FindItem(index, [&](const TMatchItem& item) { return CompareKeyToText(item, key); })
             ? index
             : -1;
}

int32_t TAdvStringMatch::IndexOf(std::string_view key, std::string_view value) const {
  const TMatchItem pair{std::string(key), std::string(value)};
  int32_t index;
  return FindItem(index, [&](const TMatchItem& item) { return CompareKeyAndValue(item, pair); })
             ? index
             : -1;
}

int32_t TAdvStringMatch::Add(std::string_view key, std::string_view value) {
  int32_t index;
  if (FindItemPlace(index, [&](const TMatchItem& item) { return CompareKeyToText(item, key); })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add",
            "Key already exists in list (" + std::string(key) + "=" + std::string(value) + ")");
    }
    return index;
  }
  Insert(index, key, value);
  return index;
}

void TAdvStringMatch::Insert(int32_t index, std::string_view key, std::string_view value) {
  // A copy first: the views may point into this list.
  InsertItem(index, TMatchItem{std::string(key), std::string(value)});
}

bool TAdvStringMatch::FindKey(std::string_view key, int32_t& index) const {
  if (FindItem(index, [&](const TMatchItem& item) { return CompareKeyToText(item, key); })) {
    return true;
  }
  // A sorted search has already left the place where the key belongs. An unsorted list has no such
  // place, so the end is answered: 3 for a list of three pairs.
  if (!Sorted()) index = Count();
  return false;
}

void TAdvStringMatch::InsertMoved(int32_t index, TMatchItem&& item) {
  InsertItem(index, std::move(item));
}

TMatchItem TAdvStringMatch::Extract(int32_t index) {
  CheckIndex("Extract", index);
  // Moved out before the deletion, which then removes only the emptied slot.
  TMatchItem item = std::move(items_[index]);
  InternalDelete(index);
  return item;
}

// The result refers to a string held by this object, so copy it if it must outlast a change to the
// list or the default.
const std::string& TAdvStringMatch::GetMatch(std::string_view key) const {
  const int32_t index = IndexByKey(key);
  if (index < 0) {
    if (forced_) return default_;
    // Error raises and does not return; otherwise the negative index would be used below.
    Error("GetMatch", "Key not found in list (" + std::string(key) + ")");
  }
  return items_[index].Value;
}

void TAdvStringMatch::SetMatch(std::string_view key, std::string_view value) {
  const int32_t index = IndexByKey(key);
  if (index >= 0) {
    // Only the value changes. The key keeps its stored spelling and the pair its place, so a
    // sorted list stays in order.
    items_[index].Value.assign(value);
  } else if (forced_) {
    // The key was just found absent, so the duplicates rule in Add has nothing to object to.
    Add(key, value);
  } else {
    Error("SetMatch", "Key not found in list (" + std::string(key) + ")");
  }
}

void TAdvStringMatch::Assign(const TAdvObject* source) {
  const auto& match = AssignSource<TAdvStringMatch>(source);
  inherited::Assign(source);
  // Copied after the pairs: if the inherited copy raises, this list keeps its own default and
  // flag.
  default_ = match.default_;
  forced_ = match.forced_;
}

void TAdvStringMatch::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.Field("Key").DefineString(items_[index].Key);
  filer.Field("Value").DefineString(items_[index].Value);
}
