#include "foundation/collections/AdvIntegers.h"

#include <algorithm>
#include <string>

#include "foundation/persistence/AdvFilers.h"

bool TAdvIntegers::Find(int32_t value, int32_t& index) const {
  return FindWith([&](int32_t i) { return CompareItem(values_[i], value); }, index);
}

int32_t TAdvIntegers::IndexOf(int32_t value) const {
  int32_t index;
  return Find(value, index) ? index : -1;
}

int32_t TAdvIntegers::Add(int32_t value) {
  int32_t index;
  if (FindPlace([&](int32_t i) { return CompareItem(values_[i], value); }, index)) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add", "Item already exists in list (" + std::to_string(value) + ")");
    }
    return index;
  }
  Insert(index, value);
  return index;
}

void TAdvIntegers::Insert(int32_t index, int32_t value) {
  InternalInsert(index);
  values_[index] = value;
}

void TAdvIntegers::Delete(int32_t value) {
  int32_t index;
  if (!Find(value, index)) Error("Delete", "'" + std::to_string(value) + "' not found in list");
  InternalDelete(index);
}

void TAdvIntegers::AddAll(const TAdvIntegers& integers) {
  const int32_t count = integers.Count();  // adding a list to itself adds each value once
  for (int32_t i = 0; i < count; ++i) Add(integers.values_[i]);
}

void TAdvIntegers::Assign(const TAdvObject* source) {
  AssignSource<TAdvIntegers>(source);
  inherited::Assign(source);
}

void TAdvIntegers::AssignItem(const TAdvItems& source, int32_t index) {
  values_[index] = static_cast<const TAdvIntegers&>(source).values_[index];
}

void TAdvIntegers::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.DefineInteger(values_[index]);
}

void TAdvIntegers::InternalResize(int32_t capacity) {
  values_.Resize(std::min(Count(), capacity), capacity);
}

void TAdvIntegers::InternalMove(int32_t from, int32_t to, int32_t count) {
  values_.Move(from, to, count);
}

void TAdvIntegers::InternalEmpty(int32_t index, int32_t count) { values_.Empty(index, count); }

void TAdvIntegers::InternalExchange(int32_t a, int32_t b) { values_.Exchange(a, b); }

void TAdvIntegers::InternalDelete(int32_t index) {
  CheckIndex("Delete", index);
  values_[index] = 0;
  inherited::InternalDelete(index);
}

void TAdvIntegers::SortByCompareItem() {
  QuickSort([this](int32_t i, int32_t p) { return CompareItem(values_[i], values_[p]); });
}

bool IntegersEqual(const TAdvIntegers& a, const TAdvIntegers& b) {
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i) {
    if (a.GetInteger(i) != b.GetInteger(i)) return false;
  }
  return true;
}
