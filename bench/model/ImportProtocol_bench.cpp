// The import loop's own cost per record: a format that hands out a prepared
// hit for every record and a sink that takes every hit, so what is measured
// is the protocol between them (the limit tests, the counting on the input).
// The loop must not allocate per record. Argument 1 reads a stream input,
// whose reading turn each record's read takes; BM_ReadingTurnTaken sets an
// import step's turn beside an uncontended mutex, which the turn replaced.

#include <cstdint>
#include <mutex>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "model/hits/Hits.h"
#include "foundation/streams/AdvMemories.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/StreamInputs.h"
#include "model/loaders/Formats.h"
#include "model/loaders/ImportProtocol.h"
#include "model/loaders/Loaders.h"

namespace {

constexpr int64_t kRecords = 1 << 20;

class TCountedFormat : public TFormat {
  ADV_CLASS(TCountedFormat, TFormat)
  int64_t left = 0;
  bool More() override { return left > 0; }
  bool ReadHitCounted(THit& hit, int64_t& bytes) override {
    bytes = 120;
    hit.SetBytesIn(static_cast<uint32_t>(--left));
    return (left & 7) != 0;  // one record in eight gives no hit
  }
};

class TCountedLoader : public TLoader {
  ADV_CLASS(TCountedLoader, TLoader)
  TRef<TCountedFormat> format = MakeRef<TCountedFormat>();
  TFormat* FormatFor(TInput& /*input*/) override { return format.get(); }
};

class TTakingSink : public TImportSink {
 public:
  bool Accepts(THit& hit) override { return hit.Status() == 0; }
  int32_t AddHit(THit& /*hit*/) override { return 1; }
};

// A stream input over an empty memory stream.
class TMemoryStreamInput : public TStreamInput {
  ADV_CLASS(TMemoryStreamInput, TStreamInput)
  TAdvAccessStream* GetStream() override { return memory_.get(); }

 private:
  TRef<TAdvStretchMemory> memory_ = MakeRef<TAdvStretchMemory>();
};

void BM_ImportLoop(benchmark::State& state) {
  auto loader = MakeRef<TCountedLoader>();
  TRef<TInput> input = state.range(0) ? TRef<TInput>(MakeRef<TMemoryStreamInput>())
                                      : MakeRef<TInput>();
  auto hit = MakeRef<THit>();
  TTakingSink sink;
  std::atomic<bool> stop{false};
  const TImportLimits limits{.issue_limit = 5, .stop = &stop};
  int64_t allocations = 0;
  for (auto _ : state) {
    loader->format->left = kRecords;
    const int64_t before = counting_new::Allocations();
    const TImportOutcome outcome = ImportInput(*loader, *input, *hit, sink, limits);
    allocations += counting_new::Allocations() - before;
    benchmark::DoNotOptimize(outcome.hits);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
  state.counters["allocs_per_record"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations() * kRecords);
}
BENCHMARK(BM_ImportLoop)->ArgName("stream")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One import step's take and release, uncontended: 0 the reading turn, 1 a
// std::mutex.
void BM_ReadingTurnTaken(benchmark::State& state) {
  TReadingTurn turn;
  std::mutex mutex;
  for (auto _ : state) {
    if (state.range(0)) {
      std::lock_guard<std::mutex> hold(mutex);
      benchmark::ClobberMemory();
    } else {
      turn.BeginImportStep();
      benchmark::ClobberMemory();
      turn.EndImportStep();
    }
  }
}
BENCHMARK(BM_ReadingTurnTaken)->ArgName("mutex")->Arg(0)->Arg(1);

}  // namespace
