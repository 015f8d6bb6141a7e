// Levels fed from storages of generated web-log days: a root level of every
// dimension shown by default but categories (profiling is measured apart)
// fed from the day stores and fed hits already read (decoded); 1,000
// sibling user levels fed by key; sessions and page views; the bytes a
// level showing individual hits keeps per hit; four clones on four
// storages and threads against one; and the page analysis of an import.

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "bench/model/ResidentMemory.h"
#include "bench/model/FilledRings.h"
#include "bench/model/WebDays.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/Catalogues.h"
#include "model/selection/PeriodFilters.h"
#include "model/storage/Storages.h"
#include "model/summaries/Categories.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Levels.h"
#include "model/summaries/PageAnalyses.h"
#include "model/summaries/PoolReserves.h"
#include "model/summaries/Users.h"
#include "tests/model/storage/StoredHits.h"

namespace {

constexpr int64_t kStoreHits = 1000000;
constexpr int kDays = 3;

class LevelsBenchFolder {
 public:
  LevelsBenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallador-levels-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
  }
  ~LevelsBenchFolder() { std::filesystem::remove_all(folder_); }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

 private:
  std::string folder_;
};

LevelsBenchFolder& Folder() {
  static LevelsBenchFolder folder;
  return folder;
}

// A closed storage of `count` generated hits over three days, hit numbers
// starting at `first`.
TRef<TStorage> ImportStorage(const std::string& name, int64_t count, int64_t first = 0) {
  RegisterModelClasses();
  const int64_t per_day = (count + kDays - 1) / kDays;
  return stored_hits::WriteStorage(Folder().Path(name), count, [&](THit& hit, int64_t n) {
    bench_model::SharedDay().Fill(hit, first + n);
    hit.SetDateTime(hit.DateTime() + static_cast<double>(n / per_day));
  });
}

TStorage& SharedStorage() {
  static TRef<TStorage> storage = ImportStorage("Levels.Storage", kStoreHits);
  return *storage;
}

TCatalogue& Catalogue() {
  static TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  return *catalogue;
}

TRef<TLevel> NewLevel(const std::string& name) {
  auto level = MakeRef<TLevel>();
  level->SetName(name);
  level->Selects().SetCatalogue(&Catalogue());
  return level;
}

// Every dimension shown by default, categories left out.
TRef<TLevel> DefaultLevel() {
  TRef<TLevel> level = NewLevel("Organization");
  const TDrilldowns& drilldowns = ModelContext().DrilldownCatalogue();
  for (int32_t i = 0; i < drilldowns.Count(); ++i) {
    const TDrilldown& drilldown = *drilldowns.GetDrilldown(i);
    if (!drilldown.ShownByDefault() || drilldown.SummaryClass() == &TCategories::SummariesClass()) {
      continue;
    }
    level->AddSummaries(*drilldown.CreateSummaries());
  }
  level->SetShowSummaries(true);
  return level;
}

// Every hit of the storage read into one reused bound hit and handed to
// `feed`. Answers the hits read.
template <class Feed>
int64_t ReadStorage(TStorage& storage, Feed&& feed) {
  auto hit = MakeRef<TTalladorHit>();
  return stored_hits::ReadStoredHits(storage, *hit, feed);
}

// The pool reserve of the benchmarks' worker (the calling thread), kept
// from pass to pass as an engine keeps each worker's: a pass after the
// first builds its items, spans and tables on pages it has written before.
TPoolReserve* WorkerReserve() {
  static TPoolReserve* reserve = TPoolReserve::New();
  return reserve;
}

// Page faults the process has taken so far (minor and major): the fresh
// pages a pass touches.
int64_t LevelsPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<int64_t>(usage.ru_minflt) + usage.ru_majflt;
}

