// The output engine over storages written through the model: which stores
// are read and in what order, damaged stores, period filters and the
// profilers lent for a run.

#include "reports/engines/OutputEngines.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/hits/TalladorHits.h"
#include "model/selection/Profilers.h"
#include "model/selection/Profiles.h"
#include "reports/engines/ProfilerSources.h"
#include "tests/reports/engines/EngineTesting.h"

namespace {

// Records what the worker hands to the per-hit step.
class TRecordingAction : public TOutputAction {
  ADV_CLASS(TRecordingAction, TOutputAction)

  void ResolveProfile(TTalladorHit& hit) override {
    // The inherited step goes first because it settles the category; recording before it would
    // miss what profiling assigned.
    inherited::ResolveProfile(hit);
    days.push_back(hit.GetDayNumber());
    categories.emplace_back(hit.Category());
    if (hit.HasContent()) content_paths.push_back(hit.StoragePath());
    // Runs after the hit is recorded, so a callback that looks at days.size() already counts the
    // current hit.
    if (after_hit) after_hit(hit);
  }

  // Called after each hit is recorded.
  std::function<void(TTalladorHit&)> after_hit;
  // days and categories get one entry per hit and share their indexes; content_paths grows only
  // for hits with content, so its indexes do not line up with theirs.
  std::vector<int32_t> days;
  std::vector<std::string> categories;
  std::vector<std::string> content_paths;
};

// Makes the engine create recording actions through ActionClass, which is what allows the
// unchecked cast in Recorded.
class TRecordingEngine : public TOutputEngine {
  ADV_CLASS(TRecordingEngine, TOutputEngine)

  TAdvClass ActionClass() const override { return &TRecordingAction::ClassInfo(); }
  TRecordingAction& Recorded(int32_t index) const {
    return static_cast<TRecordingAction&>(*GetOutputAction(index));
  }
};

// Lends one shared profiler and counts the calls.
class TCountingSource : public TProfilerSource {
 public:
  // The source owns the shared profiler beyond any run, so it has to outlive the engines that
  // borrow from it; the tests declare it before them.
  ~TCountingSource() override { AdvFree(shared_); }
  TProfiler* AcquireProfiler() override {
    ++acquired;
    // Made on the first call and handed out again later, so a second loop over the same source
    // meets the same profiler.
    if (!shared_) shared_ = MakeRef<TProfiler>().release();
    return shared_;
  }
  void ReleaseProfiler(TProfiler* profiler) override {
    // Identity decides the ownership: the shared profiler comes back to be kept, while any other
    // is handed over for good and freed here.
    if (profiler == shared_) {
      ++released_shared;
    } else {
      ++released_own;
      profiler->Free();
    }
  }
  TProfiler* Shared() const { return shared_; }

  int acquired = 0;
  int released_shared = 0;
  int released_own = 0;

 private:
  TProfiler* shared_ = nullptr;
};

class OutputEngine : public engine_testing::EngineFixture {
 protected:
  // An engine with an action count of 1 whatever the number of storages; preparing it adds actions
  // until each storage has its own. The filter is an empty list, which accepts every day, and the
  // fixture keeps it alive.
  TRef<TRecordingEngine> NewEngine(const std::vector<TStorage*>& storages) {
    TRef<TRecordingEngine> engine = MakeRef<TRecordingEngine>();
    engine->SetActionCount(1);
    engine->SetSleepInterval(1);
    for (TStorage* storage : storages) engine->Storages().Add(AdvLink(storage));
    engine->SetPeriodFilter(all_days_.get());
    return engine;
  }
};

}  // namespace

TEST_F(OutputEngine, ReadsTheNewestDayFirstAndSkipsContentStores) {
  TRef<TStorage> storage = WriteStorage("A.Storage", {{45000, 0, 2}, {45001, 10, 3}}, 45001);
  TRef<TRecordingEngine> engine = NewEngine({storage.get()});
  ASSERT_TRUE(engine->Ready());
  engine->Run();

  TRecordingAction& action = engine->Recorded(0);
  EXPECT_EQ(action.days, (std::vector<int32_t>{45001, 45001, 45001, 45000, 45000}));
  EXPECT_EQ(action.content_paths, std::vector<std::string>{storage->Path()});
  // The content store of day 45001 is not counted: two stores of hits, although content was
  // written too.
  EXPECT_EQ(engine->GetStoreCount(), 2);
  EXPECT_EQ(engine->Periods().Description().substr(0, 6), "2 days");
  EXPECT_FALSE(engine->IsIncomplete());
  EXPECT_EQ(action.Position(), action.Total());
  EXPECT_EQ(action.categories[0], "") << "without profiling hits keep their stored texts";
  EXPECT_EQ(action.LookupCount(), 0);
}

