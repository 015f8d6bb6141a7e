#include "foundation/collections/AdvIntegerLists.h"

#include <algorithm>
#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvFormats.h"

bool TAdvIntegerList::Find(int32_t value, int32_t& index) const {
  return FindWith([&](int32_t i) { return CompareInteger(integers_[i], value); }, index);
}

int32_t TAdvIntegerList::IndexOf(int32_t value) const {
  int32_t index;
  return Find(value, index) ? index : -1;
}

int32_t TAdvIntegerList::IndexOf(const TAdvObject* object) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (ObjectAt(i) == object) return i;
  }
  return -1;
}

int32_t TAdvIntegerList::Add(int32_t value, TAdvObject* object) {
  TRef<TAdvObject> owned(object);
  int32_t index;
  if (FindPlace([&](int32_t i) { return CompareInteger(integers_[i], value); }, index)) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add", Format("Item already exists in list (%d-%x)",
                          {value, reinterpret_cast<uintptr_t>(object)}));
    }
    return index;  // ignored: `owned` releases the object
  }
  Insert(index, value, owned.release());
  return index;
}

void TAdvIntegerList::Insert(int32_t index, int32_t value, TAdvObject* object) {
  TAdvList::Insert(index, object);
  integers_[index] = value;
}

void TAdvIntegerList::Assign(const TAdvObject* source) {
  AssignSource<TAdvIntegerList>(source);
  inherited::Assign(source);
}

void TAdvIntegerList::AssignItem(const TAdvItems& source, int32_t index) {
  inherited::AssignItem(source, index);
  integers_[index] = static_cast<const TAdvIntegerList&>(source).integers_[index];
}

void TAdvIntegerList::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.Field("Integer").DefineInteger(integers_[index]);
}

void TAdvIntegerList::InternalResize(int32_t capacity) {
  const int32_t keep = std::min(Count(), capacity);
  inherited::InternalResize(capacity);
  integers_.Resize(keep, capacity);
}

void TAdvIntegerList::InternalMove(int32_t from, int32_t to, int32_t count) {
  inherited::InternalMove(from, to, count);
  integers_.Move(from, to, count);
}

void TAdvIntegerList::InternalEmpty(int32_t index, int32_t count) {
  inherited::InternalEmpty(index, count);
  integers_.Empty(index, count);
}

void TAdvIntegerList::InternalExchange(int32_t a, int32_t b) {
  inherited::InternalExchange(a, b);
  integers_.Exchange(a, b);
}

void TAdvIntegerList::InternalDelete(int32_t index) {
  CheckIndex("Delete", index);
  integers_.Empty(index, 1);
  inherited::InternalDelete(index);
}

void TAdvIntegerList::SortByCompareItem() {
  QuickSort([this](int32_t i, int32_t p) { return CompareInteger(integers_[i], integers_[p]); });
}
