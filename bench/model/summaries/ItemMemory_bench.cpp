// The memory that summary items keep: a million distinct URLs (host and
// resource, as a proxy log gives them) counted into the URL and resource
// dimensions, one hit each. Memory must follow the distinct keys, never the
// hits: the resident growth per million distinct URLs, the peak on the way
// (the tables' growth holds old and new arrays at once), the bytes of one
// item object, and the allocations per new item (items and their texts come
// from the collection's pool, one allocation per block of many items:
// target <= 0.01 per item).

#include <cstdint>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "bench/model/ResidentMemory.h"
#include "model/hits/Hits.h"
#include "model/summaries/Resources.h"
#include "model/summaries/URLs.h"

namespace {

using bench_model::PeakBytes;
using bench_model::ResetPeakBytes;
using bench_model::ResidentBytes;

// `range(0)` distinct URLs over 300 hosts into a new collection of
// `Collection`, whose items are `Item`s; the collection is released after
// the measure.
template <class Collection, class Item>
void CountDistinctURLs(benchmark::State& state) {
  const int64_t count = state.range(0);
  TRef<THit> hit = MakeRef<THit>();
  int64_t growth = 0, peak = 0, allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TRef<Collection> collection = MakeRef<Collection>();
    collection->Prepare();
    ResetPeakBytes();
    const int64_t before_memory = ResidentBytes();
    const int64_t before_allocations = counting_new::Allocations();
    state.ResumeTiming();
    for (int64_t n = 0; n < count; ++n) {
      char host[32], resource[48];
      std::snprintf(host, sizeof host, "www.site%d.example", static_cast<int>(n % 300));
      std::snprintf(resource, sizeof resource, "/section%d/item%lld.html",
                    static_cast<int>(n % 97), static_cast<long long>(n));
      hit->Clear();
      hit->SetProtocol(kProtocolHTTP);
      hit->SetDestination(host);
      hit->SetResource(resource);
      hit->SetBytesIn(400);
      hit->SetBytesOut(2000);
      collection->AddHit(*hit);
    }
    state.PauseTiming();
    allocations = counting_new::Allocations() - before_allocations;
    growth = ResidentBytes() - before_memory;
    peak = PeakBytes() - before_memory;
    if (collection->GetCount() != count) state.SkipWithError("distinct URLs lost");
    collection.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
  const double millions = static_cast<double>(count) / 1e6;
  state.counters["resident_MB_per_M_keys"] =
      static_cast<double>(growth) / (1 << 20) / millions;
  state.counters["peak_MB_per_M_keys"] = static_cast<double>(peak) / (1 << 20) / millions;
  state.counters["item_bytes"] = static_cast<double>(sizeof(Item));
  state.counters["allocs_per_item"] =
      static_cast<double>(allocations) / static_cast<double>(count);
}

void BM_DistinctURLs(benchmark::State& state) { CountDistinctURLs<TURLs, TURL>(state); }
BENCHMARK(BM_DistinctURLs)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DistinctResources(benchmark::State& state) { CountDistinctURLs<TResources, TTotal>(state); }
BENCHMARK(BM_DistinctResources)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
