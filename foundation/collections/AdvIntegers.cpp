/*
 * Finds, adds, deletes and stores plain integers on top of the typed item store. Find and Add both
 * compare through the virtual CompareItem, item first, so a changed order applies to searching and
 * placing alike.
 */
#include "foundation/collections/AdvIntegers.h"

#include <string>

#include "foundation/persistence/AdvFilers.h"

bool TAdvIntegers::Find(int32_t value, int32_t& index) const {
  return FindItem(index, [&](int32_t item) { return CompareItem(item, value); });
}

int32_t TAdvIntegers::IndexOf(int32_t value) const {
  int32_t index;
  return Find(value, index) ? index : -1;
}

int32_t TAdvIntegers::Add(int32_t value) {
  int32_t index;
  if (FindItemPlace(index, [&](int32_t item) { return CompareItem(item, value); })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add", "Item already exists in list (" + std::to_string(value) + ")");
    }
    return index;
  }
  Insert(index, value);
  return index;
}

void TAdvIntegers::Insert(int32_t index, int32_t value) { InsertItem(index, value); }

// Takes a value, not a place: with 5, 3, 9 in the list, Delete(3) removes the item at place 1.
// Error never returns, so the deletion runs with an index that Find has set.
void TAdvIntegers::Delete(int32_t value) {
  int32_t index;
  if (!Find(value, index)) Error("Delete", "'" + std::to_string(value) + "' not found in list");
  InternalDelete(index);
}

void TAdvIntegers::AddAll(const TAdvIntegers& integers) {
  const int32_t count = integers.Count();  // adding a list to itself adds each value once
  for (int32_t i = 0; i < count; ++i) Add(integers.items_[i]);
}

void TAdvIntegers::Assign(const TAdvObject* source) {
  AssignSource<TAdvIntegers>(source);
  inherited::Assign(source);
}

void TAdvIntegers::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.DefineInteger(items_[index]);
}

bool IntegersEqual(const TAdvIntegers& a, const TAdvIntegers& b) {
  // With the counts equal, each i below is valid in both lists. Order matters: 1, 2 and 2, 1
  // differ, while two empty lists are equal.
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i) {
    if (a.GetInteger(i) != b.GetInteger(i)) return false;
  }
  return true;
}
