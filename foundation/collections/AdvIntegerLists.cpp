/*
 * Keeps an integer key beside each owned object and finds, adds and sorts by that key. Searching,
 * adding and sorting all go through the virtual CompareInteger, so an override changes them
 * together and the order stays one that Find can search.
 */
#include "foundation/collections/AdvIntegerLists.h"

#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvFormats.h"

bool TAdvIntegerList::Find(int32_t value, int32_t& index) const {
  return FindKey(index, [&](int32_t key) { return CompareInteger(key, value); });
}

int32_t TAdvIntegerList::IndexOf(int32_t value) const {
  int32_t index;
  return Find(value, index) ? index : -1;
}

int32_t TAdvIntegerList::Add(int32_t value, TAdvObject* object) {
  // Holds the reference from the first line on, so that leaving by the error or by the early
  // return releases the object. Only the insertion takes it out again, through release.
  TRef<TAdvObject> owned(object);
  int32_t index;
  if (FindKeyPlace(index, [&](int32_t key) { return CompareInteger(key, value); })) {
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
  InsertKeyed(index, value, object);
}

void TAdvIntegerList::Assign(const TAdvObject* source) {
  // The result is dropped: the call is made for its check of the source's class, before the
  // inherited copy begins.
  AssignSource<TAdvIntegerList>(source);
  inherited::Assign(source);
}

void TAdvIntegerList::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  filer.Field("Integer").DefineInteger(keys_[index]);
}

void TAdvIntegerList::SortByCompareItem() {
  SortByKeys([this](int32_t a, int32_t b) { return CompareInteger(a, b); });
}