TEST_F(OutputEngine, ADamagedStoreCountsAgainstItsDayAndTheOthersAreRead) {
  TRef<TStorage> storage =
      WriteStorage("A.Storage", {{45000, 0, 2}, {45001, 10, 3}, {45002, 20, 4}});
  DamageDay(*storage, 45001);
  TRef<TRecordingEngine> engine = NewEngine({storage.get()});
  engine->Run();

  // The four hits of 45002 are followed at once by the two of 45000: the damaged day in the middle
  // delivers no hit and does not end the run.
  EXPECT_EQ(engine->Recorded(0).days,
            (std::vector<int32_t>{45002, 45002, 45002, 45002, 45000, 45000}));
  EXPECT_EQ(engine->Errors().Cardinality(), 1);
  EXPECT_TRUE(engine->Errors().Contains(45001));
  EXPECT_TRUE(engine->IsIncomplete());
  // Read back from the file, so the issue count checked below must have been saved and not just be
  // held by the storage in memory.
  TRef<TStorage> saved = Reload(*storage);
  TPeriods& periods = *saved->Periods();
  ASSERT_GE(periods.IndexOfDay(45001), 0);
  EXPECT_EQ(periods.GetPeriod(periods.IndexOfDay(45001))->Issues(), 1) << "saved with the storage";
  EXPECT_EQ(periods.GetPeriod(periods.IndexOfDay(45000))->Issues(), 0);
}

TEST_F(OutputEngine, AFilterAcceptingNoDayReadsNothing) {
  TRef<TStorage> storage = WriteStorage("A.Storage", {{45000, 0, 2}});
  auto none = MakeRef<TAbsoluteFilter>();
  // The range from 1 to 2 lies far below day 45000, so the only store is left out.
  none->SetStart(1);
  none->SetFinish(2);
  auto filters = MakeRef<TPeriodFilters>();
  filters->Add(none.release());
  TRef<TRecordingEngine> engine = NewEngine({storage.get()});
  engine->SetPeriodFilter(filters.get());
  engine->Run();

  EXPECT_EQ(engine->GetStoreCount(), 0);
  EXPECT_EQ(engine->Periods().Count(), 0);
  EXPECT_TRUE(engine->Recorded(0).days.empty());
  // A run that read nothing also counts as incomplete, even without a damaged store.
  EXPECT_TRUE(engine->IsIncomplete());
}

TEST_F(OutputEngine, EachStorageIsReadByAnActionOnItsOwnWorker) {
  TRef<TStorage> a = WriteStorage("A.Storage", {{45000, 0, 2}});
  TRef<TStorage> b = WriteStorage("B.Storage", {{45003, 0, 3}, {45004, 0, 1}});
  TRef<TRecordingEngine> engine = NewEngine({a.get(), b.get()});
  engine->Run();

  ASSERT_EQ(engine->Actions()->Count(), 2);
  EXPECT_EQ(engine->Adapters()->Count(), 2);
  // Actions stand in the order in which the storages were added, and the newest day comes first
  // within each storage, not across them.
  EXPECT_EQ(engine->Recorded(0).days, (std::vector<int32_t>{45000, 45000}));
  EXPECT_EQ(engine->Recorded(1).days, (std::vector<int32_t>{45004, 45003, 45003, 45003}));
  EXPECT_EQ(engine->GetStoreCount(), 3);
}

