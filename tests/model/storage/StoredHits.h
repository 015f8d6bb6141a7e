#pragma once

// A storage file written from generated hits and read back hit by hit, as
// the import and the analysis do it; shared by the level tests and
// benchmarks.

#include <cstdint>
#include <string>

#include "foundation/volumes/Volumes.h"
#include "model/hits/TalladorHits.h"
#include "model/storage/MultiReferences.h"
#include "model/storage/StorageIterators.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"

namespace stored_hits {

// A new storage file at `path` holding the hits `fill(hit, n)` makes for n
// in [0, count) (a hit it leaves with protocol 255 is skipped), each in the
// store of its day; saved and closed. A `resource_window` above 0 sets the
// window size of the resource dictionary.
template <class Fill>
TRef<TStorage> WriteStorage(const std::string& path, int64_t count, Fill&& fill,
                            int32_t resource_window = 0) {
  TRef<TStorage> storage(new TStorage());
  storage->SetPath(path);
  storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
  storage->CreateNew();
  if (resource_window > 0) storage->Resources()->SetWindowSize(resource_window);
  storage->BeginUpdate();
  TRef<THitStore> store(new THitStore());
  store->SetStorage(storage.get());
  store->SetVolume(storage->Volume());
  store->ForWriting();
  auto hit = MakeRef<THit>();
  for (int64_t n = 0; n < count; ++n) {
    fill(*hit, n);
    if (hit->Protocol() == 255) continue;
    store->SelectDay(hit->GetDayNumber());
    store->WriteHit(*hit);
  }
  store->Close();
  storage->EndUpdate();
  storage->Save();
  storage->Close();
  return storage;
}

// Every hit store of the open storage read into `hit`, which is bound to
// the storage here, each hit handed to `feed`. Answers the hits read.
template <class Feed>
int64_t ReadStoredHits(TStorage& storage, TTalladorHit& hit, Feed&& feed) {
  TRef<THitStore> store(new THitStore());
  store->SetStorage(&storage);
  store->SetVolume(storage.Volume());
  store->ForReading();
  hit.SetStorage(&storage);
  hit.SetStoragePath(storage.Path());
  int64_t read = 0;
  TStorageIterator& days = *storage.Iterator();
  days.Start();
  for (days.First(); days.More(); days.Next()) {
    if (days.IsContentStore()) continue;
    store->SetDay(days.GetDay());
    store->Open();
    store->Rewind();
    while (store->HasMore()) {
      store->ReadHit(hit);
      feed(hit);
      ++read;
    }
    store->Close();
  }
  days.Stop();
  return read;
}

}  // namespace stored_hits
