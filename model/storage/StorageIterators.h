#pragma once

// TStorageIterator: walks the day stores of a storage's volume (the files
// whose names are neither empty nor begin with "_"): "<day>" for a hit store,
// "+<day>" for a content store.
//
// Use: Start (the volume open), First, while More: GetDay, GetStoreSize,
// Current, Next; Stop. The volume must not change during the walk, except
// that the current store may be deleted before Next.

#include <cstdint>
#include <string>

#include "foundation/objects/AdvIterators.h"
#include "model/storage/StorageErrors.h"

class TAfsEntity;
class TAfsIterator;
class TStorage;

class TStorageIterator : public TAdvIterator {
  ADV_CLASS(TStorageIterator, TAdvIterator)
  ADV_RAISES(EStorage)

  TStorageIterator() = default;
  // Bound to `storage`, which owns the iterator and outlives it.
  static TRef<TStorageIterator> CreateOn(TStorage* storage);

  TStorage* Storage() const { return storage_; }

  // Each followed by a skip of the parts.
  void First() override;
  void Next() override;
  // The volume iterator's last entry, without the skip.
  void Last() override;
  bool More() const override;
  // Opens a volume iterator over the storage's volume (closing one left
  // open).
  void Start();
  // Gives the volume iterator back; nothing when none is open.
  void Stop();
  // The current entry of the volume; borrowed, changes with Next.
  TAfsEntity* Current() const;
  // The name begins with "+".
  bool IsContentStore() const;
  // The name without a leading "+" as a decimal number; 0 for a name that is
  // not one.
  int32_t GetDay() const;
  // The current store's size in bytes: from a paged container's directory,
  // else by opening the store and taking its stream's size.
  int64_t GetStoreSize() const;
  std::string GetName() const;

 protected:
  ~TStorageIterator() override;

 private:
  TAfsIterator& Walk(const char* method) const;
  void SkipParts();

  TStorage* storage_ = nullptr;
  TAfsIterator* iterator_ = nullptr;
};
