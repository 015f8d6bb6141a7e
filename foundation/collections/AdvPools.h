#pragma once

// A pool of reusable objects of one class: a fixed number of places and Top,
// the number of available objects, which sit in the places below Top. Places
// at or above Top are empty or hold stale objects that Release replaces.
//
// Acquire hands an object (and its reference) to the caller; Release takes
// one back, keeping it while there is room and freeing it otherwise. Not
// locked: one thread at a time.

#include <cstdint>
#include <vector>

#include "foundation/objects/AdvObjects.h"

class TAdvPool : public TAdvObject {
  ADV_CLASS(TAdvPool, TAdvObject)

  TAdvPool() = default;
  // A pool of `size` available objects of `item_class`.
  TAdvPool(TAdvClass item_class, int32_t size);
  static TRef<TAdvPool> CreatePool(TAdvClass item_class, int32_t size);

  TAdvClass ItemClass() const { return item_class_; }

  // An available object, or a new one (not counted in the pool) when none is
  // available. The caller owns the answer.
  TRef<TAdvObject> Acquire();
  // Takes over the caller's reference: kept in the place at Top (replacing a
  // stale object there) while Top is below the size, freed otherwise.
  void Release(TAdvObject* object);

  // Frees every object and empties the pool (size and Top 0).
  void Clear();

  int32_t GetSize() const { return static_cast<int32_t>(places_.size()); }
  // Growing makes objects for the new places without making them available
  // (SetCount does); shrinking frees the objects of the dropped places and
  // lowers Top to the new size.
  void SetSize(int32_t size);
  // The number of available objects.
  int32_t GetCount() const { return top_; }
  // Sets Top; more than the size raises "Cannot set the count to greater the
  // number of available elements." and leaves Top as it was.
  void SetCount(int32_t count);
  // The object in a place (0..size - 1), or none; borrowed.
  TAdvObject* GetItem(int32_t place) const;

 protected:
  // Frees every object.
  ~TAdvPool() override;

 private:
  TAdvObject* Make() const;

  TAdvClass item_class_ = nullptr;
  std::vector<TAdvObject*> places_;  // each holds one reference, or none
  int32_t top_ = 0;
};
