#pragma once

// A list of signed 32-bit integers, ordered by value (times Direction).

#include <cstdint>

#include "foundation/collections/AdvItemArrays.h"
#include "foundation/collections/AdvItems.h"

class TAdvIntegers : public TAdvItems {
  ADV_CLASS(TAdvIntegers, TAdvItems)

  TAdvIntegers() = default;

  int32_t GetInteger(int32_t index) const {
    CheckIndex("GetInteger", index);
    return values_[index];
  }
  void SetInteger(int32_t index, int32_t value) {
    CheckIndex("SetInteger", index);
    values_[index] = value;
  }
  // The raw item: the value itself.
  int32_t GetItem(int32_t index) const {
    CheckIndex("GetItem", index);
    return values_[index];
  }
  void SetItem(int32_t index, int32_t value) {
    CheckIndex("SetItem", index);
    values_[index] = value;
  }

  bool Find(int32_t value, int32_t& index) const;
  // Search with compare(item, value), item first.
  template <class Value, class Compare>
  bool Find(const Value& value, int32_t& index, Compare&& compare) const {
    return FindWith([&](int32_t i) { return compare(values_[i], value); }, index);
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
  virtual int32_t CompareItem(int32_t a, int32_t b) const { return (a > b) - (a < b); }

  using TAdvItems::SortedBy;
  template <class Compare>
  void SortedBy(Compare&& compare) {
    QuickSort([&](int32_t i, int32_t p) { return compare(values_[i], values_[p]); });
  }

  int32_t Limit() const override { return 536870910; }

  // The value alone, without a key.
  void DefineItem(TAdvFiler& filer, int32_t index) override;
  void AssignItem(const TAdvItems& source, int32_t index) override;
  void Assign(const TAdvObject* source) override;

 protected:
  void InternalResize(int32_t capacity) override;
  void InternalMove(int32_t from, int32_t to, int32_t count) override;
  void InternalEmpty(int32_t index, int32_t count) override;
  void InternalExchange(int32_t a, int32_t b) override;
  void InternalDelete(int32_t index) override;
  void SortByCompareItem() override;

 private:
  TAdvItemArray<int32_t> values_;
};

// True when both lists hold the same number of values and equal values at
// every place.
bool IntegersEqual(const TAdvIntegers& a, const TAdvIntegers& b);
