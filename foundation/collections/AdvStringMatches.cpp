#include "foundation/collections/AdvStringMatches.h"

#include <algorithm>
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

int32_t TAdvStringMatch::CompareKeyToText(const TMatchItem& item, std::string_view key) const {
  return Compare(item.Key, key);
}

int32_t TAdvStringMatch::CompareKeyAndValue(const TMatchItem& a, const TMatchItem& b) const {
  const int32_t c = CompareByKey(a, b);
  return c != 0 ? c : CompareByValue(a, b);
}

int32_t TAdvStringMatch::IndexByKey(std::string_view key) const {
  int32_t index;
  return FindWith([&](int32_t i) { return CompareKeyToText(items_[i], key); }, index) ? index : -1;
}

int32_t TAdvStringMatch::IndexOf(std::string_view key, std::string_view value) const {
  const TMatchItem pair{std::string(key), std::string(value)};
  int32_t index;
  return FindWith([&](int32_t i) { return CompareKeyAndValue(items_[i], pair); }, index) ? index
                                                                                         : -1;
}

int32_t TAdvStringMatch::Add(std::string_view key, std::string_view value) {
  int32_t index;
  if (FindPlace([&](int32_t i) { return CompareKeyToText(items_[i], key); }, index)) {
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
  TMatchItem item{std::string(key), std::string(value)};  // the views may point into this list
  InternalInsert(index);
  items_[index] = std::move(item);
}

const std::string& TAdvStringMatch::GetMatch(std::string_view key) const {
  const int32_t index = IndexByKey(key);
  if (index < 0) {
    if (forced_) return default_;
    Error("GetMatch", "Key not found in list (" + std::string(key) + ")");
  }
  return items_[index].Value;
}

void TAdvStringMatch::SetMatch(std::string_view key, std::string_view value) {
  const int32_t index = IndexByKey(key);
  if (index >= 0) {
    items_[index].Value.assign(value);
  } else if (forced_) {
    Add(key, value);
  } else {
    Error("SetMatch", "Key not found in list (" + std::string(key) + ")");
  }
}

void TAdvStringMatch::Assign(const TAdvObject* source) {
  const auto& match = AssignSource<TAdvStringMatch>(source);
  inherited::Assign(source);
  default_ = match.default_;
  forced_ = match.forced_;
}

void TAdvStringMatch::AssignItem(const TAdvItems& source, int32_t index) {
  items_[index] = static_cast<const TAdvStringMatch&>(source).items_[index];
}

void TAdvStringMatch::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.Field("Key").DefineString(items_[index].Key);
  filer.Field("Value").DefineString(items_[index].Value);
}

void TAdvStringMatch::InternalResize(int32_t capacity) {
  items_.Resize(std::min(Count(), capacity), capacity);
}

void TAdvStringMatch::InternalMove(int32_t from, int32_t to, int32_t count) {
  items_.Move(from, to, count);
}

void TAdvStringMatch::InternalEmpty(int32_t index, int32_t count) { items_.Empty(index, count); }

void TAdvStringMatch::InternalExchange(int32_t a, int32_t b) { items_.Exchange(a, b); }

void TAdvStringMatch::InternalDelete(int32_t index) {
  CheckIndex("Delete", index);
  items_.Empty(index, 1);
  inherited::InternalDelete(index);
}

void TAdvStringMatch::SortByCompareItem() {
  QuickSort([this](int32_t i, int32_t p) { return CompareItem(items_[i], items_[p]); });
}
