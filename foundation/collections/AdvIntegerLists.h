#pragma once

// An owning object list with a signed 32-bit integer beside each object. The
// integers order, search and compare the items; every storage operation moves
// an object and its integer together. A stored item is the object ("Object")
// followed by its integer ("Integer").

#include <cstdint>

#include "foundation/collections/AdvKeyedLists.h"

class TAdvIntegerList : public TAdvKeyedList<int32_t> {
  ADV_CLASS(TAdvIntegerList, TAdvKeyedList<int32_t>)

  TAdvIntegerList() = default;

  int32_t GetInteger(int32_t index) const {
    CheckIndex("GetInteger", index);
    return keys_[index];
  }
  void SetInteger(int32_t index, int32_t value) {
    CheckIndex("SetInteger", index);
    keys_[index] = value;
  }

  bool Find(int32_t value, int32_t& index) const;
  using TAdvList::Find;
  // The place of the integer, or -1.
  int32_t IndexOf(int32_t value) const;
  // The place of this very object (a scan).
  using TAdvKeyedList::IndexOf;

  // Adds `object` with `value`, taking over the caller's reference in every
  // case. Duplicates by integer: under DuplicatesIgnore the object is
  // released and the present item's place answered; under DuplicatesError
  // "Item already exists in list (<value>-<object address in hex>)" is
  // raised (the object is released too).
  int32_t Add(int32_t value, TAdvObject* object);
  // Add with the integer 0.
  int32_t Add(TAdvObject* object) override { return Add(0, object); }
  // Puts `object` and `value` at `index` (0..Count), taking over the reference.
  void Insert(int32_t index, int32_t value, TAdvObject* object);
  using TAdvList::Insert;

  // By integer.
  virtual int32_t CompareInteger(int32_t a, int32_t b) const { return (a > b) - (a < b); }

  void DefineItem(TAdvFiler& filer, int32_t index) override;
  void Assign(const TAdvObject* source) override;

 protected:
  void SortByCompareItem() override;
};
