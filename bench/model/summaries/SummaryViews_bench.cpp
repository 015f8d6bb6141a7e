// Reading collections as tables and counting full URLs: a whole view (all
// rows, columns, sorted) of a million items, keeping the top 10,000 of a
// million, and the URL dimension fed hit after hit through one reused hit.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "model/hits/Hits.h"
#include "model/summaries/TotalViews.h"
#include "model/summaries/URLs.h"

namespace {

// Times two ways of filling a table view from one shared collection, and the counting of hits by
// URL. Both view benchmarks fetch the collection before their loop, bind one view to it and refill
// that view in every pass, so neither the building nor the binding is timed. The URL benchmark
// shares nothing with them: it draws its keys, feeds each one once untimed, then times the same
// keys going round again.
class TBenchViewSites : public TTotals {
  SUMMARIES_CLASS(TBenchViewSites, TTotals)
};

// A million sites with skewed hits and bytes, in the hash's own order.
TBenchViewSites& MillionSites() {
  // Built on the first call only; the static reference keeps the collection alive, so the returned
  // reference stays valid for later benchmarks.
  static const TRef<TBenchViewSites> sites = [] {
    auto made = MakeRef<TBenchViewSites>();
    std::mt19937_64 random(11);
    std::string name;
    for (int i = 0; i < 1000000; ++i) {
      name = "www.site" + std::to_string(i) + ".example";
      auto* total = static_cast<TTotal*>(made->Force(name));
      // Two draws of 0 to 999 multiplied favour small counts: 500 and 500 give 1 + 250000 / 997 =
      // 251. The leading 1 keeps a zero draw from making a site without hits.
      const uint64_t hits = 1 + (random() % 1000) * (random() % 1000) / 997;
      total->SetHits(hits);
      total->SetIncoming(static_cast<int64_t>(hits * 3000 + random() % 5000));
      total->SetOutgoing(static_cast<int64_t>(hits * 300));
      total->SetDownloadTime(static_cast<int64_t>(random() % 100000));
    }
    return made;
  }();
  return *sites;
}

void BM_ViewOfMillionItems(benchmark::State& state) {
  TBenchViewSites& sites = MillionSites();
  auto view = MakeRef<TTotalView>();
  view->Bind(&sites);
  for (auto _ : state) {
    view->Clear();
    view->ShowAll();
    view->SetupColumns();
    view->Sort(TTotalView::kHitsColumn, -1);
    benchmark::DoNotOptimize(view->GetCount());
  }
  state.SetItemsProcessed(state.iterations() * sites.GetCount());
}
BENCHMARK(BM_ViewOfMillionItems)->Unit(benchmark::kMillisecond);

void BM_ShowTopTenThousandOfMillion(benchmark::State& state) {
  TBenchViewSites& sites = MillionSites();
  auto view = MakeRef<TTotalView>();
  view->Bind(&sites);
  for (auto _ : state) {
    view->Clear();
    view->ShowTop(static_cast<int32_t>(state.range(0)), -1, 10000);
    benchmark::DoNotOptimize(view->GetCount());
  }
  // Counts the items of the source, not the 10,000 kept, so the rate compares with that of the
  // whole view.
  state.SetItemsProcessed(state.iterations() * sites.GetCount());
}
BENCHMARK(BM_ShowTopTenThousandOfMillion)
    ->Arg(TTotalView::kHitsColumn)
    ->Arg(TTotalView::kIncomingColumn)
    ->Unit(benchmark::kMillisecond);

// 10,000 URLs over a few hosts, skewed as web logs are.
void BM_URLsFeed(benchmark::State& state) {
  // Must stay a power of two: the timed loop wraps its index with kRing - 1 as a mask, so 65536
  // becomes 0.
  constexpr std::size_t kRing = 1 << 16;
  std::vector<std::string> hosts;
  for (int i = 0; i < 50; ++i) hosts.push_back("www.host" + std::to_string(i) + ".example");
  std::vector<std::string> resources;
  for (int i = 0; i < 200; ++i) resources.push_back("/path/to/page" + std::to_string(i) + ".html");
  std::mt19937 random(3);
  std::vector<std::pair<uint32_t, uint32_t>> keys(kRing);
  for (auto& key : keys) {
    // Hosts are drawn evenly, resources skewed to low indexes: draws of 100 and 100 give 100 * 100
    // / 200 = 50.
    key = {static_cast<uint32_t>(random() % hosts.size()),
           static_cast<uint32_t>((random() % resources.size()) * (random() % resources.size()) /
                                 resources.size())};
  }
  auto urls = MakeRef<TURLs>();
  urls->Prepare();
  auto hit = MakeRef<THit>();
  hit->Clear();
  hit->SetProtocol(kProtocolHTTP);
  hit->SetBytesIn(1500);
  hit->SetBytesOut(300);
  hit->SetDuration(20);
  auto set_key = [&](const std::pair<uint32_t, uint32_t>& key) {
    hit->SetDestination(hosts[key.first]);
    hit->SetResource(resources[key.second]);
  };
  for (const auto& key : keys) {
    set_key(key);
    urls->AddHit(*hit);
  }
  // Taken after the first pass, so allocs_per_hit leaves out what the first sight of each key
  // allocates.
  const int64_t since = counting_new::Allocations();
  std::size_t i = 0;
  for (auto _ : state) {
    set_key(keys[i++ & (kRing - 1)]);
    urls->AddHit(*hit);
  }
  state.counters["allocs_per_hit"] =
      static_cast<double>(counting_new::Allocations() - since) / state.iterations();
  state.SetItemsProcessed(state.iterations());
  urls->Complete();
}
BENCHMARK(BM_URLsFeed);

}  // namespace
