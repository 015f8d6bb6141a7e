// Throughput of the tagged writer and reader on a realistic stored object: a
// named table of input records, saved through a 4,096-byte cache adapter as a
// file would be.

#include <benchmark/benchmark.h>

#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvHashes.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/streams/AdvCacheAdapters.h"
#include "foundation/streams/AdvMemories.h"

namespace {

enum class TBenchStatus : uint8_t { Pending, Done, Failed };

// What an imported input keeps: its path as the name, counts, dates, a state.
class TBenchInput : public TAdvStringHashable {
  ADV_CLASS(TBenchInput, TAdvStringHashable)
  std::string format = "W3C extended";
  int64_t bytes = 0;
  int32_t lines = 0;
  int32_t issues = 0;
  double first = 0;
  double last = 0;
  bool compressed = false;
  TBenchStatus status = TBenchStatus::Done;
  // Inputs() leaves this null, so the benchmarks cover a null object reference and not a link
  // between records.
  TAdvObject* parent = nullptr;

  // One routine lists the fields for both directions: the filer passed in decides whether the
  // members are written or filled. A field added here therefore changes the stored form and the
  // byte counts of both benchmarks.
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Format").DefineString(format);
    filer.Field("Bytes").DefineInteger64(bytes);
    filer.Field("Lines").DefineInteger(lines);
    filer.Field("Issues").DefineInteger(issues);
    filer.Field("First").DefineReal(first);
    filer.Field("Last").DefineReal(last);
    filer.Field("Compressed").DefineBoolean(compressed);
    filer.Field("Status").DefineEnumerated(status);
    filer.Field("Parent").DefineObject(parent);
  }
};

TRef<TAdvStringHash> Inputs(int count) {
  Factory().RegisterArray({&TAdvStringHash::ClassInfo(), &TBenchInput::ClassInfo()});
  auto hash = MakeRef<TAdvStringHash>();
  for (int i = 0; i < count; ++i) {
    auto input = MakeRef<TBenchInput>();
    input->SetName("/var/log/proxy/access-2024-03-" + std::to_string(i) + ".log");
    // Widened before multiplying: as a 32-bit product this would overflow from i = 2148 on.
    input->bytes = int64_t{1000000} * i;
    input->lines = i * 17;
    input->first = 45000.25 + i;
    input->last = 45000.75 + i;
    hash->Insert(std::move(input));
  }
  return hash;
}

void BM_WriteTagged(benchmark::State& state) {
  auto inputs = Inputs(static_cast<int>(state.range(0)));
  auto memory = MakeRef<TAdvStretchMemory>();
  int64_t bytes = 0;
  for (auto _ : state) {
    // Emptied and rewound, so that each pass writes the object from the start and GetSize() below
    // covers that pass alone.
    memory->SetSize(0);
    memory->Reset();
    auto adapter = TAdvStreamAdapter::CreateOn<TAdvCacheAdapter>(memory.get());
    inputs->SaveToStream(adapter.get());
    // The adapter may still hold the last part of the object; it must reach the memory before the
    // size is taken.
    adapter->Flush();
    bytes += memory->GetSize();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WriteTagged)->Arg(1000);

void BM_ReadTagged(benchmark::State& state) {
  auto inputs = Inputs(static_cast<int>(state.range(0)));
  auto memory = MakeRef<TAdvStretchMemory>();
  // Saved once, ahead of the timed loop and without a cache adapter, so that only loading is
  // measured.
  inputs->SaveToStream(memory.get());
  int64_t bytes = 0;
  for (auto _ : state) {
    // Saving, and then each load, leaves the position behind the data; without the rewind the next
    // load would find nothing to read.
    memory->Reset();
    // A new adapter per pass starts with an empty cache, so no bytes are served from the pass
    // before.
    auto adapter = TAdvStreamAdapter::CreateOn<TAdvCacheAdapter>(memory.get());
    auto loaded = MakeRef<TAdvStringHash>();
    loaded->LoadFromStream(adapter.get());
    benchmark::DoNotOptimize(loaded->Count());
    bytes += memory->GetSize();
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReadTagged)->Arg(1000);

}  // namespace
