// The analysis engines over generated web-log storages: the store read
// alone (into the one reused hit), the read with the profile look-up alone,
// the read with the counting of a new analysis of the "Web Browsing
// Analysis" dimensions, the same with the profile look-up and its cache, and
// N equal storages on N workers (hits per second per worker, and the
// speed-up over one worker: a flat curve means shared state).
//
// The scaling runs count the same dimensions through the report engine (a
// list of collections, no level filters).
//
// The storage (10 M hits over 7 days unless TALLADOR_BENCH_HITS says
// otherwise) is written once per run; the scaling storages (a fifth of that
// each) are copies of one file.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "bench/model/ResidentMemory.h"
#include "bench/reports/WebBrowsingLevels.h"
#include "bench/reports/WebStorages.h"
#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/Profiles.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"
#include "model/selection/Catalogues.h"
#include "model/summaries/Categories.h"
#include "model/summaries/Levels.h"
#include "model/summaries/SummaryLists.h"
#include "reports/ReportClasses.h"
#include "reports/engines/OutputEngines.h"
#include "reports/engines/ReportActions.h"
#include "reports/engines/SummaryActions.h"
#include "tests/reports/engines/WebBrowsingCollections.h"

namespace {

using bench_reports::BenchHits;
using bench_reports::PartHits;
using bench_reports::Storages;
using bench_reports::WebBrowsingLevel;

TRef<TSummaryList> WebBrowsingList() { return engine_testing::WebBrowsingCollections(); }

// Page faults the process has taken so far (minor and major): fresh pages
// the workers touch show here, and the kernel's clearing of them with it.
int64_t EnginesPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<int64_t>(usage.ru_minflt) + usage.ru_majflt;
}

// Runs `engine` over the storages once per iteration; hits per second per
// worker, allocations per hit, page faults per pass and the largest growth
// of the resident memory during a pass (its peak over what it started
// from: what the counting holds at its fullest).
void RunEngine(benchmark::State& state, TOutputEngine& engine, int64_t stored,
               const std::function<void()>& before) {
  TRef<TPeriodFilters> all_days = MakeRef<TPeriodFilters>();
  engine.SetPeriodFilter(all_days.get());
  engine.SetSleepInterval(1);
  int64_t allocations = 0;
  int64_t faults = 0;
  int64_t peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.SetActionCount(1);
    if (before) before();
    bench_model::ResetPeakBytes();
    const int64_t before_memory = bench_model::ResidentBytes();
    const int64_t before_allocations = counting_new::Allocations();
    const int64_t before_faults = EnginesPageFaults();
    state.ResumeTiming();
    engine.Run();
    state.PauseTiming();
    allocations += counting_new::Allocations() - before_allocations;
    faults += EnginesPageFaults() - before_faults;
    peak = std::max(peak, bench_model::PeakBytes() - before_memory);
    state.ResumeTiming();
  }
  const int64_t hits = stored * static_cast<int64_t>(state.iterations());
  const int workers = engine.Storages().Count();
  state.SetItemsProcessed(hits);
  state.counters["hits_per_s_per_worker"] =
      benchmark::Counter(static_cast<double>(hits) / workers, benchmark::Counter::kIsRate);
  state.counters["allocs_per_hit"] = static_cast<double>(allocations) / static_cast<double>(hits);
  state.counters["faults_per_pass"] =
      static_cast<double>(faults) / static_cast<double>(state.iterations());
  state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
}

void BM_StoreRead(benchmark::State& state) {
  TRef<TOutputEngine> engine = MakeRef<TOutputEngine>();
  engine->Storages().Add(Storages().Main().release());
  RunEngine(state, *engine, BenchHits(), [&] { engine->Reset(); });
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The read with every hit classified by profile and nothing counted: the
// profile look-up and its cache alone, the part the categories add to a new
// analysis.
void BM_ProfiledRead(benchmark::State& state) {
  TRef<TOutputEngine> engine = MakeRef<TOutputEngine>();
  engine->Storages().Add(Storages().Main().release());
  RunEngine(state, *engine, BenchHits(), [&] {
    engine->Reset();
    engine->GetOutputAction(0)->SetProfiling(true);
  });
}
BENCHMARK(BM_ProfiledRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// A new analysis: the summary engine over a level of the style's
// dimensions. With the categories the level needs every hit's profile (the
// look-up and its cache); without them nothing is profiled.
void BM_NewAnalysis(benchmark::State& state) {
  const bool categories = state.range(0) != 0;
  TRef<TSummaryEngine> engine = MakeRef<TSummaryEngine>();
  engine->Storages().Add(Storages().Main().release());
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  TRef<TLevel> level;
  RunEngine(state, *engine, BenchHits(), [&] {
    level = WebBrowsingLevel(*catalogue, categories);
    engine->SetTarget(level.get());
  });
  state.SetLabel(categories ? "profiled (with categories)" : "plain (without categories)");
}
BENCHMARK(BM_NewAnalysis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// N equal storages on N workers: the read alone (arg 1 = 0), and the read
// with the counting of the style's dimensions and the merge of the N lists,
// pairwise on threads of their own (arg 1 = 1). Target of the read and
// count: a speed-up of at least 0.8 N over one worker at N = 4 and 8.
void BM_StorageWorkers(benchmark::State& state) {
  const int workers = static_cast<int>(state.range(0));
  const bool counting = state.range(1) != 0;
  TRef<TReportEngine> report = MakeRef<TReportEngine>();
  TRef<TOutputEngine> reader = MakeRef<TOutputEngine>();
  TOutputEngine& engine = counting ? *report : *reader;
  for (int i = 0; i < workers; ++i) engine.Storages().Add(Storages().Part(i).release());
  TRef<THitFilters> filters = MakeRef<THitFilters>();
  report->SetHitFilters(filters.get());
  TRef<TSummaryList> list;
  RunEngine(state, engine, PartHits() * workers, [&] {
    if (!counting) {
      reader->Reset();
      return;
    }
    list = WebBrowsingList();
    report->SetSummaryList(list.get());
  });
  state.SetLabel(counting ? "read and count" : "read");
}
BENCHMARK(BM_StorageWorkers)
    ->ArgsProduct({{1, 2, 4, 6, static_cast<int>(std::max(4u, std::thread::hardware_concurrency()))},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
