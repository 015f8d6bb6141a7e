// StoreDay stores and dictionaries on a generated web-log day: store write
// (intern, encode, compress, container write), the twelve interns alone,
// store read (container read, inflate, decode into the reused hit), text by
// index; bytes stored per hit and allocations per hit.
//
// The argument picks the block compressor: 0 the hit stores' own record
// encoder, 1 zlib at its default level, 2 libdeflate at level 6, 3 libdeflate
// at level 9, 4 libdeflate at level 1 (the other parts' level). BM_StoreWriteDeflatingOnWorker is BM_StoreWrite
// with the blocks deflated on the store's worker thread, as the import
// writes: hits per second of wall time, which is the writing thread's as
// long as the worker keeps up (a rate no better than BM_StoreWrite's means
// the writer waits for the worker). BM_StoreWriteInStages adds the
// interning in stages over the next two hits, the import's road.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "bench/model/FilledRings.h"
#include "bench/model/WebDays.h"
#include "foundation/compression/ZLibCompressors.h"
#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/Volumes.h"
#include "model/hits/Hits.h"
#include "model/storage/DeflateCompressors.h"
#include "model/storage/HitInterns.h"
#include "model/storage/StagedInterns.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"

namespace {

using bench_model::FilledRing;
using bench_model::WebDay;

WebDay& StoreDay() { return bench_model::SharedDay(); }

TAdvCompressor* NewCompressor(int64_t choice) {
  switch (choice) {
    case 1:
      return new TZLibCompressor();
    case 2:
      return new TDeflateCompressor(6);
    case 3:
      return new TDeflateCompressor(9);
    case 4:
      return new TDeflateCompressor(TCompressed::kBlockLevel);
    default:
      return new TRecordDeflateCompressor();
  }
}

// A storage in a new container file below the temporary folder.
class BenchStorage {
 public:
  BenchStorage() : storage_(new TStorage()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallador-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    storage_->SetVolume(TVFSVolume::CreateNamed(folder_ + "/Bench.Storage").release());
    storage_->Volume()->SetMode(kAfsModeCreate);
    storage_->Volume()->Open();
  }
  ~BenchStorage() {
    storage_->Volume()->Close();
    std::filesystem::remove_all(folder_);
  }
  TStorage& Storage() { return *storage_; }

  template <class Store>
  TRef<Store> NewStore(bool writing, int64_t compressor) {
    TRef<Store> store(new Store());
    store->SetStorage(storage_.get());
    store->SetVolume(storage_->Volume());
    store->SetCompressor(NewCompressor(compressor));
    if (writing) {
      store->ForWriting();
    } else {
      store->ForReading();
    }
    return store;
  }

  // Saves every dictionary as its part (the multi-window ones saved their
  // windows at the end of the update).
  void SaveDictionaries() {
    TStorage& s = *storage_;
    const std::pair<const char*, TAdvPersistent*> parts[] = {
        {"_Sources", s.Sources()},         {"_Destinations", s.Destinations()},
        {"_Agents", s.Agents()},           {"_Referers", s.Referers()},
        {"_Extensions", s.Extensions()},   {"_Resources", s.Resources()},
        {"_Queries", s.Queries()},         {"_Keywords", s.Keywords()},
        {"_SourceIP", s.SourceIP()},       {"_DestinationIP", s.DestinationIP()},
        {"_HTTPMethods", s.HTTPMethods()}, {"_Profiles", s.Profiles()}};
    for (const auto& [name, object] : parts) s.SavePart(name, *object, true);
  }

  // The bytes of every file of the volume: (day stores, dictionary parts).
  std::pair<int64_t, int64_t> StoredBytes() {
    int64_t records = 0, parts = 0;
    TAfsIterator* it = storage_->Volume()->OpenIterator();
    for (it->First(); it->More(); it->Next()) {
      TAfsEntity* entity = it->Current();
      entity->OpenWithMode(kAfsModeRead, kAfsShareRead);
      int64_t size = entity->Stream()->GetSize();
      entity->Close();
      (entity->Name().empty() || entity->Name()[0] == '_' ? parts : records) += size;
    }
    storage_->Volume()->CloseIterator(it);
    return {records, parts};
  }

