// The whole import as the program runs it: the real loader library bound
// from a private folder by the storages module, a generated Apache combined
// or Squid native log read, parsed, filtered and stored into a new storage
// by the input module's check action on its worker. Reported: lines per
// second of wall time and of the process's processor time (one worker does
// the work: per core), the process's peak memory during the import over
// its size before it, stored bytes per hit and allocations per line, and
// the distinct texts the dictionaries hold in memory after it with their
// bytes (the peak should grow with them only: compare the peaks of two
// sizes against their distinct texts for the bytes each costs beyond its
// text). Run each size in a process of its own for the peak: memory an
// import freed stays with the process and lowers the next one's.
//
// BM_WholeImport's Apache log draws its referrers from so many that they
// keep growing with its length; BM_WholeImportRepeatedLog imports an Apache
// log that repeats its first 65,536 lines' texts (a real log's shape: the
// same clients, pages and agents day after day) with times that go on, so
// its texts do not grow with its length.
//
// The engine is polled every 5 ms here instead of the views' 100 ms, so
// that the end of a run is seen at once.

#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/AppClasses.h"
#include "app/imports/CheckActions.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "bench/app/DeflateLevels.h"
#include "bench/app/ImportBenches.h"
#include "bench/app/LogGenerators.h"
#include "bench/model/CountingNew.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/loaders/Loaders.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/References.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "reports/ReportClasses.h"
#include "reports/tasks/InputTasks.h"

namespace {

namespace fs = std::filesystem;
using log_generators::TLogKind;

// The distinct texts of the dictionaries an import holds in memory whole,
// and their bytes. The resources and queries are left out: they hold one
// window of 500,000 texts in memory at a time, and write each full one out.
struct TDistinctTexts {
  int64_t count = 0;
  int64_t bytes = 0;
};

TDistinctTexts DistinctTexts(const TStorage& storage) {
  TDistinctTexts texts;
  for (const TReference* reference :
       {storage.Sources(), storage.Destinations(), storage.Agents(), storage.Referers(),
        storage.Extensions(), storage.Keywords(), storage.HTTPMethods(), storage.Profiles()}) {
    texts.count += reference->Count();
    for (int32_t i = 0; i < reference->Count(); ++i)
      texts.bytes += static_cast<int64_t>(reference->Text(i).size());
  }
  for (const TIPReference* addresses : {storage.SourceIP(), storage.DestinationIP()}) {
    texts.count += addresses->Count();
    texts.bytes += 4 * static_cast<int64_t>(addresses->Count());
  }
  return texts;
}

// Called on the imported storage before it is deleted, outside the timing.
using TAfterImport = std::function<void(TStorage&)>;

void ImportGeneratedLog(benchmark::State& state, TLogKind kind, int64_t lines,
                        int64_t repeat_every, const TAfterImport& after = {}) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  RegisterReportClasses();
  RegisterAppClasses();
  import_benches::TBenchFolder folder;
  const std::string loaders = folder.Sub("loaders");
  fs::copy_file(TALLADOR_LOADER_LIBRARY, loaders + "/libloader.so");
  fs::permissions(loaders + "/libloader.so", fs::perms::owner_all, fs::perm_options::replace);
  const std::string log = import_benches::WriteLog(folder.Sub("logs"), kind, lines, repeat_every);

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
  TDistinctTexts texts;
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
    baseline = import_benches::CurrentMemory();
    import_benches::ResetPeakMemory();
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
    peak = std::max(peak, import_benches::PeakMemory() - baseline);
    hits = storage->GetHits();
    texts = DistinctTexts(*storage);
    stored = static_cast<int64_t>(fs::file_size(storage->Path()));
    if (after) after(*storage);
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
  state.counters["distinct_texts"] = static_cast<double>(texts.count);
  state.counters["text_MB_in_memory"] = static_cast<double>(texts.bytes) / (1 << 20);
}

