/*
 * Implements three key/value lists that share one scheme and differ in how keys are compared and
 * stored. Add searches by key, then answers the present pair's place, raises, or passes the place
 * found to Insert. Each list's CompareItem and its key searches must agree on the order, because
 * binary search relies on the order that sorting left behind. Items go through the filer as Key,
 * then Value, and that sequence is part of the stored form.
 */
#include "foundation/collections/AdvMatches.h"

#include <limits>
#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvStrings.h"

namespace {

// The signed type fixes the key order: a pointer with its top bit set becomes negative and sorts
// before null.
intptr_t AsNumber(const void* pointer) { return reinterpret_cast<intptr_t>(pointer); }

const void* AsPointer(intptr_t number) { return reinterpret_cast<const void*>(number); }

// Moves a pointer-sized key through the filer as a stored 32-bit integer.
void DefinePointer(TAdvFiler& filer, const TAdvObject& owner, const void*& pointer) {
  const intptr_t number = AsNumber(pointer);
  // 2147483647 still fits and 2147483648 raises. The check comes before the field is touched, so
  // an oversized key is refused rather than cut to its low 32 bits. A null key gives 0 and passes.
  if (number < std::numeric_limits<int32_t>::min() ||
      number > std::numeric_limits<int32_t>::max()) {
    owner.Error("DefineItem",
                "Key " + std::to_string(number) + " does not fit the stored 32-bit form");
  }
  auto stored = static_cast<int32_t>(number);
  filer.Field("Key").DefineInteger(stored);
  // Writing back serves loading, where the filer has filled `stored`; on saving, the range check
  // ensures that the same pointer returns. Widening keeps the sign, so a stored -1 becomes a
  // pointer with all bits set.
  pointer = AsPointer(stored);
}

}  // namespace

// ---- TAdvPointerMatch

int32_t TAdvPointerMatch::CompareItem(const TPointerMatchItem& a,
                                      const TPointerMatchItem& b) const {
  // Must order exactly as the comparisons in IndexByKey and Add do, or a sorted list would be
  // searched by a different order than it was sorted by.
  return CompareValues(AsNumber(a.Key), AsNumber(b.Key));
}

int32_t TAdvPointerMatch::IndexByKey(const void* key) const {
  const intptr_t sought = AsNumber(key);
  int32_t index;
  return FindItem(index,
                  [&](const TPointerMatchItem& item) {
                    // The item comes first and the sought key second; swapping them would flip the
                    // sign and send a binary search into the wrong half.
                    return CompareValues(AsNumber(item.Key), sought);
                  })
             ? index
             : -1;
}

int32_t TAdvPointerMatch::Add(const void* key, int32_t value) {
  const intptr_t sought = AsNumber(key);
  int32_t index;
  if (FindItemPlace(index, [&](const TPointerMatchItem& item) {
        return CompareValues(AsNumber(item.Key), sought);
      })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      // The message pairs the key with the value being added, not with the value already stored.
      Error("Add", "Key already exists in list (" + std::to_string(sought) + "=" +
                       std::to_string(value) + ")");
    }
    return index;
  }
  Insert(index, key, value);
  return index;
}

void TAdvPointerMatch::Insert(int32_t index, const void* key, int32_t value) {
  InsertItem(index, TPointerMatchItem{key, value});
}

void TAdvPointerMatch::AddAll(const TAdvPointerMatch& other) {
  const int32_t count = other.Count();  // adding a list to itself adds each pair once
  // Each pair goes through Add and so obeys this list's duplicates rule. Under DuplicatesError a
  // clash raises midway, and the pairs added before it stay.
  for (int32_t i = 0; i < count; ++i) Add(other.items_[i].Key, other.items_[i].Value);
}

void TAdvPointerMatch::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  DefinePointer(filer, *this, items_[index].Key);
  filer.Field("Value").DefineInteger(items_[index].Value);
}

void TAdvPointerMatch::Assign(const TAdvObject* source) {
  // The class check has to precede the base Assign, which clears this list before copying.
  AssignSource<TAdvPointerMatch>(source);
  inherited::Assign(source);
}

// ---- TAdvIntegerMatch