 private:
  std::string folder_;
  TRef<TStorage> storage_;
};

// Writes hits numbered [first, last) of the day through the store.
void WriteHits(THitStore& store, THit& hit, int64_t first, int64_t last) {
  for (int64_t n = first; n < last; ++n) {
    StoreDay().Fill(hit, n);
    store.SelectDay(hit.GetDayNumber());
    store.WriteHit(hit);
  }
}

void WriteStoreDay(benchmark::State& state, bool deflate_on_worker, bool in_stages = false) {
  BenchStorage bench;
  TStorage& storage = bench.Storage();
  TRef<THitStore> store = bench.NewStore<THitStore>(true, state.range(0));
  store->SetDeflateOnWorker(deflate_on_worker);
  store->SetInternInStages(in_stages);
  TRef<THit> hit(new THit());
  FilledRing ring(StoreDay());
  storage.BeginUpdate();
  // Warm: the buffers and the first block exist before counting.
  WriteHits(*store, *hit, 0, 10240);
  int64_t n = 10240;
  const int64_t allocations = counting_new::Allocations();
  for (auto _ : state) {
    THit& next = ring.At(state, n++);
    store->SelectDay(next.GetDayNumber());
    store->WriteHit(next);
  }
  const int64_t made = counting_new::Allocations() - allocations;
  store->Close();
  storage.EndUpdate();
  bench.SaveDictionaries();
  auto [records, parts] = bench.StoredBytes();
  state.SetItemsProcessed(state.iterations());
  state.counters["allocs_per_hit"] = static_cast<double>(made) / state.iterations();
  state.counters["record_bytes_per_hit"] = static_cast<double>(records) / n;
  state.counters["bytes_per_hit"] = static_cast<double>(records + parts) / n;
}

void BM_StoreWrite(benchmark::State& state) { WriteStoreDay(state, false); }
// One whole day, so that the bytes per hit are those of a real day store.
BENCHMARK(BM_StoreWrite)->DenseRange(0, 4)->Iterations(WebDay::kHitsPerDay - 10240)
    ->Unit(benchmark::kMillisecond);

void BM_StoreWriteDeflatingOnWorker(benchmark::State& state) { WriteStoreDay(state, true); }
BENCHMARK(BM_StoreWriteDeflatingOnWorker)->Arg(0)->Iterations(WebDay::kHitsPerDay - 10240)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the interning in stages too, as the import writes.
void BM_StoreWriteInStages(benchmark::State& state) { WriteStoreDay(state, true, true); }
BENCHMARK(BM_StoreWriteInStages)->Arg(0)->Iterations(WebDay::kHitsPerDay - 10240)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The twelve interns of a hit, on `day`.
void InternDay(benchmark::State& state, WebDay& day) {
  BenchStorage bench;
  TStorage& storage = bench.Storage();
  TRef<THitStore> store = bench.NewStore<THitStore>(true, 0);
  TRef<THit> hit(new THit());
  FilledRing ring(day);
  storage.BeginUpdate();
  int64_t n = 0;
  for (; n < 10240; ++n) {
    day.Fill(*hit, n);
    store->Intern(*hit);
  }
  const int64_t allocations = counting_new::Allocations();
  for (auto _ : state) store->Intern(ring.At(state, n++));
  state.counters["allocs_per_hit"] =
      static_cast<double>(counting_new::Allocations() - allocations) / state.iterations();
  state.SetItemsProcessed(state.iterations());
  storage.EndUpdate();
}

// The one-hit road (TStore::Intern): each look-up of a hit waits for memory
// with the hit's others only.
void BM_Interns(benchmark::State& state) { InternDay(state, StoreDay()); }
BENCHMARK(BM_Interns)->Iterations(WebDay::kHitsPerDay - 10240)->Unit(benchmark::kMillisecond);

// The same on a day whose hits come in bursts from one client, site and
// agent, as real logs do: what remembering a field's last texts can win.
void BM_InternsBursts(benchmark::State& state) { InternDay(state, bench_model::SharedBurstyDay()); }
BENCHMARK(BM_InternsBursts)->Iterations(WebDay::kHitsPerDay - 10240)->Unit(benchmark::kMillisecond);

// The interns of a hit on the import's road, the one the target holds for:
// the steady dictionaries' texts at once, the growing ones in stages over
// the next two hits (TStagedInterns), each hit's record completed into a
// ring of records as the store's write buffer takes them. The stages are
// taken whatever the size of the tables (the import takes them from 4 MB of
// growing tables; this day's resources pass that). Target: 6 M hits a
// second.
void BM_InternsInStages(benchmark::State& state) {
  WebDay& day = StoreDay();
  BenchStorage bench;
  TStorage& storage = bench.Storage();
  TRef<THit> hit(new THit());
  FilledRing ring(day);
  TStagedInterns staged;
  constexpr int64_t kRecords = 4096;
  std::vector<uint8_t> records(std::size_t{THitBlock::kSize} * kRecords);
  std::string keywords;
  storage.BeginUpdate();
  int64_t n = 0;
  const auto intern = [&](THit& next) {
    if (!staged.Empty()) staged.Advance(storage);
    staged.Ask(storage, next);
    hit_interns::InternSteady(storage, next, keywords, nullptr);
    staged.Hold(next.Block(), &records[THitBlock::kSize * static_cast<std::size_t>(n % kRecords)]);
    ++n;
  };
  while (n < 10240) {
    day.Fill(*hit, n);
    intern(*hit);
  }
  const int64_t allocations = counting_new::Allocations();
  for (auto _ : state) intern(ring.At(state, n));
  staged.FinishAll(storage);
  state.counters["allocs_per_hit"] =
      static_cast<double>(counting_new::Allocations() - allocations) / state.iterations();
  state.SetItemsProcessed(state.iterations());
  storage.EndUpdate();
}
BENCHMARK(BM_InternsInStages)->Iterations(WebDay::kHitsPerDay - 10240)->Unit(benchmark::kMillisecond);

// The generator's fill alone, which the ones above leave out.
void BM_Fill(benchmark::State& state) {
  WebDay& day = StoreDay();
  TRef<THit> hit(new THit());
  int64_t n = 0;
  for (auto _ : state) {
    day.Fill(*hit, n++);
    benchmark::DoNotOptimize(hit.get());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Fill);

// Reads a day of hits back into one reused hit.
void BM_StoreRead(benchmark::State& state) {
  constexpr int kHits = 500000;
  StoreDay();
  BenchStorage bench;
  TStorage& storage = bench.Storage();
  {
    TRef<THitStore> store = bench.NewStore<THitStore>(true, state.range(0));
    TRef<THit> hit(new THit());
    storage.BeginUpdate();
    WriteHits(*store, *hit, 0, kHits);
    store->Close();
    storage.EndUpdate();
  }
  TRef<THitStore> store = bench.NewStore<THitStore>(false, state.range(0));
  TRef<THit> hit(new THit());
  int64_t read = 0, allocations = 0;
  bool warm = false;
  for (auto _ : state) {
    const int64_t before = counting_new::Allocations();
    store->SetDay(WebDay::kDay);
    store->Open();
    store->Rewind();
    uint64_t sum = 0;
    while (store->HasMore()) {
      store->ReadHit(*hit);
      sum += hit->Block().SourceIndex;
      ++read;
    }
    store->Close();
    benchmark::DoNotOptimize(sum);
    if (warm) allocations += counting_new::Allocations() - before;
    warm = true;
  }
  state.SetItemsProcessed(read);
  // Opening the day file allocates a little; per hit that is what counts.
  state.counters["allocs_per_hit"] =
      static_cast<double>(allocations) / std::max<int64_t>(read - kHits, 1);
}
BENCHMARK(BM_StoreRead)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Texts by index from a dictionary, as the analysis fetches them.
void BM_TextByIndex(benchmark::State& state) {
  TRef<TReference> reference(new TReference());
  reference->BeginUpdate();
  for (int i = 0; i < 50000; ++i) reference->Intern("/section/item" + std::to_string(i) + ".html");
  reference->EndUpdate();
  uint32_t index = 1;
  std::size_t total = 0;
  for (auto _ : state) {
    index = index * 1664525u + 1013904223u;
    total += reference->Text(static_cast<int32_t>(index % 50000)).size();
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextByIndex);

}  // namespace

namespace {

// One block's plain bytes: the records of the day's first hits, interned as
// a store interns them (the block the codec benchmarks below work on).
const std::vector<uint8_t>& PlainBlock() {
  static const std::vector<uint8_t> plain = [] {
    BenchStorage bench;
    TRef<THitStore> store = bench.NewStore<THitStore>(true, 0);
    TRef<THit> hit(new THit());
    bench.Storage().BeginUpdate();
    std::vector<uint8_t> bytes(TCompressed::kMaxBlockSize);
    const int64_t hits = TCompressed::kMaxBlockSize / static_cast<int64_t>(THitBlock::kSize);
    for (int64_t n = 0; n < hits; ++n) {
      StoreDay().Fill(*hit, n);
      store->Intern(*hit);
      hit->SaveBlock(bytes.data() + n * static_cast<int64_t>(THitBlock::kSize));
    }
    bytes.resize(static_cast<std::size_t>(hits) * THitBlock::kSize);
    bench.Storage().EndUpdate();
    return bytes;
  }();
  return plain;
}

void CodecCounters(benchmark::State& state, std::size_t plain, std::size_t packed) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * plain));
  state.counters["hits_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations() * plain) / THitBlock::kSize, benchmark::Counter::kIsRate);
  state.counters["record_bytes_per_hit"] =
      static_cast<double>(packed) * THitBlock::kSize / static_cast<double>(plain);
}

// The block compressor alone at a libdeflate level: the ceiling of store
// write at that level.
void BM_Deflate(benchmark::State& state) {
  const std::vector<uint8_t>& plain = PlainBlock();
  TRef<TDeflateCompressor> compressor(new TDeflateCompressor(static_cast<int>(state.range(0))));
  int32_t packed = 0;
  for (auto _ : state) packed = compressor->Compress(plain.data(), static_cast<int32_t>(plain.size()));
  CodecCounters(state, plain.size(), static_cast<std::size_t>(packed));
}
BENCHMARK(BM_Deflate)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Arg(9);

// The hit stores' record encoder alone on the same block: the ceiling of
// store write with it, beside BM_Deflate/1.
void BM_RecordDeflate(benchmark::State& state) {
  const std::vector<uint8_t>& plain = PlainBlock();
  TRef<TRecordDeflateCompressor> compressor(new TRecordDeflateCompressor());
  int32_t packed = 0;
  for (auto _ : state) packed = compressor->Compress(plain.data(), static_cast<int32_t>(plain.size()));
  CodecCounters(state, plain.size(), static_cast<std::size_t>(packed));
}
BENCHMARK(BM_RecordDeflate);

// The same block deflated at the stores' level in chunks of the given plain
// size, as a store with that write capacity would cut it: speed and bytes
// against the chunk size.
void BM_DeflateChunks(benchmark::State& state) {
  const std::vector<uint8_t>& plain = PlainBlock();
  TRef<TDeflateCompressor> compressor(new TDeflateCompressor(TCompressed::kBlockLevel));
  const auto chunk = static_cast<std::size_t>(state.range(0));
  std::size_t packed = 0;
  for (auto _ : state) {
    packed = 0;
    for (std::size_t at = 0; at < plain.size(); at += chunk) {
      const auto length = static_cast<int32_t>(std::min(chunk, plain.size() - at));
      packed += 4 + static_cast<std::size_t>(compressor->Compress(plain.data() + at, length));
    }
  }
  CodecCounters(state, plain.size(), packed);
}
BENCHMARK(BM_DeflateChunks)->Arg(16384)->Arg(32768)->Arg(65536)->Arg(131072)->Arg(262144);

// Inflating that block alone: the ceiling of store read.
void BM_Inflate(benchmark::State& state) {
  const std::vector<uint8_t>& plain = PlainBlock();
  TRef<TDeflateCompressor> compressor(new TDeflateCompressor(static_cast<int>(state.range(0))));
  const int32_t length = compressor->Compress(plain.data(), static_cast<int32_t>(plain.size()));
  const std::vector<uint8_t> packed(compressor->GetBuffer(), compressor->GetBuffer() + length);
  compressor->SetDecompressLimit(TCompressed::kMaxBlockSize);
  for (auto _ : state) {
    benchmark::DoNotOptimize(compressor->Decompress(packed.data(), length));
  }
  CodecCounters(state, plain.size(), packed.size());
}
BENCHMARK(BM_Inflate)->Arg(1)->Arg(2)->Arg(4)->Arg(6)->Arg(9);

}  // namespace
