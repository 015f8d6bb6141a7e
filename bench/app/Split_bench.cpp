// The storage splitter over a generated storage of 1 M web hits (1,000
// users over 90 days, every hit with its own page): split by user into
// 1,000 storages, and by month (derived from the dates) into three. Reports
// hits per second of wall time and of processor time, the process's peak
// memory over the start (it should stay flat in the hit count and grow with
// the open outputs and the held-back hits' bound only), allocations per hit
// and how often each output storage was opened.
//
// Target: >= 1.5 M hits per second per core. Each hit is read, its texts
// fetched from the source's dictionaries and interned again into the
// output's, then written through the output's day store: the store writer's
// interning (the growing dictionaries' look-ups) is most of the time. By
// user, the outputs' count goes beyond the open outputs kept (every open
// storage holds megabytes of dictionary tables): the hits of outputs that
// are not open are held back and written in batches, so each output is
// opened a few times, and making and opening the 1,000 storages is still
// most of the time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

#include "app/AppClasses.h"
#include "app/splits/SplitActions.h"
#include "app/splits/SplitOutputs.h"
#include "bench/app/ImportBenches.h"
#include "bench/model/CountingNew.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/hits/Hits.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Summaries.h"
#include "reports/ReportClasses.h"
#include "tests/model/storage/StoredHits.h"

namespace {

constexpr int64_t kSplitBenchHits = 1 << 20;
constexpr int kSplitBenchUsers = 1000;
constexpr int kSplitBenchDays = 90;
constexpr int32_t kSplitBenchFirstDay = 46023;  // 2026-01-01

std::string WriteSplitSource(const std::string& folder) {
  const std::string path = folder + "/source.storage";
  stored_hits::WriteStorage(path, kSplitBenchHits, [](THit& hit, int64_t n) {
    hit.Clear();
    hit.SetSource("user" + std::to_string(n % kSplitBenchUsers));
    hit.SetDestination("site" + std::to_string(n % 5000) + ".example.com");
    hit.SetResource("/page/" + std::to_string(n) + ".html");
    hit.SetProtocol(kProtocolHTTP);
    const int64_t day = n * kSplitBenchDays / kSplitBenchHits;
    hit.SetDateTime(kSplitBenchFirstDay + static_cast<double>(day) + 0.5);
    hit.Block().BytesIn = 1000;
  });
  return path;
}

void SplitGeneratedStorage(benchmark::State& state, const char* summary_name) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
  RegisterAppClasses();
  import_benches::TBenchFolder folder;
  const std::string path = WriteSplitSource(folder.Sub("source"));
  auto source = MakeRef<TStorage>();
  source->SetPath(path);
  source->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
  source->Open();
  source->Load();
  source->Close();

  double seconds = 0;
  double cpu_seconds = 0;
  int64_t peak = 0;
  int64_t allocations = 0;
  uint64_t written = 0;
  int32_t outputs = 0;
  int64_t opens = 0;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TRef<TSummaries> summary = StandardDrilldowns().CreateByName(summary_name);
    auto access = MakeRef<TGroupAccess>();
    auto engine = MakeRef<TSplitEngine>();
    engine->SetStorage(source.get());
    engine->SetSummary(summary.get());
    engine->SetAccess(access.get());
    engine->SetOutputFolder(folder.Sub("out" + std::to_string(run++)));
    engine->SetSleepInterval(5);
    const int64_t baseline = import_benches::CurrentMemory();
    import_benches::ResetPeakMemory();
    const int64_t allocations_before = counting_new::Allocations();
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    state.ResumeTiming();
    engine->Run();
    state.PauseTiming();
    cpu_seconds += static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += counting_new::Allocations() - allocations_before;
    peak = std::max(peak, import_benches::PeakMemory() - baseline);
    written = engine->Action().HitsWritten();
    outputs = engine->Action().Outputs().Count();
    opens = 0;
    for (int32_t i = 0; i < outputs; ++i) opens += engine->Action().Outputs().GetOutput(i)->Opens();
    state.ResumeTiming();
  }
  if (written != static_cast<uint64_t>(kSplitBenchHits)) {
    state.SkipWithError(("wrote " + std::to_string(written) + " hits").c_str());
  }
  const double hits = static_cast<double>(kSplitBenchHits) * static_cast<double>(state.iterations());
  state.counters["hits/s"] = hits / seconds;
  state.counters["hits/cpu_s"] = hits / cpu_seconds;
  state.counters["peak_MB_over_start"] = static_cast<double>(peak) / (1 << 20);
  state.counters["allocs/hit"] = static_cast<double>(allocations) / hits;
  state.counters["outputs"] = outputs;
  state.counters["opens/output"] = outputs == 0 ? 0.0 : static_cast<double>(opens) / outputs;
}

void BM_SplitByUser(benchmark::State& state) { SplitGeneratedStorage(state, "Users"); }
BENCHMARK(BM_SplitByUser)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SplitByMonth(benchmark::State& state) { SplitGeneratedStorage(state, "Months"); }
BENCHMARK(BM_SplitByMonth)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
