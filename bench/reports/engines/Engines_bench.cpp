// The analysis engines over generated web-log storages: the store read
// alone (into the one reused hit), the read with the counting of a new
// analysis of the "Web Browsing Analysis" dimensions, the same with the
// profile look-up and its cache, and N equal storages on N workers (hits per
// second per worker, and the speed-up over one worker: a flat curve means
// shared state).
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

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "bench/model/WebDays.h"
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

constexpr int kDays = 7;

int64_t BenchHits() {
  const char* text = std::getenv("TALLADOR_BENCH_HITS");
  return text ? std::max<int64_t>(std::atoll(text), 1000) : 10000000;
}

int64_t PartHits() { return std::max<int64_t>(BenchHits() / 5, 1000); }

// The profiles the profiled runs classify with.
class TBenchContext : public TModelContext {
 public:
  TBenchContext() {
    profiles_->AddInclude("Images", ".gif");
    profiles_->AddInclude("Images", ".jpg");
    profiles_->AddInclude("Scripts", ".js");
    profiles_->AddInclude("Sections", "/section1");
    profiles_->AddExclude("Sections", "item9");
  }
  TProfiles* ApplicationProfiles() override { return profiles_.get(); }

 private:
  TRef<TProfiles> profiles_ = MakeRef<TProfiles>();
};

// The generated storages, in a temporary folder removed at exit.
class BenchStorages {
 public:
  BenchStorages() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterReportClasses();
    SetModelContext(&context_);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tallador-engines-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    main_ = Write(folder_ + "/Main.Storage", BenchHits());
    const std::string part = folder_ + "/Part0.Storage";
    Write(part, PartHits());
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    for (int i = 1; i < std::max(cores, 4); ++i) {
      std::filesystem::copy_file(part, folder_ + "/Part" + std::to_string(i) + ".Storage");
    }
  }
  ~BenchStorages() {
    SetModelContext(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // A storage object on a file, as the workspace holds it (loaded, closed).
  static TRef<TStorage> Load(const std::string& path) {
    TRef<TStorage> storage(new TStorage());
    storage->SetPath(path);
    storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
    storage->Open();
    storage->Load();
    storage->Close();
    return storage;
  }
  TRef<TStorage> Main() const { return Load(main_); }
  TRef<TStorage> Part(int i) const { return Load(folder_ + "/Part" + std::to_string(i) + ".Storage"); }

 private:
  // `count` hits of the generated day spread over kDays days.
  static std::string Write(const std::string& path, int64_t count) {
    bench_model::WebDay& day = bench_model::SharedDay();
    TRef<TStorage> storage(new TStorage());
    storage->SetPath(path);
    storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
    storage->CreateNew();
    storage->BeginUpdate();
    TRef<THitStore> store = MakeRef<THitStore>();
    store->SetStorage(storage.get());
    store->SetVolume(storage->Volume());
    store->ForWriting();
    TRef<THit> hit = MakeRef<THit>();
    const int64_t per_day = (count + kDays - 1) / kDays;
    for (int64_t n = 0; n < count; ++n) {
      day.Fill(*hit, n);
      hit->SetDateTime(hit->DateTime() + static_cast<double>(n / per_day));
      store->SelectDay(hit->GetDayNumber());
      store->WriteHit(*hit);
    }
    store->Close();
    storage->EndUpdate();
    storage->RebuildPeriods();
    storage->Save();
    storage->Close();
    return path;
  }

  TBenchContext context_;
  std::string folder_;
  std::string main_;
};

BenchStorages& Storages() {
  static BenchStorages storages;
  return storages;
}

TRef<TSummaryList> WebBrowsingList() { return engine_testing::WebBrowsingCollections(); }

// The dimensions of the "Web Browsing Analysis" style, as a new analysis
// counts them; without the profile categories when `categories` is false.
TRef<TLevel> WebBrowsingLevel(TCatalogue& catalogue, bool categories) {
  TRef<TSummaryList> list = WebBrowsingList();
  TRef<TLevel> level = MakeRef<TLevel>();
  level->SetName("Organization");
  for (int32_t i = 0; i < list->Count(); ++i) {
    auto& collection = static_cast<TSummaries&>(*list->Member(i));
    if (categories || !AdvCast<TCategories>(&collection)) level->AddSummaries(collection);
  }
  level->SetShowSummaries(true);
  level->Selects().SetCatalogue(&catalogue);
  return level;
}

// Runs `engine` over the storages once per iteration; hits per second per
// worker and allocations per hit.
void RunEngine(benchmark::State& state, TOutputEngine& engine, int64_t stored,
               const std::function<void()>& before) {
  TRef<TPeriodFilters> all_days = MakeRef<TPeriodFilters>();
  engine.SetPeriodFilter(all_days.get());
  engine.SetSleepInterval(1);
  int64_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine.SetActionCount(1);
    if (before) before();
    const int64_t before_allocations = counting_new::Allocations();
    state.ResumeTiming();
    engine.Run();
    state.PauseTiming();
    allocations += counting_new::Allocations() - before_allocations;
    state.ResumeTiming();
  }
  const int64_t hits = stored * static_cast<int64_t>(state.iterations());
  const int workers = engine.Storages().Count();
  state.SetItemsProcessed(hits);
  state.counters["hits_per_s_per_worker"] =
      benchmark::Counter(static_cast<double>(hits) / workers, benchmark::Counter::kIsRate);
  state.counters["allocs_per_hit"] = static_cast<double>(allocations) / static_cast<double>(hits);
}

void BM_StoreRead(benchmark::State& state) {
  TRef<TOutputEngine> engine = MakeRef<TOutputEngine>();
  engine->Storages().Add(Storages().Main().release());
  RunEngine(state, *engine, BenchHits(), [&] { engine->Reset(); });
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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
    ->ArgsProduct({{1, 2, 4, static_cast<int>(std::max(4u, std::thread::hardware_concurrency()))},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
