// A new analysis as the summaries dock runs it, beside the summary engine's
// own run (BM_NewAnalysis of bench/reports/engines, repeated here on the
// same storage): the report module's NewAnalysis of the "Web Browsing
// Analysis" style over the generated web-log storage, then the dock's
// refresh of the overview through its presenter (the path at its root, what
// shows, the locations drop-down with its index and text, the task pad, the
// alias actions). Both count hits per second, and the collections counted
// (the module counts the drilldowns the style offers at the first level);
// the presenter's own time per run is given apart, as it must not grow with
// the hits.
//
// The storage holds 10 M hits unless TALLADOR_BENCH_HITS says otherwise
// (TALLADOR_BENCH_HITS=1000000 for the 1 M-hit figure).

#include <algorithm>
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/reports/WebBrowsingLevels.h"
#include "bench/reports/WebStorages.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/PeriodFilters.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "model/summaries/Levels.h"
#include "reports/engines/OutputEngines.h"
#include "reports/engines/SummaryActions.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/ReportModules.h"
#include "reports/templates/Styles.h"
#include "views/summaries/SummariesDockStates.h"

namespace {

using bench_reports::BenchHits;
using bench_reports::Storages;

void CountHits(benchmark::State& state) {
  const int64_t hits = BenchHits() * static_cast<int64_t>(state.iterations());
  state.SetItemsProcessed(hits);
  state.counters["hits_per_s"] = benchmark::Counter(static_cast<double>(hits),
                                                    benchmark::Counter::kIsRate);
}

// The summary engine alone over the style's dimensions, profiled as the
// style's categories need.
void BM_NewAnalysis(benchmark::State& state) {
  TRef<TSummaryEngine> engine = MakeRef<TSummaryEngine>();
  engine->Storages().Add(Storages().Main().release());
  TRef<TPeriodFilters> all_days = MakeRef<TPeriodFilters>();
  engine->SetPeriodFilter(all_days.get());
  engine->SetSleepInterval(1);
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  TRef<TLevel> level;
  for (auto _ : state) {
    state.PauseTiming();
    engine->SetActionCount(1);
    level = bench_reports::WebBrowsingLevel(*catalogue, true);
    engine->SetTarget(level.get());
    state.ResumeTiming();
    engine->Run();
  }
  CountHits(state);
  if (level) state.counters["collections"] = level->GetSummaryCount();
  state.SetLabel("summary engine");
}
BENCHMARK(BM_NewAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The workspace of one open storage, named by an analysis task of the style.
class TDockWorkspace {
 public:
  TDockWorkspace() {
    // The storages first: they register the classes the drilldowns name.
    TRef<TStorage> storage = Storages().Main();
    drilldowns_->Reset();
    task_->StorageNames().AddNew(storage->Path(), false);
    open_->Add(storage.release());
    const TStyles& styles = drilldowns_->Styles();
    task_->Style().Assign(styles.GetStyle(styles.IndexOfName("Web Browsing Analysis")));
    module_->SetTask(task_.get());
    module_->SetDrilldownModule(drilldowns_.get());
    module_->SetStorages(open_.get());
    module_->SetCatalogue(catalogue_.get());
    module_->SetProfiles(ModelContext().ApplicationProfiles());
    module_->SummaryEngine().SetSleepInterval(1);
  }
  TReportModule& Module() const { return *module_; }
  const TCatalogue& Catalogue() const { return *catalogue_; }

 private:
  TRef<TDrilldownModule> drilldowns_ = MakeRef<TDrilldownModule>();
  TRef<TDrilldownTask> task_ = TDrilldownTask::CreateNamed("Bench");
  TRef<TStorages> open_ = MakeRef<TStorages>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TReportModule> module_ = MakeRef<TReportModule>();
};

// What the dock asks of its presenter once the analysis is in: the
// overview's refresh. Answers a figure so that nothing is optimised away.
int64_t RefreshOverview(TReportModule& module, const TCatalogue& catalogue) {
  TLevels& levels = module.Levels();
  int64_t figure = GoToSummariesRoot(levels);
  const TSummariesVisibility shown = SummariesVisibility(levels, TSummariesPlace::Overview);
  const auto entries = SummariesLocationEntries(levels, [](const TSummaries&) { return 0; });
  figure += static_cast<int64_t>(entries.size());
  figure += SummariesLocationIndex(levels, TSummariesPlace::Overview);
  figure += static_cast<int64_t>(SummariesLocationText(module, TSummariesPlace::Overview).size());
  TSummariesPadFacts facts;
  facts.shown = shown;
  facts.has_levels = levels.GetCount() > 0;
  facts.can_analyse = module.CanAnalyse();
  facts.open_storages = module.Storages()->Count();
  const TSummariesPad pad = SummariesPad(facts);
  figure += pad.run_last ? 1 : 0;
  if (const TSummaries* summaries = levels.GetFirst()->GetSummary(0)) {
    figure += static_cast<int64_t>(
        SummariesAliasActions(catalogue, summaries->Name(), "").size());
  }
  return figure;
}

// The dock's road: the module cleared, NewAnalysis between its reset and
// finish steps, the overview refreshed.
void BM_SummariesDockAnalysis(benchmark::State& state) {
  TDockWorkspace workspace;
  TReportModule& module = workspace.Module();
  std::chrono::steady_clock::duration refresh{};
  for (auto _ : state) {
    state.PauseTiming();
    module.Clear();
    state.ResumeTiming();
    module.Reset();
    const bool analysed = module.NewAnalysis();
    module.Finish();
    if (!analysed) {
      state.SkipWithError("the analysis failed");
      break;
    }
    const auto refresh_start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RefreshOverview(module, workspace.Catalogue()));
    refresh += std::chrono::steady_clock::now() - refresh_start;
  }
  CountHits(state);
  // The presenter's share of a run, apart: it must not grow with the hits.
  state.counters["presenter_us_per_run"] =
      std::chrono::duration<double, std::micro>(refresh).count() /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  if (const TLevel* first = module.Levels().GetFirst())
    state.counters["collections"] = first->GetSummaryCount();
  state.SetLabel("report module and dock presenter");
}
BENCHMARK(BM_SummariesDockAnalysis)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
