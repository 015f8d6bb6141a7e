// A whole storage on generated web-log days: the analysis read (every day
// store into one reused storage-bound hit, fetching source and destination
// per hit) and the import end to end (BeginUpdate, the hit store, EndUpdate
// and Save, in a new storage file each time); allocations per hit and the
// memory the import leaves in use.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "bench/model/ResidentMemory.h"
#include "bench/model/FilledRings.h"
#include "bench/model/WebDays.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/Volumes.h"
#include "model/ModelClasses.h"
#include "model/hits/TalladorHits.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"

namespace {

using bench_model::FilledRing;
using bench_model::WebDay;

WebDay& Day() { return bench_model::SharedDay(); }

using bench_model::ResidentBytes;

// A storage file in a new temporary folder, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallador-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
  }
  ~BenchFolder() { std::filesystem::remove_all(folder_); }

  // A new, open storage of the folder (emptied when it exists).
  TRef<TStorage> NewStorage() {
    TRef<TStorage> storage(new TStorage());
    storage->SetPath(folder_ + "/Bench.Storage");
    storage->SetVolume(TStorage::NewVolumeFor(storage->Path(), nullptr).release());
    storage->CreateNew();
    return storage;
  }

 private:
  std::string folder_;
};

// The import of hits [0, count) spread over `days` days, as the check action
// does it (with the blocks deflated on the store's worker and the interning
// in stages, as the import engine has them, or in line and hit by hit); the
// clock stops while the ring is filled.
void Import(TStorage& storage, int64_t count, int days, benchmark::State* state,
            bool deflate_on_worker = false, bool in_stages = false) {
  FilledRing ring(Day());
  TRef<THit> local(new THit());
  TRef<THitStore> store(new THitStore());
  storage.BeginUpdate();
  store->SetStorage(&storage);
  store->SetVolume(storage.Volume());
  store->SetDeflateOnWorker(deflate_on_worker);
  store->SetInternInStages(in_stages);
  store->ForWriting();
  const int64_t per_day = (count + days - 1) / days;
  for (int64_t n = 0; n < count; ++n) {
    THit* hit = local.get();
    if (state) {
      hit = &ring.At(*state, n);
    } else {
      Day().Fill(*hit, n);
    }
    hit->SetDateTime(hit->DateTime() + static_cast<double>(n / per_day));
    store->SelectDay(hit->GetDayNumber());
    store->WriteHit(*hit);
  }
  store->Close();
  storage.EndUpdate();
  storage.Save();
}

void ImportStorage(benchmark::State& state, bool deflate_on_worker, bool in_stages = false) {
  const int64_t hits = state.range(0);
  RegisterModelClasses();
  Day();
  BenchFolder folder;
  int64_t resident = 0, allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const int64_t before_memory = ResidentBytes();
    state.ResumeTiming();
    TRef<TStorage> storage = folder.NewStorage();
    const int64_t before = counting_new::Allocations();
    Import(*storage, hits, 4, &state, deflate_on_worker, in_stages);
    allocations += counting_new::Allocations() - before;
    storage->Close();
    state.PauseTiming();
    resident = ResidentBytes() - before_memory;
    storage.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * hits);
  state.counters["allocs_per_hit"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations() * hits);
  state.counters["resident_growth_MB"] = static_cast<double>(resident) / (1 << 20);
}
void BM_StorageImport(benchmark::State& state) { ImportStorage(state, false); }
BENCHMARK(BM_StorageImport)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Target: >= 3 M hits/s, the blocks deflated on the store's worker as the
// import engine writes them.
void BM_StorageImportDeflatingOnWorker(benchmark::State& state) { ImportStorage(state, true); }
BENCHMARK(BM_StorageImportDeflatingOnWorker)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(2)->UseRealTime();

// The same with the interning in stages too: the import engine's road.
void BM_StorageImportInStages(benchmark::State& state) { ImportStorage(state, true, true); }
BENCHMARK(BM_StorageImportInStages)->Arg(1000000)->Unit(benchmark::kMillisecond)
    ->Iterations(2)->UseRealTime();

constexpr int64_t kReadHits = 1200000;

// Three days of hits, imported once for every run of the read.
TStorage& ReadStorage() {
  static BenchFolder folder;
  static TRef<TStorage> storage = [] {
    RegisterModelClasses();
    TRef<TStorage> made = folder.NewStorage();
    Import(*made, kReadHits, 3, nullptr);
    made->Close();
    return made;
  }();
  return *storage;
}

void BM_StorageAnalysisRead(benchmark::State& state) {
  TRef<TStorage> storage = TRef<TStorage>::Linked(&ReadStorage());

  TRef<THitStore> store(new THitStore());
  store->SetStorage(storage.get());
  TRef<TTalladorHit> hit(new TTalladorHit());
  hit->SetStorage(storage.get());
  int64_t read = 0, allocations = 0, warm_hits = 0;
  std::size_t lengths = 0;
  for (auto _ : state) {
    storage->Open();
    store->SetVolume(storage->Volume());
    store->ForReading();
    const int64_t before = counting_new::Allocations();
    TStorageIterator& days = *storage->Iterator();
    days.Start();
    for (days.First(); days.More(); days.Next()) {
      if (days.IsContentStore()) continue;
      store->SetDay(days.GetDay());
      store->Open();
      store->Rewind();
      while (store->HasMore()) {
        store->ReadHit(*hit);
        lengths += hit->GetSource().size() + hit->GetDestination().size();
        ++read;
      }
      store->Close();
    }
    days.Stop();
    // The first pass loads the dictionaries' windows; the later ones count.
    if (warm_hits > 0) allocations += counting_new::Allocations() - before;
    warm_hits = read;
    storage->Close();
  }
  benchmark::DoNotOptimize(lengths);
  state.SetItemsProcessed(read);
  state.counters["allocs_per_hit"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(read - kReadHits, 1));
}
BENCHMARK(BM_StorageAnalysisRead)->Unit(benchmark::kMillisecond);

}  // namespace
