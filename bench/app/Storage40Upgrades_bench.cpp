// A version-4.0 storage of 1 M generated hits over ten days converted into
// a current storage, as the storage upgrade runs it (its worker, the store
// writer's interning and blocks): hits per second and per processor second,
// allocations per hit and the peak memory over the start. The goal is 1.5 M
// hits a processor second, with memory that does not grow with the hits.
// Half a million hits are converted as well, so the two peaks can be
// compared.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>
#include <string>

#include "app/AppClasses.h"
#include "app/modules/Storage40Upgrades.h"
#include "bench/app/ImportBenches.h"
#include "bench/model/CountingNew.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "reports/ReportClasses.h"
#include "tests/upgrades/StorageWriters.h"
#include "upgrades/UpgradeClasses.h"

namespace {

namespace fs = std::filesystem;
using namespace upgrade_writers;

constexpr int32_t kUpgradeBenchDays = 10;
constexpr int32_t kUpgradeBenchFirstDay = 45000;

// A storage of `hits` hits at `path`: users, hosts and pages repeat as a
// proxy's do.
std::string WriteBenchStorage40(const std::string& path, int64_t hits) {
  std::map<std::string, std::string> files;
  files[""] = StorageHeader(13, "Bench", "TLoader");
  std::vector<int32_t> days;
  const int64_t per_day = hits / kUpgradeBenchDays;
  for (int32_t d = 0; d < kUpgradeBenchDays; ++d) {
    const int32_t day = kUpgradeBenchFirstDay + d;
    days.push_back(day);
    std::string plain;
    for (int64_t i = 0; i < per_day; ++i) {
      THit40 hit;
      hit.date_time = day + static_cast<double>(i) / static_cast<double>(per_day);
      hit.source = "user" + std::to_string(i % 500);
      hit.source_address = 0x0A000000u + static_cast<uint32_t>(i % 500);
      hit.destination = "site" + std::to_string(i * 7 % 3000) + ".example.com";
      hit.destination_port = 80;
      hit.resource = "/page/" + std::to_string(i * 13 % 40000) + ".html";
      hit.query = i % 5 == 0 ? "q=" + std::to_string(i % 977) : "";
      hit.agent = "Agent/" + std::to_string(i % 17);
      hit.category = "Category" + std::to_string(i % 23);
      hit.bytes_out = static_cast<uint32_t>(1000 + i % 5000);
      hit.duration = static_cast<uint32_t>(i % 300);
      plain += Hit40Bytes(hit);
    }
    files[std::to_string(day)] = DayStoreBytes(13, plain);
  }
  files["_Periods"] = ZlibBlock(PeriodsBytes(days));
  files["_Inputs"] = "";
  WriteContainer(path, files);
  return path;
}

void ConvertGeneratedStorage40(benchmark::State& state) {
  static const bool registered = [] {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterUpgradesClasses();
    RegisterReportClasses();
    RegisterAppClasses();
    return true;
  }();
  (void)registered;
  const int64_t hits = state.range(0);
  const fs::path folder = fs::temp_directory_path() / ("upgrade-bench-" + std::to_string(hits));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string source = WriteBenchStorage40((folder / "old.Storage").string(), hits);
  double seconds = 0;
  double cpu_seconds = 0;
  int64_t allocations = 0;
  int64_t peak = 0;
  int64_t written = 0;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto upgrade = MakeRef<TTallador40to41Upgrade>();
    upgrade->SetPaths(source, (folder / ("new" + std::to_string(run++) + ".Storage")).string());
    upgrade->SetSleepInterval(5);
    const int64_t baseline = import_benches::CurrentMemory();
    import_benches::ResetPeakMemory();
    const int64_t allocations_before = counting_new::Allocations();
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpu_start = std::clock();
    state.ResumeTiming();
    upgrade->Run();
    state.PauseTiming();
    cpu_seconds += static_cast<double>(std::clock() - cpu_start) / CLOCKS_PER_SEC;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    allocations += counting_new::Allocations() - allocations_before;
    peak = std::max(peak, import_benches::PeakMemory() - baseline);
    written = upgrade->Position();
    if (!upgrade->Succeeded()) state.SkipWithError(upgrade->Message().c_str());
    state.ResumeTiming();
  }
  fs::remove_all(folder);
  const double converted = static_cast<double>(written) * static_cast<double>(state.iterations());
  state.counters["hits/s"] = converted / seconds;
  state.counters["hits/cpu_s"] = converted / cpu_seconds;
  state.counters["allocs/hit"] = static_cast<double>(allocations) / converted;
  state.counters["peak_MB_over_start"] = static_cast<double>(peak) / (1 << 20);
}
BENCHMARK(ConvertGeneratedStorage40)
    ->Name("BM_Storage40Upgrade")
    ->Arg(500000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
