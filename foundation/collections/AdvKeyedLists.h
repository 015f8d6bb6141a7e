#pragma once

// The storage half of an owning object list that keeps a key beside each
// object (an integer, a text): one TAdvItemArray<Key> held place for place
// with the objects, so that every storage operation moves an object and its
// key together. Not a class of its own in the class metadata: descendants
// declare themselves with ADV_CLASS, and their parent record is TAdvList's.
//
// A descendant orders and searches its items by key (SortByKeys, FindKey,
// FindKeyPlace), stores the key in its own DefineItem, and checks in its own
// Assign that the source is of its class before the items are copied.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/collections/AdvItemArrays.h"
#include "foundation/collections/AdvLists.h"

template <class Key>
class TAdvKeyedList : public TAdvList {
 public:
  // The place of this very object (the keys order the list, so a scan).
  int32_t IndexOf(const TAdvObject* object) const override {
    for (int32_t i = 0; i < Count(); ++i) {
      if (ObjectAt(i) == object) return i;
    }
    return -1;
  }

  // Copies the object (a clone) and the key of item `index` of `source`.
  void AssignItem(const TAdvItems& source, int32_t index) override {
    TAdvList::AssignItem(source, index);
    keys_[index] = static_cast<const TAdvKeyedList&>(source).keys_[index];
  }

 protected:
  TAdvKeyedList() = default;

  void InternalResize(int32_t capacity) override {
    const int32_t keep = std::min(Count(), capacity);
    TAdvList::InternalResize(capacity);
    keys_.Resize(keep, capacity);
  }
  void InternalMove(int32_t from, int32_t to, int32_t count) override {
    TAdvList::InternalMove(from, to, count);
    keys_.Move(from, to, count);
  }
  void InternalEmpty(int32_t index, int32_t count) override {
    TAdvList::InternalEmpty(index, count);
    keys_.Empty(index, count);
  }
  void InternalExchange(int32_t a, int32_t b) override {
    TAdvList::InternalExchange(a, b);
    keys_.Exchange(a, b);
  }
  void InternalDelete(int32_t index) override {
    CheckIndex("Delete", index);
    keys_.Empty(index, 1);
    TAdvList::InternalDelete(index);
  }

  // Search with compare(key) (TAdvItems' rules).
  template <class Compare>
  bool FindKey(int32_t& index, Compare&& compare) const {
    return FindWith([&](int32_t i) { return compare(keys_[i]); }, index);
  }
  // Where Add puts a new item (TAdvItems::FindPlace) by compare(key).
  template <class Compare>
  bool FindKeyPlace(int32_t& index, Compare&& compare) const {
    return FindPlace([&](int32_t i) { return compare(keys_[i]); }, index);
  }
  // Sorts by compare(a, b) over the keys.
  template <class Compare>
  void SortByKeys(Compare&& compare) {
    QuickSort([&](int32_t i, int32_t p) { return compare(keys_[i], keys_[p]); });
  }

  // Puts `object` (taking over the caller's reference, released when this
  // raises) and `key` at `index` (0..Count). The key is taken by value, so it
  // may be a copy of one of this list's keys.
  void InsertKeyed(int32_t index, Key key, TAdvObject* object) {
    Insert(index, object);
    keys_[index] = std::move(key);
  }

  TAdvItemArray<Key> keys_;
};
