/*
 * Keeps key and value objects in pairs and finds a pair by the address of its key. Add searches
 * for the place and hands the pair to Insert, while Append feeds another list's pairs through Add,
 * so the duplicates rule applies to them too. Ownership travels with the raw pointers: whoever
 * receives them wraps them in references at once.
 */
#include "foundation/collections/AdvObjectMatches.h"

#include <cstdint>
#include <string>
#include <utility>

namespace {

uintptr_t IdentityOfMatchedObject(const TAdvObject* object) {
  return reinterpret_cast<uintptr_t>(object);
}

std::string ObjectMatchClassName(const TAdvObject* object) {
  return object ? object->ClassName() : "nil";
}

}  // namespace

int32_t TAdvObjectMatch::CompareItem(const TObjectMatchItem& a,
                                     const TObjectMatchItem& b) const {
  return CompareValues(IdentityOfMatchedObject(a.Key.get()), IdentityOfMatchedObject(b.Key.get()));
}

int32_t TAdvObjectMatch::IndexByKey(const TAdvObject* key) const {
  const uintptr_t sought = IdentityOfMatchedObject(key);
  int32_t index;
  return FindItem(index,
                  [sought](const TObjectMatchItem& item) {
                    return CompareValues(IdentityOfMatchedObject(item.Key.get()), sought);
                  })
             ? index
             : -1;
}

int32_t TAdvObjectMatch::Add(TAdvObject* key, TAdvObject* value) {
  // Both references are wrapped before the search, so an Error or the early return below releases
  // them.
  TRef<TAdvObject> owned_key(key);
  TRef<TAdvObject> owned_value(value);
  const uintptr_t sought = IdentityOfMatchedObject(key);
  int32_t index;
  if (FindItemPlace(index, [sought](const TObjectMatchItem& item) {
        return CompareValues(IdentityOfMatchedObject(item.Key.get()), sought);
      })) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add", "Key already exists in list (" + ObjectMatchClassName(key) + "=" +
                       ObjectMatchClassName(value) + ")");
    }
    return index;
  }
  Insert(index, owned_key.release(), owned_value.release());
  return index;
}

void TAdvObjectMatch::Insert(int32_t index, TAdvObject* key, TAdvObject* value) {
  // The item owns both objects before InsertItem runs, so they are released if that raises.
  TObjectMatchItem item{TRef<TAdvObject>(key), TRef<TAdvObject>(value)};
  InsertItem(index, std::move(item));
}

void TAdvObjectMatch::Append(const TAdvObjectMatch& other) {
  const int32_t count = other.Count();  // appending a list to itself adds each pair once
  for (int32_t i = 0; i < count; ++i) {
    // Add consumes a reference to each object, so AdvLink takes an extra one and `other` keeps its
    // own.
    Add(AdvLink(other.items_[i].Key.get()), AdvLink(other.items_[i].Value.get()));
  }
}

void TAdvObjectMatch::Assign(const TAdvObject* source) {
  AssignSource<TAdvObjectMatch>(source);
  inherited::Assign(source);
}