// Targets: >= 1.5 M lines per second of processor time (all threads), that
// is <= 0.67 us a line, for Squid and Apache at 1 M and 8 M lines; a peak
// that grows with the distinct texts only.
void BM_WholeImport(benchmark::State& state) {
  ImportGeneratedLog(state, static_cast<TLogKind>(state.range(0)), state.range(1), 0);
}
BENCHMARK(BM_WholeImport)
    ->ArgNames({"squid", "lines"})
    ->ArgsProduct({{0, 1}, {1 << 20, 8 << 20}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Target: the same peak at 1 M and 8 M lines, the texts being the same.
void BM_WholeImportRepeatedLog(benchmark::State& state) {
  ImportGeneratedLog(state, TLogKind::ApacheCombined, state.range(0), 1 << 16);
}
BENCHMARK(BM_WholeImportRepeatedLog)
    ->ArgName("lines")
    ->Arg(1 << 20)
    ->Arg(8 << 20)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The day stores of a whole import deflated again at each level from 1 to
// 6 and by the hit stores' record encoder: stored bytes per hit of the whole
// storage that way and the processor time of deflating per hit (see
// DeflateLevels.h). Every stream of the record encoder is inflated again
// and compared, and its bytes are checked against what the import stored.
void BM_DeflateLevelsOfImport(benchmark::State& state) {
  const auto kind = static_cast<TLogKind>(state.range(0));
  std::vector<deflate_levels::TLevelFigures> figures;
  deflate_levels::TLevelFigures records;
  int64_t stored = 0;
  int64_t days_stored = 0;
  uint64_t hits = 0;
  bool same = true;
  ImportGeneratedLog(state, kind, state.range(1), 0, [&](TStorage& storage) {
    stored = static_cast<int64_t>(fs::file_size(storage.Path()));
    hits = storage.GetHits();
    const auto days = deflate_levels::DayStorePlains(storage, days_stored);
    figures = deflate_levels::DeflateAtLevels(days, 1, 6);
    TRef<TRecordDeflateCompressor> deflater(new TRecordDeflateCompressor());
    records = deflate_levels::DeflateDays(days, 0, [&](const uint8_t* data, int32_t count) {
      return deflater->Compress(data, count);
    });
    TRef<TDeflateCompressor> inflater(new TDeflateCompressor());
    inflater->SetDecompressLimit(TCompressed::kMaxBlockSize);
    deflate_levels::DeflateDays(days, 0, [&](const uint8_t* data, int32_t count) {
      const int32_t length = deflater->Compress(data, count);
      same = same && inflater->Decompress(deflater->GetBuffer(), length) == count &&
             std::memcmp(inflater->GetBuffer(), data, static_cast<std::size_t>(count)) == 0;
      return length;
    });
  });
  if (!same) {
    state.SkipWithError("the record encoder's streams do not inflate to the blocks");
    return;
  }
  if (figures.empty() || hits == 0) return;
  const double per_hit = 1.0 / static_cast<double>(hits);
  // The day stores deflated again by the record encoder are the bytes the
  // import wrote (the blocks are cut alike): checked here.
  if (records.stored != days_stored) {
    state.SkipWithError("the day stores deflated again differ from the stored ones");
    return;
  }
  const int64_t other = stored - days_stored;
  for (const deflate_levels::TLevelFigures& level : figures) {
    const std::string name = "L" + std::to_string(level.level);
    state.counters[name + "_bytes/hit"] = static_cast<double>(other + level.stored) * per_hit;
    state.counters[name + "_us/hit"] = level.cpu_seconds * 1e6 * per_hit;
  }
  state.counters["records_bytes/hit"] = static_cast<double>(other + records.stored) * per_hit;
  state.counters["records_us/hit"] = records.cpu_seconds * 1e6 * per_hit;
  // The day stores alone: the storage's file grows by whole reserved
  // extents, which hide a change of a few bytes a hit in the figures above.
  state.counters["records_days_bytes/hit"] = static_cast<double>(records.stored) * per_hit;
}
BENCHMARK(BM_DeflateLevelsOfImport)
    ->ArgNames({"squid", "lines"})
    ->ArgsProduct({{0, 1}, {1 << 20}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
