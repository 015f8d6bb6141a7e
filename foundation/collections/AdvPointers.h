#pragma once

// TAdvPointers, a list of raw pointers that it does not own, ordered by
// address; and TAdvClasses, a list of class references ordered and searched
// by class name ignoring ASCII case. A stored item holds no value (pointers
// mean nothing in a file): saving writes empty item groups, loading gives
// null places.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "foundation/collections/AdvTypedItems.h"

class TAdvPointers : public TAdvTypedItems<const void*> {
  ADV_CLASS(TAdvPointers, TAdvTypedItems<const void*>)

  TAdvPointers() = default;

  const void* GetPointer(int32_t index) const {
    CheckIndex("GetPointer", index);
    return items_[index];
  }
  void SetPointer(int32_t index, const void* pointer) {
    CheckIndex("SetPointer", index);
    items_[index] = pointer;
  }

  // The place of an item equal to `pointer` by CompareItem, or -1.
  virtual int32_t IndexOf(const void* pointer) const;
  // Adds under the duplicates rule ("Item already exists in list" under
  // DuplicatesError) and answers the place.
  virtual int32_t Add(const void* pointer);
  virtual void Insert(int32_t index, const void* pointer);
  // Deletes the item equal to `pointer`; raises "Pointer not found in list".
  virtual void Remove(const void* pointer);

  // By address, as signed numbers.
  int32_t CompareItem(const void* const& a, const void* const& b) const override;

  int32_t Limit() const override { return 536870910; }
  // The instance and one pointer per place of the capacity.
  uint32_t SizeInMemory() const override;

  void Assign(const TAdvObject* source) override;
};

class TAdvClasses : public TAdvPointers {
  ADV_CLASS(TAdvClasses, TAdvPointers)

  TAdvClasses() = default;

  TAdvClass GetClass(int32_t index) const {
    CheckIndex("GetClass", index);
    return static_cast<TAdvClass>(items_[index]);
  }

  // Add of each class in turn.
  void AddAll(std::initializer_list<TAdvClass> classes);
  // The place of the first class whose comparison with `name` is 0 (binary
  // search when sorted), or -1.
  virtual int32_t IndexByName(std::string_view name) const;

  // A class against a name: by class name ignoring case. Descendants compare
  // other names of their classes (a display name).
  virtual int32_t CompareClassToName(TAdvClass item, std::string_view name) const;
  // Two classes by name ignoring case.
  int32_t CompareItem(const void* const& a, const void* const& b) const override;

  void Assign(const TAdvObject* source) override;
};
