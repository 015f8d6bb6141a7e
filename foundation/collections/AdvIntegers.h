#pragma once

// A list of signed 32-bit integers, ordered by value (times Direction).

#include <cstdint>

#include "foundation/collections/AdvTypedItems.h"

class TAdvIntegers : public TAdvTypedItems<int32_t> {
  ADV_CLASS(TAdvIntegers, TAdvTypedItems<int32_t>)

  TAdvIntegers() = default;

  int32_t GetInteger(int32_t index) const {
    CheckIndex("GetInteger", index);
    return items_[index];
  }
  void SetInteger(int32_t index, int32_t value) {
    CheckIndex("SetInteger", index);
    items_[index] = value;
  }
  // The raw item: the value itself.
  int32_t GetItem(int32_t index) const {
    CheckIndex("GetItem", index);
    return items_[index];
  }
  void SetItem(int32_t index, int32_t value) {
    CheckIndex("SetItem", index);
    items_[index] = value;
  }

  bool Find(int32_t value, int32_t& index) const;
  // Search with compare(item, value), item first.
  template <class Value, class Compare>
  bool Find(const Value& value, int32_t& index, Compare&& compare) const {
    return FindItem(index, [&](int32_t item) { return compare(item, value); });
  }
  // The place of the value, or -1.
  virtual int32_t IndexOf(int32_t value) const;
  virtual bool Exists(int32_t value) const { return IndexOf(value) >= 0; }
  // Adds under the duplicates rule ("Item already exists in list (<value>)"
  // under DuplicatesError) and answers the place.
  virtual int32_t Add(int32_t value);
  virtual void Insert(int32_t index, int32_t value);
  // Deletes the value; raises "'<value>' not found in list".
  virtual void Delete(int32_t value);
  // Add of every value of `integers`, in its order.
  virtual void AddAll(const TAdvIntegers& integers);

  // -1, 0 or 1 as a is below, equal to or above b.
  int32_t CompareItem(const int32_t& a, const int32_t& b) const override {
    return CompareValues(a, b);
  }

  int32_t Limit() const override { return 536870910; }

  // The value alone, without a key.
  void DefineItem(TAdvFiler& filer, int32_t index) override;
  void Assign(const TAdvObject* source) override;
};

// True when both lists hold the same number of values and equal values at
// every place.
bool IntegersEqual(const TAdvIntegers& a, const TAdvIntegers& b);
