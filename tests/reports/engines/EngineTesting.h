#pragma once

// Storages for the engine tests, written through the model's storage
// classes into a temporary folder: web hits spread over chosen days, an
// optional content store, and byte edits of a day store.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/streams/AdvMemories.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/hits/Hits.h"
#include "model/inputs/Periods.h"
#include "model/selection/PeriodFilters.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/storage/StorageTesting.h"
#include "tests/reports/ReportTesting.h"

namespace engine_testing {

// The hits of one day store: hits numbered first .. first + count - 1.
struct TDaySpec {
  int32_t day;
  int first;
  int count;
};

// Writes bytes over the block header of a day store, so that reading the
// day fails.
inline void DamageStoreDay(TStorage& storage, int32_t day) {
  storage.Open();
  TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(storage.Volume(), std::to_string(day));
  file->OpenWithMode(kAfsModeReadWrite, kAfsShareExclusive);
  file->Stream()->SetPosition(4);
  const char bad[4] = {'\x7F', '\x7F', '\x7F', '\x7F'};
  file->Stream()->Write(bad, 4);
  file->Close();
  storage.Close();
}

class EngineFixture : public ::testing::Test {
 protected:
  EngineFixture() { RegisterAllClasses(); }

  // A storage file `name` holding the days; when `content_day` is one of
  // them, its first hit carries captured content in "+<day>". Saved and
  // closed; the answer is not open.
  TRef<TStorage> WriteStorage(const std::string& name, const std::vector<TDaySpec>& days,
                              int32_t content_day = 0) {
    return WriteStorageWith(name, [&](TStorage& storage, THitStore& store, THit& hit) {
      for (const TDaySpec& spec : days) {
        int64_t content = -1;
        if (spec.day == content_day) content = WriteContent(storage, spec.day);
        for (int n = spec.first; n < spec.first + spec.count; ++n) {
          storage_testing::FillHit(hit, n);
          hit.SetDateTime(spec.day + (n % 1000) / 1440.0);
          if (n == spec.first) hit.SetContentOffset(content);
          store.SelectDay(spec.day);
          store.WriteHit(hit);
        }
      }
    });
  }

  // A storage file `name` whose hits `write_hits(storage, store, hit)` writes
  // through the store (with `hit` to fill); saved and closed, the answer is
  // not open.
  template <class WriteHits>
  TRef<TStorage> WriteStorageWith(const std::string& name, WriteHits&& write_hits) {
    TRef<TStorage> storage(new TStorage());
    storage->SetPath(folder_ / name);
    storage->SetVolume(TStorage::NewVolumeFor(storage->Path(), nullptr).release());
    storage->CreateNew();
    storage->BeginUpdate();
    TRef<THitStore> store = MakeRef<THitStore>();
    store->SetStorage(storage.get());
    store->SetVolume(storage->Volume());
    store->ForWriting();
    TRef<THit> hit = MakeRef<THit>();
    write_hits(*storage, *store, *hit);
    store->Close();
    storage->EndUpdate();
    storage->RebuildPeriods();
    storage->Save();
    storage->Close();
    return storage;
  }

  // Replaces the first block length of the day store with one no block may
  // have, so that reading it fails.
  void DamageDay(TStorage& storage, int32_t day) { DamageStoreDay(storage, day); }

  // A storage read back from its file, as the workspace would hold it.
  TRef<TStorage> Reload(const TStorage& storage) {
    TRef<TStorage> loaded(new TStorage());
    loaded->SetPath(storage.Path());
    loaded->SetVolume(TStorage::NewVolumeFor(loaded->Path(), nullptr).release());
    loaded->Open();
    loaded->Load();
    loaded->Close();
    return loaded;
  }

  volumes_testing::TTempFolder folder_;
  TRef<TPeriodFilters> all_days_ = MakeRef<TPeriodFilters>();

 private:
  static int64_t WriteContent(TStorage& storage, int32_t day) {
    TRef<TDataStore> data = MakeRef<TDataStore>();
    data->SetStorage(&storage);
    data->SetVolume(storage.Volume());
    data->ForWriting();
    data->SelectDay(day);
    TRef<TAdvMemory> bytes = TAdvMemory::CreateCapacity(16);
    bytes->Write("captured", 8);
    bytes->SetPosition(0);
    const int64_t offset = data->WriteContent(*bytes);
    data->Close();
    return offset;
  }
};

}  // namespace engine_testing