// The analysis of a storage into `root`, as a worker runs it: its pool
// blocks from `reserve` when one is given.
int64_t Analyse(TSummary& root, TStorage& storage, TPoolReserve* reserve = nullptr) {
  TPoolReserveScope reserve_scope(reserve);
  storage.Open();
  root.SetFirstDay(bench_model::WebDay::kDay);
  root.SetLastDay(bench_model::WebDay::kDay + kDays - 1);
  root.SetStorage(&storage);
  root.Prepare();
  const int64_t read = ReadStorage(storage, [&](THit& hit) { root.AddHit(hit); });
  root.Complete();
  storage.Close();
  return read;
}

// The stored blocks of the storage, read once: hits as a reader hands them
// on once decompressed.
struct DecodedHits {
  std::vector<uint8_t> blocks;
  int64_t count = 0;
};

DecodedHits& Decoded() {
  static DecodedHits decoded = [] {
    DecodedHits made;
    TStorage& storage = SharedStorage();
    storage.Open();
    made.count = ReadStorage(storage, [&](THit& hit) {
      const std::size_t at = made.blocks.size();
      made.blocks.resize(at + THitBlock::kSize);
      hit.SaveBlock(made.blocks.data() + at);
    });
    storage.Close();
    return made;
  }();
  return decoded;
}

// Feeds the decoded hits to `root` (prepared over the open shared storage).
int64_t FeedDecoded(TSummary& root, benchmark::State& state) {
  TStorage& storage = SharedStorage();
  storage.Open();
  root.SetFirstDay(bench_model::WebDay::kDay);
  root.SetLastDay(bench_model::WebDay::kDay + kDays - 1);
  root.SetStorage(&storage);
  root.Prepare();
  auto hit = MakeRef<TTalladorHit>();
  hit->SetStorage(&storage);
  const DecodedHits& decoded = Decoded();
  state.ResumeTiming();
  for (int64_t n = 0; n < decoded.count; ++n) {
    hit->LoadBlock(decoded.blocks.data() + n * THitBlock::kSize);
    root.AddHit(*hit);
  }
  root.Complete();
  state.PauseTiming();
  storage.Close();
  return decoded.count;
}

