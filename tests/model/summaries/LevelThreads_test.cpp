// The analysis model end to end: a storage written through the storage
// classes, read into a root level of every catalogued dimension; drill-ins;
// sibling levels fed by key; three storages on three threads merged.

#include <atomic>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/PeriodFilters.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Users.h"
#include "tests/TestData.h"
#include "tests/model/summaries/LevelTesting.h"

namespace {

using level_testing::Analyse;
using level_testing::DrillIn;
using level_testing::PrintLevel;
using level_testing::WriteSampleStorage;

class LevelThreads : public ::testing::Test {
 protected:
  LevelThreads() {
    RegisterFoundationClasses();
    RegisterModelClasses();
  }

  // A level of one collection per catalogue row but `left_out`, showing
  // everything.
  TRef<TLevel> RootLevel(std::string_view left_out = {}) {
    auto level = MakeRef<TLevel>();
    level->SetName("Organization");
    level->Selects().SetCatalogue(catalogue_.get());
    const TDrilldowns& drilldowns = ModelContext().DrilldownCatalogue();
    for (int32_t i = 0; i < drilldowns.Count(); ++i) {
      if (drilldowns.GetDrilldown(i)->GetName() == left_out) continue;
      level->AddSummaries(*drilldowns.GetDrilldown(i)->CreateSummaries());
    }
    level->SetShowSummaries(true);
    level->SetShowHits(true);
    level->SetShowPages(true);
    return level;
  }

  TRef<TStorage> Storage(const std::string& name, int part = 0, int of = 1) {
    return WriteSampleStorage(folder_ / name, part, of);
  }

  volumes_testing::TTempFolder folder_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
};

// The standard catalogue, counting the workers that reach it.
class TCountingContext : public TModelContext {
 public:
  const TDrilldowns& DrilldownCatalogue() override {
    ++asked;
    return TModelContext::DrilldownCatalogue();
  }
  std::atomic<int> asked = 0;
};

// The lines of `text` without their browsing times and session durations.
std::string WithoutTimes(const std::string& text) {
  std::istringstream lines(text);
  std::string out;
  for (std::string line; std::getline(lines, line);) {
    if (const auto at = line.find(" browsing="); at != std::string::npos) line.erase(at);
    out += line + "\n";
  }
  return out;
}

}  // namespace

TEST_F(LevelThreads, OneStorageIntoARootLevelAndDrilledIn) {
  TRef<TStorage> storage = Storage("All.Storage");
  TRef<TLevel> root = RootLevel();
  Analyse(*root, *storage);
  const std::string printed = PrintLevel(*root);
  EXPECT_EQ(printed, GoldenBytes("model/summaries/data/level_root.txt", printed));
  EXPECT_EQ(root->Hits(), 300u);
  EXPECT_EQ(root->GetHits().Count(), 294);  // all but the six of code 12

  auto manager = MakeRef<TDrilldownManager>();
  FillDrilldowns(manager->Catalogue());
  manager->Reset();
  TSummaries& users = *root->GetSummariesByName("Users");
  TRef<TLevel> user = DrillIn(*root, users, *users.Get("user1"), *manager);
  Analyse(*user, *storage);
  TSummaries& dates = *user->GetSummariesByName("Dates");
  dates.First();
  TSummary* first_day = dates.Next();
  TRef<TLevel> day = DrillIn(*user, dates, *first_day, *manager, true);
  Analyse(*day, *storage);
  const std::string drilled = PrintLevel(*user) + PrintLevel(*day, true);
  EXPECT_EQ(drilled, GoldenBytes("model/summaries/data/level_drilled.txt", drilled));
  // Inside a user: its sessions offered, its departments and mail not.
  EXPECT_NE(user->GetSummariesByName("Sessions"), nullptr);
  EXPECT_EQ(user->GetSummariesByName("Departments"), nullptr);
  EXPECT_EQ(user->GetSummariesByName("Senders"), nullptr);
  EXPECT_EQ(user->ProtocolMask(), 2045u);

  // The path the dock shows: the root, the user, the day.
  auto path = MakeRef<TLevels>();
  for (TLevel* level : {root.get(), user.get(), day.get()}) path->AddLevel(*level);
  path->GoFirst();
  path->Forward();
  TRef<TLevel> again = DrillIn(*user, dates, *first_day, *manager, true);
  EXPECT_TRUE(path->GetLevel(2)->IsSameAs(*again));
}

