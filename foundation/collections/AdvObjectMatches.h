#pragma once

// Pairs of objects, a key and a value, compared by identity. The list owns
// one reference to each object of each pair, released when the pair's place
// is deleted or cut off, the list cleared or destroyed. Ordered (when Sorted)
// by the keys' addresses, which is an order of identities only.

#include <cstdint>

#include "foundation/collections/AdvTypedItems.h"
#include "foundation/objects/AdvObjects.h"

struct TObjectMatchItem {
  TRef<TAdvObject> Key;
  TRef<TAdvObject> Value;
};

class TAdvObjectMatch : public TAdvTypedItems<TObjectMatchItem> {
  ADV_CLASS(TAdvObjectMatch, TAdvTypedItems<TObjectMatchItem>)

  TAdvObjectMatch() = default;

  // Borrowed: the list keeps its references.
  TAdvObject* GetKey(int32_t index) const {
    CheckIndex("GetKey", index);
    return items_[index].Key.get();
  }
  TAdvObject* GetValue(int32_t index) const {
    CheckIndex("GetValue", index);
    return items_[index].Value.get();
  }

  // The place of the pair whose key is this very object, or -1.
  virtual int32_t IndexByKey(const TAdvObject* key) const;
  bool ExistsByKey(const TAdvObject* key) const { return IndexByKey(key) >= 0; }
  // Adds the pair, taking over the caller's reference to both objects in
  // every case (released when the duplicates rule ignores the pair or
  // anything raises). Raises "Key already exists in list (<key class>=<value
  // class>)" under DuplicatesError for a key already present. Answers the
  // pair's place (ignored: the present pair's place).
  virtual int32_t Add(TAdvObject* key, TAdvObject* value);
  // Puts the pair at `index` (0..Count), taking over both references.
  virtual void Insert(int32_t index, TAdvObject* key, TAdvObject* value);
  // Add of every pair of `other`, in its order, each object linked (shared
  // with `other`).
  virtual void Append(const TAdvObjectMatch& other);

  // By the keys' identities.
  int32_t CompareItem(const TObjectMatchItem& a, const TObjectMatchItem& b) const override;

  int32_t Limit() const override { return 268435454; }

  // The pairs, sharing the objects of `source`.
  void Assign(const TAdvObject* source) override;
};
