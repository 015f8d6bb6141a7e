#pragma once

// The owning object list: one object per place, each place holding one
// reference (the list is an owner of every item). Items come in by hand-over
// (Add, Insert take over the caller's reference) and are released when their
// place is deleted, cut off by SetCapacity/SetCount, cleared, or when the list
// is destroyed. Places may hold no object.
//
// Descendants type their items by overriding ItemClass (every store is checked
// by Validate), order them by overriding CompareItem, and persist them by
// overriding DefineItem.

#include <cstdint>

#include "foundation/collections/AdvItemArrays.h"
#include "foundation/collections/AdvItems.h"

class TAdvList : public TAdvItems {
  ADV_CLASS(TAdvList, TAdvItems)

  TAdvList() = default;

  // The object at `index`, borrowed (no new reference).
  TAdvObject* GetObject(int32_t index) const {
    CheckIndex("GetObject", index);
    return objects_[index];
  }
  // Stores `object` at `index`, taking over the caller's reference. The
  // object it replaces is NOT released: the caller owns that reference now.
  void SetObject(int32_t index, TAdvObject* object);

  // Raises "Can only contain objects descended from <ItemClass>" unless the
  // object is none, or of ItemClass or a descendant by name.
  virtual void Validate(const TAdvObject* object) const;
  // The class every item must descend from; TAdvObject in the base.
  virtual const TAdvClassInfo& ItemClass() const { return TAdvObject::ClassInfo(); }

  // The place of an item equal to `object` by CompareItem, or -1.
  virtual int32_t IndexOf(const TAdvObject* object) const;
  virtual bool Exists(const TAdvObject* object) const { return IndexOf(object) >= 0; }

  // Adds `object`, taking over the caller's reference in every case: when the
  // duplicates rule ignores it or anything raises, the object is released.
  // Answers its place (or, ignored, the place of the equal item). Raises
  // "Item already exists in list" under DuplicatesError.
  virtual int32_t Add(TAdvObject* object);
  // Puts `object` at `index` (0..Count), taking over the caller's reference
  // (released when this raises).
  virtual void Insert(int32_t index, TAdvObject* object);
  // The last object with a new reference for the caller, after deleting its
  // place; none for an empty list.
  virtual TRef<TAdvObject> ExtractLast();
  // Deletes the place of the item equal to `object` (IndexOf) and releases it.
  // Raises "Object not found in list." when there is none, releasing nothing.
  virtual void Remove(const TAdvObject* object);

  // Default order: by address. Descendants compare their own keys.
  virtual int32_t CompareItem(const TAdvObject* a, const TAdvObject* b) const;

  // Search with CompareItem, or with compare(item, value), item first.
  bool Find(const TAdvObject* value, int32_t& index) const;
  template <class Value, class Compare>
  bool Find(const Value& value, int32_t& index, Compare&& compare) const {
    return FindWith([&](int32_t i) { return compare(objects_[i], value); }, index);
  }

  using TAdvItems::SortedBy;
  // Sorts by compare(a, b) over the objects.
  template <class Compare>
  void SortedBy(Compare&& compare) {
    QuickSort([&](int32_t i, int32_t p) { return compare(objects_[i], objects_[p]); });
  }

  int32_t Limit() const override { return 536870910; }

  // The instance, the places of the capacity, and every item.
  uint32_t SizeInMemory() const override;

  void DefineItem(TAdvFiler& filer, int32_t index) override;
  void AssignItem(const TAdvItems& source, int32_t index) override;
  void Assign(const TAdvObject* source) override;

 protected:
  ~TAdvList() override;

  void InternalResize(int32_t capacity) override;
  void InternalMove(int32_t from, int32_t to, int32_t count) override;
  void InternalEmpty(int32_t index, int32_t count) override;
  void InternalExchange(int32_t a, int32_t b) override;
  void InternalDelete(int32_t index) override;
  void SortByCompareItem() override;

  // Direct access for descendants that have checked the index.
  TAdvObject* ObjectAt(int32_t index) const { return objects_[index]; }

 private:
  void ReleaseFrom(int32_t first);

  TAdvItemArray<TAdvObject*> objects_;
};

// A plain list of any objects (the class stored for untyped lists).
class TAdvObjects : public TAdvList {
  ADV_CLASS(TAdvObjects, TAdvList)
};