// The shared profiler goes to the first worker only; a second run without
// profiling borrows and releases nothing.
TEST_F(OutputEngine, ProfilersAreLentForAProfilingRunOnly) {
  TRecordingContext context;
  TRef<TProfiles> profiles = MakeRef<TProfiles>();
  profiles->AddInclude("Pages", "/p/");
  context.profiles = profiles.get();
  TRef<TStorage> a = WriteStorage("A.Storage", {{45000, 1, 6}});
  TRef<TStorage> b = WriteStorage("B.Storage", {{45001, 1, 6}});
  TCountingSource source;
  TRef<TRecordingEngine> engine = NewEngine({a.get(), b.get()});
  engine->SetProfilerSource(&source);
  engine->Prepare();  // makes the second action
  engine->CloseStorages();
  // Profiling is set per action, so both must exist by now; the storages were closed again because
  // Run starts from closed ones.
  for (int32_t i = 0; i < 2; ++i) engine->GetOutputAction(i)->SetProfiling(true);
  engine->Run();

  // The second worker's profiler does not come from AcquireProfiler, yet it is given back through
  // ReleaseProfiler: one acquired, two released.
  EXPECT_EQ(source.acquired, 1);
  EXPECT_EQ(source.released_shared, 1);
  EXPECT_EQ(source.released_own, 1) << "the second worker classified with its own profiler";
  EXPECT_FALSE(source.Shared()->IsOpen());
  // Hit 1 (host1.example/p/1.html) is classified; hit 6 carries "News".
  EXPECT_EQ(engine->Recorded(0).categories,
            (std::vector<std::string>{"Pages", "Pages", "Pages", "Pages", "Pages", "News"}));
  EXPECT_EQ(engine->Recorded(1).categories, engine->Recorded(0).categories);
  EXPECT_EQ(engine->GetOutputAction(0)->LookupCount(), 0) << "the cache is emptied after the run";

  for (int32_t i = 0; i < 2; ++i) {
    engine->GetOutputAction(i)->Reset();
    engine->GetOutputAction(i)->SetProfiling(false);
  }
  engine->Run();
  // The counters run on over both runs, so unchanged totals of one acquired and two released show
  // that the second run did neither.
  EXPECT_EQ(source.acquired, 1);
  EXPECT_EQ(source.released_shared + source.released_own, 2);
}

// Answers are remembered per (site, resource) index pair. With three
// resources to a window, the day read first reaches into a second window
// and the other day's pairs, indexed in the first, are then met again: the
// answers stay right. Clearing the dictionary between the two stores makes
// those indexes stand for nothing: the pairs are classified again instead of
// answered from before the reset.
TEST_F(OutputEngine, RememberedProfilesLastAcrossWindowsButNotAcrossAReset) {
  TRecordingContext context;
  TRef<TProfiles> profiles = MakeRef<TProfiles>();
  profiles->AddInclude("Ones", "/1.html");
  profiles->AddInclude("Threes", "/3.html");
  context.profiles = profiles.get();
  // Written in this order, the resources of hits 1, 3, 2 take window 0 and
  // hit 4's the next one.
  const std::vector<std::pair<int32_t, int>> written = {
      {45000, 1}, {45001, 1}, {45000, 3}, {45001, 3}, {45001, 2}, {45001, 4}};
  TRef<TStorage> storage =
      WriteStorageWith("A.Storage", [&written](TStorage& into, THitStore& store, THit& hit) {
        // Set before the first hit is written, since the window size decides which window each new
        // resource falls into.
        into.Resources()->SetWindowSize(3);
        for (const auto& [day, n] : written) {
          storage_testing::FillHit(hit, n);
          // A hit that brings its own category keeps it, as "News" does in the test above;
          // emptied, the profiles have to decide.
          hit.SetCategory("");
          hit.SetDateTime(day + n / 1440.0);
          store.SelectDay(day);
          store.WriteHit(hit);
        }
      });
  TCountingSource source;
  const std::string other = "Miscellaneous";  // the default profile

  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset between the stores" : "windows loaded again");
    TRef<TRecordingEngine> engine = NewEngine({storage.get()});
    engine->SetProfilerSource(&source);
    engine->Prepare();
    engine->CloseStorages();
    engine->GetOutputAction(0)->SetProfiling(true);
    TRecordingAction& action = engine->Recorded(0);
    action.after_hit = [&action, reset](TTalladorHit& hit) {
      // Day 45001 is read first and has four hits, so the size is 4 exactly once, after its last
      // hit and before the first of day 45000.
      if (reset && action.days.size() == 4) hit.Storage()->Resources()->Clear();
    };
    engine->Run();

    EXPECT_EQ(action.days, (std::vector<int32_t>{45001, 45001, 45001, 45001, 45000, 45000}));
    // After the reset the resource texts of hits 1 and 3 are gone, so neither include matches and
    // both get the default. Remembered answers would still say "Ones" and "Threes".
    const std::vector<std::string> again =
        reset ? std::vector<std::string>{other, other} : std::vector<std::string>{"Ones", "Threes"};
    // Day 45001 gives hits 1, 3, 2, 4 in written order: the first two match an include, the others
    // neither. Day 45000 then repeats hits 1 and 3.
    EXPECT_EQ(action.categories, (std::vector<std::string>{"Ones", "Threes", other, other,
                                                           again[0], again[1]}));
  }
}
