/*
 * Supplies the ownership side of the list: the engine in the base class decides places and counts,
 * while this code stores raw object pointers and settles who releases them. An incoming object is
 * held in a TRef until its pointer is stored, so a raise on the way releases it. Add finds a place
 * through CompareItem and passes the object to Insert, which opens the place and fills it.
 */
#include "foundation/collections/AdvLists.h"

#include <functional>

#include "foundation/persistence/AdvFilers.h"

TAdvList::~TAdvList() { ReleaseFrom(0); }

// Count stays as it is; each freed place is nulled so that no later pass meets a dangling pointer.
void TAdvList::ReleaseFrom(int32_t first) {
  for (int32_t i = first; i < Count(); ++i) {
    AdvFree(objects_[i]);
    objects_[i] = nullptr;
  }
}

void TAdvList::SetObject(int32_t index, TAdvObject* object) {
  // Ownership is taken before the index check, so a bad index also releases the object.
  TRef<TAdvObject> owned(object);
  CheckIndex("SetObject", index);
  Validate(object);
  objects_[index] = owned.release();
}

void TAdvList::Validate(const TAdvObject* object) const {
  if (!object) return;
  const TAdvClassInfo& item_class = ItemClass();
  if (object->InheritsFrom(item_class) || object->IsClassByName(item_class)) return;
  Error("Validate", std::string("Can only contain objects descended from ") + item_class.name);
}

int32_t TAdvList::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  // std::less orders unrelated addresses consistently, which the built-in < does not promise.
  std::less<const TAdvObject*> less;
  return less(a, b) ? -1 : (less(b, a) ? 1 : 0);
}

bool TAdvList::Find(const TAdvObject* value, int32_t& index) const {
  return FindWith([&](int32_t i) { return CompareItem(objects_[i], value); }, index);
}

int32_t TAdvList::IndexOf(const TAdvObject* object) const {
  int32_t index;
  // When nothing matches, Find leaves an insertion place in index, which must not pass for a hit.
  return Find(object, index) ? index : -1;
}

int32_t TAdvList::Add(TAdvObject* object) {
  TRef<TAdvObject> owned(object);
  // Checked before the search, so an overriding CompareItem is not handed an object of the wrong
  // class.
  Validate(object);
  int32_t index;
  if (FindPlace([&](int32_t i) { return CompareItem(objects_[i], object); }, index)) {
    if (Duplicates() == TAdvDuplicates::DuplicatesError) {
      Error("Add", "Item already exists in list");
    }
    return index;  // ignored: `owned` releases the object
  }
  Insert(index, owned.release());
  return index;
}

void TAdvList::Insert(int32_t index, TAdvObject* object) {
  TRef<TAdvObject> owned(object);
  Validate(object);
  // Opening the place can raise, so the reference is given up only afterwards.
  InternalInsert(index);
  objects_[index] = owned.release();
}

TRef<TAdvObject> TAdvList::ExtractLast() {
  if (Count() == 0) return nullptr;
  // The extra reference must exist before InternalDelete drops the list's own, or the object could
  // be destroyed here.
  auto last = TRef<TAdvObject>::Linked(objects_[Count() - 1]);
  InternalDelete(Count() - 1);
  return last;
}

void TAdvList::Remove(const TAdvObject* object) {
  int32_t index = IndexOf(object);
  if (!ExistsByIndex(index)) Error("Remove", "Object not found in list.");
  InternalDelete(index);
}

uint32_t TAdvList::SizeInMemory() const {
  uint32_t size = inherited::SizeInMemory() + sizeof(TAdvObject*) * Capacity();
  for (int32_t i = 0; i < Count(); ++i) {
    if (objects_[i]) size += objects_[i]->SizeInMemory();
  }
  return size;
}

void TAdvList::Assign(const TAdvObject* source) {
  // Called for its check alone: a source of the wrong class raises before the base clears this
  // list.
  AssignSource<TAdvList>(source);
  inherited::Assign(source);
}

void TAdvList::AssignItem(const TAdvItems& source, int32_t index) {
  const auto& list = static_cast<const TAdvList&>(source);
  SetObject(index, AdvClone(list.objects_[index]));
}

void TAdvList::DefineItem(TAdvFiler& filer, int32_t index) {
  inherited::DefineItem(filer, index);
  // On reading, the filer makes only objects of ItemClass or a descendant.
  filer.Field("Object").DefineObject(objects_[index], ItemClass());
}

void TAdvList::InternalResize(int32_t capacity) {
  // Frees nothing while capacity is at least Count; with Count 5 and capacity 3, the objects at 3
  // and 4 go before their places do.
  ReleaseFrom(capacity);
  objects_.Resize(std::min(Count(), capacity), capacity);
}

void TAdvList::InternalMove(int32_t from, int32_t to, int32_t count) {
  objects_.Move(from, to, count);
}

void TAdvList::InternalEmpty(int32_t index, int32_t count) { objects_.Empty(index, count); }

void TAdvList::InternalExchange(int32_t a, int32_t b) { objects_.Exchange(a, b); }

void TAdvList::InternalDelete(int32_t index) {
  CheckIndex("Delete", index);
  TAdvObject* object = objects_[index];
  objects_[index] = nullptr;
  inherited::InternalDelete(index);
  // Freed last, so a destructor that runs here finds the place already closed.
  AdvFree(object);
}

void TAdvList::SortByCompareItem() {
  QuickSort([this](int32_t i, int32_t p) { return CompareItem(objects_[i], objects_[p]); });
}
