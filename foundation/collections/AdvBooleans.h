#pragma once

// A list of booleans, one byte each, ordered false before true. A stored item
// is the boolean alone.

#include <cstdint>

#include "foundation/collections/AdvTypedItems.h"

class TAdvBooleans : public TAdvTypedItems<bool> {
  ADV_CLASS(TAdvBooleans, TAdvTypedItems<bool>)

  TAdvBooleans() = default;

  bool GetBoolean(int32_t index) const {
    CheckIndex("GetBoolean", index);
    return items_[index];
  }
  void SetBoolean(int32_t index, bool value) {
    CheckIndex("SetBoolean", index);
    items_[index] = value;
  }

  // The place of the value, or -1.
  virtual int32_t IndexOf(bool value) const;
  virtual bool Exists(bool value) const { return IndexOf(value) >= 0; }
  // Adds under the duplicates rule ("Item already exists in list (<0|1>)"
  // under DuplicatesError) and answers the place.
  virtual int32_t Add(bool value);
  virtual void Insert(int32_t index, bool value);
  // Deletes the value; raises "'<0|1>' not found in list" (method "Delete").
  virtual void Remove(bool value);
  // Add of every value of `other`, in its order.
  virtual void AddAll(const TAdvBooleans& other);

  int32_t CompareItem(const bool& a, const bool& b) const override { return CompareValues(a, b); }

  int32_t Limit() const override { return 2147483646; }

  void DefineItem(TAdvFiler& filer, int32_t index) override;
  void Assign(const TAdvObject* source) override;
};
