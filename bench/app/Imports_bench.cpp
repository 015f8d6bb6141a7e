// The whole import as the program runs it: the real loader library bound
// from a private folder by the storages module, a generated Apache combined
// or Squid native log read, parsed, filtered and stored into a new storage
// by the input module's check action on its worker. Reported: lines per
// second of wall time and of the process's processor time (one worker does
// the work: per core), the process's peak memory during the import over
// its size before it, stored bytes per hit and allocations per line.
//
// The engine is polled every 5 ms here instead of the views' 100 ms, so
// that the end of a run is seen at once.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "app/AppClasses.h"
#include "app/imports/CheckActions.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "bench/app/LogGenerators.h"
#include "bench/model/CountingNew.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/loaders/Loaders.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "reports/ReportClasses.h"
#include "reports/tasks/InputTasks.h"

namespace {

namespace fs = std::filesystem;
using log_generators::TLogKind;

// A private folder for the run, removed at the end.
class TBenchFolder {
 public:
  TBenchFolder() {
    std::random_device seed;
    path_ = fs::temp_directory_path() / ("tallador-imports-" + std::to_string(seed()));
    fs::create_directories(path_);
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::replace);
  }
  ~TBenchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  std::string Sub(const std::string& name) const {
    const fs::path sub = path_ / name;
    fs::create_directories(sub);
    fs::permissions(sub, fs::perms::owner_all, fs::perm_options::replace);
    return sub.string();
  }

 private:
  fs::path path_;
};

std::string WriteLog(const std::string& folder, TLogKind kind, int64_t lines) {
  const std::string path = folder + (kind == TLogKind::ApacheCombined ? "/access.log" : "/squid.log");
  std::ofstream out(path, std::ios::binary);
  log_generators::TLogWriter writer(kind);
  std::string block;
  for (int64_t i = 0; i < lines; ++i) {
    writer.AppendLine(block, i, lines);
    if (block.size() > (1 << 20)) {
      out << block;
      block.clear();
    }
  }
  out << block;
  return path;
}

// A size line of /proc/self/status ("VmHWM", the peak resident memory;
// "VmRSS", the current) in bytes.
int64_t StatusBytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stoll(line.substr(key.size() + 1)) * 1024;
  }
  return 0;
}
int64_t PeakMemory() { return StatusBytes("VmHWM"); }
int64_t CurrentMemory() { return StatusBytes("VmRSS"); }
// The peak starts again from the current size.
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_WholeImport(benchmark::State& state) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
  RegisterAppClasses();
  const auto kind = static_cast<TLogKind>(state.range(0));
  const int64_t lines = state.range(1);
  TBenchFolder folder;
  const std::string loaders = folder.Sub("loaders");
  fs::copy_file(TALLADOR_LOADER_LIBRARY, loaders + "/libloader.so");
  fs::permissions(loaders + "/libloader.so", fs::perms::owner_all, fs::perm_options::replace);
  const std::string log = WriteLog(folder.Sub("logs"), kind, lines);

  auto storages = MakeRef<TStoragesModule>();
  storages->Storages().SetFolder(folder.Sub("storages"));
  storages->LoaderEngine().SetLibraryFolder(loaders);
  storages->Load();
  auto task = MakeRef<TInputTask>();
  double seconds = 0;
  double cpu_seconds = 0;
  int64_t peak = 0;
  int64_t baseline = 0;
  int64_t allocations = 0;
  uint64_t hits = 0;
  int64_t stored = 0;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string name = "Bench" + std::to_string(run++);
    TStorage* storage = storages->CreateStorage(storages->Storages().Path(name));
    if (!storage) {
      state.SkipWithError("the storage could not be made");
      return;
    }
    storage->SetLoader(storages->LoaderEngine()
                           .LoaderFor(kind == TLogKind::ApacheCombined ? "Apache" : "Squid Proxy")
                           .release());
    storage->Inputs()->AddFile(log);
    auto inputs = MakeRef<TInputModule>();
    inputs->SetInputTask(task.get());
    inputs->Engine().SetSleepInterval(5);
    inputs->SetStorage(storage);
    baseline = CurrentMemory();
    ResetPeakMemory();
    const int64_t allocations_before = counting_new::Allocations();
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    state.ResumeTiming();
    inputs->Reset();
    inputs->ImportNew();
    inputs->Finish();
    state.PauseTiming();
    cpu_seconds += static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += counting_new::Allocations() - allocations_before;
    peak = std::max(peak, PeakMemory() - baseline);
    hits = storage->GetHits();
    stored = static_cast<int64_t>(fs::file_size(storage->Path()));
    storages->DeleteStorage(storage);
    state.ResumeTiming();
  }
  if (hits != static_cast<uint64_t>(lines)) {
    state.SkipWithError(("stored " + std::to_string(hits) + " hits of " +
                         std::to_string(lines) + " lines").c_str());
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["lines/s"] = static_cast<double>(lines) * runs / seconds;
  // The worker does the work; the main thread only polls.
  state.counters["lines/cpu_s"] = static_cast<double>(lines) * runs / cpu_seconds;
  state.counters["peak_MB_over_start"] = static_cast<double>(peak) / (1 << 20);
  state.counters["bytes/hit"] = static_cast<double>(stored) / static_cast<double>(hits);
  state.counters["allocs/line"] =
      static_cast<double>(allocations) / (static_cast<double>(lines) * runs);
}
BENCHMARK(BM_WholeImport)
    ->ArgNames({"squid", "lines"})
    ->ArgsProduct({{0, 1}, {1 << 20, 8 << 20}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
