// A batch task run by the task module as "-Task" runs it: a generated Apache
// combined log of 1 M lines imported into a new storage (the input module's
// check action on its worker, the real loader library bound from a private
// folder), then the shipped template "Users and sites" reported over that
// storage as CSV (the template module, one report engine pass per depth of
// the template). The task module adds its result lines, its storage closing
// and reopening and its result file around the two.
//
// BM_TaskRunImport: a task of the import alone. Reported: lines per second
// of wall time and of the process's processor time (one worker does the
// work: per core), to read beside BM_WholeImport's at 1 M lines (the task
// module adds nothing per line); the peak memory over the start.
// BM_TaskRunReport: a task of the report alone over the storage imported
// once. Reported: hits per second for each engine pass (hits times passes
// over wall time), to read beside reports_bench's
// BM_GenerateShippedTemplate (the same template through the template module
// alone: the task module adds nothing per hit); the passes; and the peak
// memory over the start, which should not grow with the hits.
//
// The engines are polled every 5 ms here instead of the views' 100 ms, so
// that the end of a run is seen at once.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "app/AppClasses.h"
#include "app/imports/CheckActions.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskItems.h"
#include "app/tasks/TaskModules.h"
#include "app/tasks/TaskResults.h"
#include "bench/app/ImportBenches.h"
#include "bench/app/LogGenerators.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Metrics.h"
#include "model/selection/Profiles.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "reports/ReportClasses.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Templates.h"

namespace {

constexpr int64_t kTaskRunLines = 1 << 20;

// Opens the storages a report names through the storages module, as the
// program's context does.
class TTaskRunContext : public TModelContext {
 public:
  explicit TTaskRunContext(TStoragesModule& storages) : storages_(storages) {}
  TStorage* OpenStorage(const std::string& path) override {
    return storages_.OpenStorage(storages_.Storages().Path(path));
  }

 private:
  TStoragesModule& storages_;
};

// The program's modules wired to a task module, in a private folder with a
// generated log.
class TTaskRunBench {
 public:
  TTaskRunBench() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterReportClasses();
    RegisterAppClasses();
    const std::string loaders = folder_.Sub("loaders");
    std::filesystem::copy_file(TALLADOR_LOADER_LIBRARY, loaders + "/libloader.so");
    std::filesystem::permissions(loaders + "/libloader.so", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    log_ = import_benches::WriteLog(folder_.Sub("logs"), log_generators::TLogKind::ApacheCombined,
                                    kTaskRunLines);
    storages_->Storages().SetFolder(folder_.Sub("storages"));
    storages_->LoaderEngine().SetLibraryFolder(loaders);
    storages_->Load();
    inputs_->SetStorages(&storages_->Storages());
    inputs_->Engine().SetSleepInterval(5);
    templates_->LoadFromFile(std::string(TALLADOR_SOURCE_FOLDER) +
                             "/data/Defaults/Configuration/Default.Templates");
    reports_->SetStorages(&storages_->Storages());
    reports_->SetTemplates(templates_.get());
    reports_->SetCatalogue(catalogue_.get());
    reports_->SetMetrics(metrics_.get());
    reports_->SetProfiles(profiles_.get());
    reports_->SetReportsFolder(folder_.Sub("reports") + "/");
    reports_->SetStylesFolder(std::string(TALLADOR_SOURCE_FOLDER) + "/data/Styles/");
    reports_->SetScheduledRun(true);
    results_->SetFolder(folder_.Sub("results") + "/");
    module_->SetTasks(tasks_.get());
    module_->SetStoragesModule(storages_.get());
    module_->SetInputModule(inputs_.get());
    module_->SetTemplateModule(reports_.get());
    module_->SetResultModule(results_.get());
    module_->SetCatalogue(catalogue_.get());
    before_ = SetModelContext(&context_);
  }
  ~TTaskRunBench() { SetModelContext(before_); }
  TTaskRunBench(const TTaskRunBench&) = delete;
  TTaskRunBench& operator=(const TTaskRunBench&) = delete;

  // A task importing the log into a new storage "Bench".
  TBatchTask& ImportTask() {
    TBatchTask& task = NewTask("Import");
    auto import = MakeRef<TTaskImportIntoNewStorage>();
    import->StorageName().SetName("Bench");
    import->Loader = "Apache";
    import->EnsureInputs().AddFile(log_);
    task.ImportIntoNewStorages().Add(import.release());
    return task;
  }
  // A task reporting "Users and sites" of the storage "Bench" as CSV.
  TBatchTask& ReportTask() {
    TBatchTask& task = NewTask("Report");
    auto report = MakeRef<TReportTask>();
    report->TemplateName = "Users and sites";
    if (const TTemplate* shipped = templates_->Find("Users and sites")) {
      report->TemplateInstance().Assign(shipped);
    }
    report->StorageNames().AddNew("Bench", false);
    report->Publish().Format = 2;
    report->Publish().DocumentName = "Bench";
    report->Publish().Prefix = false;
    report->Publish().Display().SetEnabled(false);
    task.Reports().Add(report.release());
    return task;
  }
  // The hits of the storage "Bench" (0 when it is missing).
  uint64_t StoredHits() {
    const std::string path = storages_->Storages().Path("Bench");
    TStorage* storage = storages_->Storages().Find(path);
    if (storage == nullptr) storage = storages_->OpenStorage(path);
    return storage != nullptr ? storage->GetHits() : 0;
  }
  // The last run wrote no result, or a failed action (style 15).
  bool Failed() const {
    const TSynopsis& result = results_->Current().Synopsis();
    return result.Count() == 0 || HasFailedLine(result);
  }

