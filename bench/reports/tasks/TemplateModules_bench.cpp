// A report from the shipped "Users and sites" template over the engines
// benchmark's storage (bench/reports/WebStorages.h), written as text: the
// template module's Reset, Generate and Finish.
//
// The template has two depths: the top level, then one level per user row
// (the ten busiest users), each counted in one more pass over the storage.
// hits_per_s_per_pass is the stored hits times the passes over the time, per
// worker: it should stay at the rate of the analysis engine's own runs
// (Engines_bench), since the report adds nothing per hit. resident_MB is
// the process's resident memory after the run: flat in the number of rows
// below depth 2, whose levels are freed as they are written.

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/model/ResidentMemory.h"
#include "bench/reports/WebStorages.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Metrics.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Templates.h"

namespace {

std::string ShippedTemplates() {
  return (std::filesystem::path(TALLADOR_SOURCE_FOLDER) /
          "data/Defaults/Configuration/Default.Templates")
      .string();
}

void BM_GenerateShippedTemplate(benchmark::State& state) {
  bench_reports::BenchStorages& storages = bench_reports::Storages();
  TRef<TStorage> main = storages.Main();
  auto workspace = MakeRef<TStorages>();
  workspace->Add(AdvLink(main.get()));
  auto templates = MakeRef<TTemplates>();
  templates->LoadFromFile(ShippedTemplates());
  TTemplate* shipped = templates->Find("Users and sites");
  if (!shipped) {
    state.SkipWithError("no shipped template");
    return;
  }
  const std::string reports =
      (std::filesystem::temp_directory_path() / "tallador-template-bench").string() + "/";
  std::filesystem::create_directories(reports);
  auto catalogue = MakeRef<TCatalogue>();
  auto metrics = MakeRef<TMetrics>();
  auto module = MakeRef<TTemplateModule>();
  module->SetStorages(workspace.get());
  module->SetTemplates(templates.get());
  module->SetCatalogue(catalogue.get());
  module->SetMetrics(metrics.get());
  module->SetReportsFolder(reports);
  module->SetScheduledRun(true);
  TReportTask& task = module->ReportTask();
  task.StorageNames().AddNew(main->Path(), false);
  task.TemplateName = shipped->Name();
  task.TemplateInstance().Assign(shipped);
  task.Publish().Format = 3;
  task.Publish().Prefix = false;
  task.Publish().DocumentName = "Bench";
  task.Publish().Display().SetEnabled(false);

  int64_t passes = 0;
  for (auto _ : state) {
    module->Reset();
    if (!module->Generate()) state.SkipWithError("the report was not made");
    module->Finish();
    passes += module->EngineRuns();
  }
  const int64_t hits = bench_reports::BenchHits() * passes;
  state.SetItemsProcessed(hits);
  state.counters["passes"] = static_cast<double>(passes) / static_cast<double>(state.iterations());
  state.counters["hits_per_s_per_pass"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kIsRate);
  state.counters["resident_MB"] = static_cast<double>(bench_model::ResidentBytes()) / 1048576.0;
  std::error_code ignored;
  std::filesystem::remove_all(reports, ignored);
}
BENCHMARK(BM_GenerateShippedTemplate)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
