// The analysis engines over generated web-log storages: the store read
// alone (into the one reused hit), the read with the profile look-up alone,
// the read with the counting of a new analysis of the "Web Browsing
// Analysis" dimensions, the same with the profile look-up and its cache, and
// N equal storages on N workers (hits per second per worker, and the
// speed-up over one worker: a flat curve means shared state), each pass
// split into its phases.
//
// The scaling runs count the same dimensions through the report engine (a
// list of collections, no level filters).
//
// The storage (10 M hits over 7 days unless TALLADOR_BENCH_HITS says
// otherwise) is written once per run; the scaling storages (a fifth of that
// each) are copies of one file.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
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

// Where a pass on N workers goes, seen from the engine's thread at each of
// its polls (SleepInterval apart): until the first worker ends (reading and
// counting, its list completed), the lag of the last worker behind it, and
// from then to the end of the pass (the merge of the lists and the freeing
// of the merged copies). The last worker's end is taken at the last poll
// that saw one running, so it is early by less than one interval.
class EnginesPassPhases {
 public:
  using Clock = std::chrono::steady_clock;

  // Watches `engine`'s passes through its idle callback.
  explicit EnginesPassPhases(TOutputEngine& engine) : engine_(engine) {
    engine.SetOnIdle([this] { Poll(); });
  }
  ~EnginesPassPhases() { engine_.SetOnIdle(nullptr); }
  EnginesPassPhases(const EnginesPassPhases&) = delete;
  EnginesPassPhases& operator=(const EnginesPassPhases&) = delete;
  void Start() {
    start_ = Clock::now();
    first_end_.reset();
    last_running_ = start_;
  }
  void End() {
    const Clock::time_point end = Clock::now();
    const Clock::time_point first = first_end_.value_or(last_running_);
    counting_ += Seconds(start_, first);
    lag_ += Seconds(first, last_running_);
    merging_ += Seconds(last_running_, end);
  }
  // Seconds per pass over `passes` passes, as benchmark counters.
  void Report(benchmark::State& state, int64_t passes) const {
    const double each = 1.0 / static_cast<double>(passes);
    state.counters["count_s"] = counting_ * each;
    state.counters["lag_s"] = lag_ * each;
    state.counters["merge_s"] = merging_ * each;
  }

 private:
  static double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  }
  void Poll() {
    const Clock::time_point now = Clock::now();
    TActionAdapters& adapters = *engine_.Adapters();
    int32_t running = 0;
    for (int32_t i = 0; i < adapters.Count(); ++i) {
      if (adapters.GetAdapter(i)->Running()) ++running;
    }
    // Workers that all ended since the last poll ended by the time of it.
    if (running < adapters.Count() && !first_end_) first_end_ = running > 0 ? now : last_running_;
    if (running > 0) last_running_ = now;
  }

  TOutputEngine& engine_;
  Clock::time_point start_;
  std::optional<Clock::time_point> first_end_;
  Clock::time_point last_running_;
  double counting_ = 0;
  double lag_ = 0;
  double merging_ = 0;
};

// Runs `engine` over the storages once per iteration; hits per second per
// worker, allocations per hit, page faults per pass and the largest growth
// of the resident memory during a pass (its peak over what it started
// from: what the counting holds at its fullest).
void RunEngine(benchmark::State& state, TOutputEngine& engine, int64_t stored,
               const std::function<void()>& before, EnginesPassPhases* phases = nullptr) {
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
    if (phases) phases->Start();
    engine.Run();
    if (phases) phases->End();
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
  if (phases) phases->Report(state, static_cast<int64_t>(state.iterations()));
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
// count_s, lag_s and merge_s split a pass (EnginesPassPhases): a speed-up
// short of N shows there as slower counting per worker, a last worker
// lagging behind the others, or a merge tail.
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
  EnginesPassPhases phases(engine);
  RunEngine(
      state, engine, PartHits() * workers,
      [&] {
        if (!counting) {
          reader->Reset();
          return;
        }
        list = WebBrowsingList();
        report->SetSummaryList(list.get());
      },
      &phases);
  state.SetLabel(counting ? "read and count" : "read");
}
BENCHMARK(BM_StorageWorkers)
    ->ArgsProduct({{1, 2, 4, 6, static_cast<int>(std::max(4u, std::thread::hardware_concurrency()))},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