  TTaskModule& Module() const { return *module_; }
  TTemplateModule& Reports() const { return *reports_; }

 private:
  TBatchTask& NewTask(const std::string& name) {
    TRef<TBatchTask> task = tasks_->NewTask();
    task->Name = name;
    TBatchTask& added = *task;
    tasks_->Add(task.release());
    return added;
  }
  static bool HasFailedLine(const TSynopsis& node) {
    for (int32_t i = 0; i < node.Count(); ++i) {
      if (node.GetChild(i)->Style() == 15 || HasFailedLine(*node.GetChild(i))) return true;
    }
    return false;
  }

  import_benches::TBenchFolder folder_;
  std::string log_;
  TRef<TStoragesModule> storages_ = MakeRef<TStoragesModule>();
  TRef<TInputModule> inputs_ = MakeRef<TInputModule>();
  TRef<TTemplates> templates_ = MakeRef<TTemplates>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TMetrics> metrics_ = MakeRef<TMetrics>();
  TRef<TProfiles> profiles_ = MakeRef<TProfiles>();
  TRef<TTemplateModule> reports_ = MakeRef<TTemplateModule>();
  TRef<TResultModule> results_ = MakeRef<TResultModule>();
  TRef<TBatchTasks> tasks_ = MakeRef<TBatchTasks>();
  TRef<TTaskModule> module_ = MakeRef<TTaskModule>();
  TTaskRunContext context_{*storages_};
  TModelContext* before_ = nullptr;
};

// Runs the task once a benchmark iteration; the wall and processor seconds
// and the peak memory over the start, summed and kept by the caller.
struct TTaskRunTimes {
  double seconds = 0;
  double cpu_seconds = 0;
  int64_t peak = 0;
};

bool RunTimedTask(benchmark::State& state, TTaskRunBench& bench, TBatchTask& task,
                  TTaskRunTimes& times) {
  state.PauseTiming();
  const int64_t baseline = import_benches::CurrentMemory();
  import_benches::ResetPeakMemory();
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpu_start = std::clock();
  state.ResumeTiming();
  bench.Module().RunTask(&task);
  state.PauseTiming();
  times.cpu_seconds += static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
  times.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  times.peak = std::max(times.peak, import_benches::PeakMemory() - baseline);
  const bool failed = bench.Failed();
  state.ResumeTiming();
  if (failed) state.SkipWithError("an action of the task failed");
  return !failed;
}

// Target: >= 1.5 M lines per second of processor time, as BM_WholeImport.
void BM_TaskRunImport(benchmark::State& state) {
  TTaskRunBench bench;
  TBatchTask& task = bench.ImportTask();
  TTaskRunTimes times;
  for (auto _ : state) {
    if (!RunTimedTask(state, bench, task, times)) return;
  }
  const uint64_t hits = bench.StoredHits();
  if (hits != static_cast<uint64_t>(kTaskRunLines)) {
    state.SkipWithError(("stored " + std::to_string(hits) + " hits").c_str());
    return;
  }
  const double lines = static_cast<double>(kTaskRunLines) * static_cast<double>(state.iterations());
  state.counters["lines/s"] = lines / times.seconds;
  state.counters["lines/cpu_s"] = lines / times.cpu_seconds;
  state.counters["peak_MB_over_start"] = static_cast<double>(times.peak) / (1 << 20);
}
BENCHMARK(BM_TaskRunImport)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Target: the analysis engine's rate for a level, >= 6 M hits per second a
// pass.
void BM_TaskRunReport(benchmark::State& state) {
  TTaskRunBench bench;
  bench.Module().RunTask(&bench.ImportTask());
  if (bench.Failed()) {
    state.SkipWithError("the import failed");
    return;
  }
  TBatchTask& task = bench.ReportTask();
  TTaskRunTimes times;
  int64_t passes = 0;
  for (auto _ : state) {
    if (!RunTimedTask(state, bench, task, times)) return;
    passes += bench.Reports().EngineRuns();
  }
  const double hits = static_cast<double>(bench.StoredHits());
  state.counters["hits/s_per_pass"] = hits * static_cast<double>(passes) / times.seconds;
  state.counters["passes"] = static_cast<double>(passes) / static_cast<double>(state.iterations());
  state.counters["peak_MB_over_start"] = static_cast<double>(times.peak) / (1 << 20);
}
BENCHMARK(BM_TaskRunReport)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
