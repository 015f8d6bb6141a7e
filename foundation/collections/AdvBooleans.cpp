/*
 * Adds, finds, removes and stores boolean values on top of the typed item store. Each search
 * compares through CompareValues, which puts false before true, and yields the place that the
 * insertion or deletion then uses.
 */
#include "foundation/collections/AdvBooleans.h"

#include <string>

#include "foundation/persistence/AdvFilers.h"

namespace {

std::string Digit(bool value) { return value ? "1" : "0"; }

}  // namespace

int32_t TAdvBooleans::IndexOf(bool value) const {
  int32_t index;
  return FindItem(index, [value](bool item) { return CompareValues(item, value); }) ? index : -1;
}

int32_t TAdvBooleans::Add(bool value) {
  int32_t index;
  // A true answer means the value is not to be inserted: index is then the place of the present
  // item, which is answered unless duplicates are an error. Otherwise index is where the value
  // goes.
  if (FindItemPlace(index, [value](bool item) { return CompareValues(item, value); })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add", "Item already exists in list (" + Digit(value) + ")");
    }
    return index;
  }
  Insert(index, value);
  return index;
}

void TAdvBooleans::Insert(int32_t index, bool value) { InsertItem(index, value); }

void TAdvBooleans::Remove(bool value) {
  int32_t index;
  if (!FindItem(index, [value](bool item) { return CompareValues(item, value); })) {
    Error("Delete", "'" + Digit(value) + "' not found in list");
  }
  // Reached just when the value was found, as Error never returns, so index is set here.
  InternalDelete(index);
}

void TAdvBooleans::AddAll(const TAdvBooleans& other) {
  const int32_t count = other.Count();  // adding a list to itself adds each value once
  for (int32_t i = 0; i < count; ++i) Add(other.items_[i]);
}

void TAdvBooleans::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.DefineBoolean(items_[index]);
}

void TAdvBooleans::Assign(const TAdvObject* source) {
  AssignSource<TAdvBooleans>(source);
  inherited::Assign(source);
}