int32_t TAdvIntegerMatch::IndexByKey(int32_t key) const {
  int32_t index;
  return FindItem(index,
                  [key](const TIntegerMatchItem& item) { return CompareValues(item.Key, key); })
             ? index
             : -1;
}

int32_t TAdvIntegerMatch::Add(int32_t key, int32_t value) {
  int32_t index;
  if (FindItemPlace(
          index, [key](const TIntegerMatchItem& item) { return CompareValues(item.Key, key); })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add", "Key already exists in list (" + std::to_string(key) + "=" +
                       std::to_string(value) + ")");
    }
    // The present pair is left untouched: with 5=1 in the list, Add(5, 9) under DuplicatesIgnore
    // answers the place of 5 and its value stays 1.
    return index;
  }
  Insert(index, key, value);
  return index;
}

void TAdvIntegerMatch::Insert(int32_t index, int32_t key, int32_t value) {
  InsertItem(index, TIntegerMatchItem{key, value});
}

void TAdvIntegerMatch::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.Field("Key").DefineInteger(items_[index].Key);
  filer.Field("Value").DefineInteger(items_[index].Value);
}

void TAdvIntegerMatch::Assign(const TAdvObject* source) {
  AssignSource<TAdvIntegerMatch>(source);
  inherited::Assign(source);
}

// ---- TAdvStringIntegerMatch

int32_t TAdvStringIntegerMatch::CompareItem(const TStringIntegerMatchItem& a,
                                            const TStringIntegerMatchItem& b) const {
  // Comparing the result with 0 reduces it to its sign, whatever magnitude the text comparison
  // returns.
  return CompareValues(StringCompareInsensitive(a.Key, b.Key), 0);
}

int32_t TAdvStringIntegerMatch::IndexByKey(std::string_view key) const {
  int32_t index;
  return FindItem(index,
                  [key](const TStringIntegerMatchItem& item) {
                    // The raw result is enough here, since a search looks only at whether it is
                    // negative, zero or positive.
                    return StringCompareInsensitive(item.Key, key);
                  })
             ? index
             : -1;
}

int32_t TAdvStringIntegerMatch::Add(std::string_view key, int32_t value) {
  int32_t index;
  if (FindItemPlace(index, [key](const TStringIntegerMatchItem& item) {
        return StringCompareInsensitive(item.Key, key);
      })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add",
            "Key already exists in list (" + std::string(key) + "=" + std::to_string(value) + ")");
    }
    // With "Name" present, an ignored "NAME" changes neither the stored spelling nor the value.
    return index;
  }
  Insert(index, key, value);
  return index;
}

void TAdvStringIntegerMatch::Insert(int32_t index, std::string_view key, int32_t value) {
  // The key may view a key of this list: copy it before the places move.
  InsertItem(index, TStringIntegerMatchItem{std::string(key), value});
}

int32_t TAdvStringIntegerMatch::GetMatch(std::string_view key) const {
  const int32_t index = IndexByKey(key);
  if (index < 0) {
    // Answers the default without adding the key, so reading never changes the list.
    if (forced_) return default_;
    // The index is -1 here, which the unsigned comparison in CheckIndex sees as 4294967295, so it
    // raises for every Count and the line below is reached only with a valid place.
    CheckIndex("GetMatch", index);
  }
  return items_[index].Value;
}

void TAdvStringIntegerMatch::SetMatch(std::string_view key, int32_t value) {
  const int32_t index = IndexByKey(key);
  if (index >= 0) {
    // Where duplicates are accepted, only the one pair that IndexByKey answers changes; others
    // with an equal key keep their values.
    items_[index].Value = value;
  } else if (forced_) {
    // Add searches again to find the insertion place, which keeps a sorted list in order.
    Add(key, value);
  } else {
    CheckIndex("SetMatch", index);
  }
}

void TAdvStringIntegerMatch::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.Field("Key").DefineString(items_[index].Key);
  filer.Field("Value").DefineInteger(items_[index].Value);
}

void TAdvStringIntegerMatch::Assign(const TAdvObject* source) {
  const auto& other = AssignSource<TAdvStringIntegerMatch>(source);
  inherited::Assign(source);
  // Copied after the pairs, so a raise while copying them leaves the old default and flag in
  // force.
  default_ = other.default_;
  forced_ = other.forced_;
}