TEST_F(LevelThreads, SiblingLevelsWithPeriodFiltersAreFedByKey) {
  TRef<TStorage> storage = Storage("All.Storage");
  auto users = MakeRef<TUsers>();
  // One level per user, each over the days from the first to its own.
  auto sibling = [&](int i) {
    auto level = MakeRef<TLevel>();
    const std::string name = "user" + std::to_string(i);
    level->SetName(name);
    level->Selects().SetCatalogue(catalogue_.get());
    level->Selects().Add(*users->Filter(*users->Force(name)));
    auto days = MakeRef<TDatesFilter>();
    days->AddRange(level_testing::kFirstDay, level_testing::kFirstDay + i);
    level->Selects().Add(*days);
    for (const char* dimension : {"Sites", "Dates", "Protocols"}) {
      level->AddSummaries(*ModelContext().DrilldownCatalogue().CreateByName(dimension));
    }
    level->SetShowSummaries(true);
    return level;
  };
  auto branch = MakeRef<TLevels>();
  branch->Selects().SetCatalogue(catalogue_.get());
  for (int i = 0; i < 3; ++i) branch->AddLevel(*sibling(i));

  branch->SetStorage(storage.get());
  branch->Prepare();
  EXPECT_TRUE(branch->Levels().IsKeyed());
  EXPECT_EQ(branch->Levels().KeyClass()->name, std::string("TUserFilter"));
  branch->Complete();

  Analyse(*branch, *storage);
  // Each sibling counts what it counts as a root of its own, though it is
  // handed only the hits of its user.
  auto without_first_line = [](const std::string& text) { return text.substr(text.find('\n')); };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    TRef<TLevel> alone = sibling(i);
    Analyse(*alone, *storage);
    EXPECT_EQ(branch->GetLevel(i)->Hits(), 60u);
    EXPECT_EQ(without_first_line(PrintLevel(*branch->GetLevel(i))),
              without_first_line(PrintLevel(*alone)));
    EXPECT_GT(alone->GetSummary(0)->GetCount(), 0);
  }
}

TEST_F(LevelThreads, ThreeStoragesOnThreeClonesMergeIntoOne) {
  // Without the dates, which the derived date dimensions need: each worker
  // makes its own through the context's catalogue when it prepares.
  TRef<TStorage> whole = Storage("All.Storage");
  TRef<TLevel> alone = RootLevel("Dates");
  Analyse(*alone, *whole);

  std::vector<TRef<TStorage>> storages;
  for (int part = 0; part < 3; ++part) {
    storages.push_back(Storage("Part" + std::to_string(part) + ".Storage", part, 3));
  }
  // Worker 0 counts into the root itself, the others into clones made
  // before anything is prepared.
  TRef<TLevel> root = RootLevel("Dates");
  std::vector<TRef<TLevel>> workers = {root};
  for (int i = 1; i < 3; ++i) workers.emplace_back(AdvClone(root.get()));
  TCountingContext context;
  TModelContext* previous = SetModelContext(&context);
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; ++i) {
    threads.emplace_back([&, i] { Analyse(*workers[i], *storages[i]); });
  }
  for (std::thread& thread : threads) thread.join();
  for (int i = 1; i < 3; ++i) root->Merge(*workers[i]);
  SetModelContext(previous);
  EXPECT_EQ(context.asked, 3);
  EXPECT_EQ(root->GetSummary(root->GetSummaryCount() - 1)->Name(), "Dates");

  const std::string merged = PrintLevel(*root);
  EXPECT_EQ(root->Hits(), 300u);
  EXPECT_EQ(root->GetHits().Count(), 294);
  // All the hits of the one storage, counted alike; the browsing times of
  // users, sites and addresses and the durations of sessions are summed over
  // the storages, so they differ (pinned in the golden text).
  EXPECT_EQ(WithoutTimes(merged), WithoutTimes(PrintLevel(*alone)));
  EXPECT_EQ(merged, GoldenBytes("model/summaries/data/level_merged.txt", merged));
}
