#pragma once

// The storage half of a collection whose items are plain values of one type
// held inline (pairs, booleans, pointers, ranges): one TAdvItemArray<T> and the
// storage operations of TAdvItems on it. Not a class of its own in the class
// metadata: descendants declare themselves with ADV_CLASS, and their parent
// record is TAdvItems'.
//
// A descendant orders its items with CompareItem (a three-way comparison of
// two items) and checks in its own Assign that the source is of its class
// before the items are copied.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/collections/AdvItemArrays.h"
#include "foundation/collections/AdvItems.h"

template <class T>
class TAdvTypedItems : public TAdvItems {
 public:
  // -1, 0 or 1 as item a sorts before, with or after item b.
  virtual int32_t CompareItem(const T& a, const T& b) const = 0;

  // Sorts by compare(a, b) over the items.
  using TAdvItems::SortedBy;
  template <class Compare>
  void SortedBy(Compare&& compare) {
    QuickSort([&](int32_t i, int32_t p) { return compare(items_[i], items_[p]); });
  }

  // Copies the item; the source is a collection of the descendant's class
  // (checked by its Assign).
  void AssignItem(const TAdvItems& source, int32_t index) override {
    items_[index] = static_cast<const TAdvTypedItems&>(source).items_[index];
  }

 protected:
  TAdvTypedItems() = default;

  void InternalResize(int32_t capacity) override {
    items_.Resize(std::min(Count(), capacity), capacity);
  }
  void InternalMove(int32_t from, int32_t to, int32_t count) override {
    items_.Move(from, to, count);
  }
  void InternalEmpty(int32_t index, int32_t count) override { items_.Empty(index, count); }
  void InternalExchange(int32_t a, int32_t b) override { items_.Exchange(a, b); }
  void InternalDelete(int32_t index) override {
    CheckIndex("Delete", index);
    items_.Empty(index, 1);
    TAdvItems::InternalDelete(index);
  }
  void SortByCompareItem() override {
    QuickSort([this](int32_t i, int32_t p) { return CompareItem(items_[i], items_[p]); });
  }

  // Search with compare(item, value), item first (TAdvItems' rules).
  template <class Compare>
  bool FindItem(int32_t& index, Compare&& compare) const {
    return FindWith([&](int32_t i) { return compare(items_[i]); }, index);
  }
  // Where Add puts a new item (TAdvItems::FindPlace) by compare(item).
  template <class Compare>
  bool FindItemPlace(int32_t& index, Compare&& compare) const {
    return FindPlace([&](int32_t i) { return compare(items_[i]); }, index);
  }

  // Opens a place at `index` (0..Count) and stores `item` there.
  void InsertItem(int32_t index, T item) {
    InternalInsert(index);
    items_[index] = std::move(item);
  }

  TAdvItemArray<T> items_;
};

// -1, 0 or 1 as a is below, equal to or above b.
template <class T>
constexpr int32_t CompareValues(const T& a, const T& b) {
  return (b < a) - (a < b);
}