void BM_LevelFromStore(benchmark::State& state) {
  TStorage& storage = SharedStorage();
  int64_t read = 0;
  int64_t faults = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TRef<TLevel> level = DefaultLevel();
    const int64_t before = LevelsPageFaults();
    state.ResumeTiming();
    read += Analyse(*level, storage, WorkerReserve());
    state.PauseTiming();
    faults += LevelsPageFaults() - before;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(read);
  state.counters["faults_per_pass"] =
      static_cast<double>(faults) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelFromStore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LevelDecodedHits(benchmark::State& state) {
  Decoded();
  int64_t read = 0;
  // Made while counting, from Prepare to Complete: per distinct key only.
  int64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TRef<TLevel> level = DefaultLevel();
    const int64_t before = counting_new::Allocations();
    TPoolReserveScope reserve(WorkerReserve());
    read += FeedDecoded(*level, state);
    allocations += counting_new::Allocations() - before;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(read);
  state.counters["allocs_per_hit"] =
      read > 0 ? static_cast<double>(allocations) / static_cast<double>(read) : 0;
}
BENCHMARK(BM_LevelDecodedHits)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 sibling levels, one per user (a user filter and a period filter
// each), fed by key.
void BM_SiblingLevelsByKey(benchmark::State& state) {
  Decoded();
  auto users = MakeRef<TUsers>();
  int64_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto branch = MakeRef<TLevels>();
    branch->Selects().SetCatalogue(&Catalogue());
    for (int i = 0; i < 1000; ++i) {
      const std::string name = "user" + std::to_string(i * 7919 % 100000);
      TRef<TLevel> level = NewLevel(name);
      level->Selects().Add(*users->Filter(*users->Force(name)));
      auto days = MakeRef<TDatesFilter>();
      days->AddRange(bench_model::WebDay::kDay, bench_model::WebDay::kDay + 1);
      level->Selects().Add(*days);
      level->AddSummaries(*ModelContext().DrilldownCatalogue().CreateByName("Sites"));
      level->SetShowSummaries(true);
      branch->AddLevel(*level);
    }
    read += FeedDecoded(*branch, state);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(read);
}
BENCHMARK(BM_SiblingLevelsByKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sessions of users and the page views of the level.
void BM_SessionsAndPageViews(benchmark::State& state) {
  Decoded();
  int64_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TRef<TLevel> level = NewLevel("Organization");
    level->AddSummaries(*ModelContext().DrilldownCatalogue().CreateByName("Sessions"));
    level->SetShowSummaries(true);
    level->SetShowPages(true);
    read += FeedDecoded(*level, state);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(read);
}
BENCHMARK(BM_SessionsAndPageViews)->Unit(benchmark::kMillisecond)->UseRealTime();

// A level showing the individual hits of the whole storage.
void BM_LevelKeepingHits(benchmark::State& state) {
  Decoded();
  int64_t read = 0;
  double bytes_per_hit = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TRef<TLevel> level = NewLevel("Organization");
    level->SetShowHits(true);
    const int64_t fed = FeedDecoded(*level, state);
    read += fed;
    bytes_per_hit = static_cast<double>(level->GetHits().BytesKept()) / static_cast<double>(fed);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(read);
  state.counters["bytes_kept_per_hit"] = bytes_per_hit;
}
BENCHMARK(BM_LevelKeepingHits)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// `workers` storages of a third of the shared storage's hits each, analysed
// by a clone of one root on a thread each, then merged.
void BM_ClonesOnThreads(benchmark::State& state) {
  const auto workers = static_cast<int>(state.range(0));
  static std::vector<TRef<TStorage>> storages;
  while (static_cast<int>(storages.size()) < workers) {
    const auto n = static_cast<int64_t>(storages.size());
    storages.push_back(ImportStorage("Clone" + std::to_string(n) + ".Storage", kStoreHits / 2,
                                     n * kStoreHits));
  }
  int64_t read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    TRef<TLevel> root = DefaultLevel();
    std::vector<TRef<TLevel>> roots = {root};
    for (int i = 1; i < workers; ++i) roots.emplace_back(AdvClone(root.get()));
    std::vector<int64_t> counts(static_cast<std::size_t>(workers));
    state.ResumeTiming();
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i) {
      threads.emplace_back([&, i] {
        counts[static_cast<std::size_t>(i)] =
            Analyse(*roots[static_cast<std::size_t>(i)], *storages[static_cast<std::size_t>(i)]);
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 1; i < workers; ++i) root->Merge(*roots[static_cast<std::size_t>(i)]);
    for (int64_t count : counts) read += count;
  }
  state.SetItemsProcessed(read);
}
BENCHMARK(BM_ClonesOnThreads)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

using bench_model::ResidentBytes;

// The page analysis of an import over a log of `range(0)` hits (one day
// after another): memory stays flat however long the log.
void BM_PageAnalysis(benchmark::State& state) {
  const int64_t count = state.range(0);
  bench_model::FilledRing ring(bench_model::SharedDay());
  int64_t pages = 0, growth = 0, most_in_use = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto analysis = MakeRef<TPageAnalysis>();
    analysis->SetCallback([&](TPage&) { ++pages; });
    const int64_t before = ResidentBytes();
    state.ResumeTiming();
    analysis->Start();
    for (int64_t n = 0; n < count; ++n) {
      THit& hit = ring.At(state, n);
      hit.SetDateTime(hit.DateTime() + static_cast<double>(n / bench_model::WebDay::kHitsPerDay));
      analysis->AddHit(hit);
    }
    state.PauseTiming();
    growth = ResidentBytes() - before;
    most_in_use = analysis->Pool().MostInUse();
    state.ResumeTiming();
    analysis->Finish();
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
  state.counters["resident_growth_MB"] = static_cast<double>(growth) / (1 << 20);
  state.counters["most_pages_open"] = static_cast<double>(most_in_use);
}
BENCHMARK(BM_PageAnalysis)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
