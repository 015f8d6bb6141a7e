// The split engine on its worker: the rules that decide which storage a hit
// goes to, the storages it leaves behind, Stop mid-file, a damaged day, and
// thousands of items under a small open-file limit.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sys/resource.h>
#include <thread>

#include "app/splits/SplitActions.h"
#include "app/splits/SplitInputs.h"
#include "app/splits/SplitOutputs.h"
#include "foundation/persistence/AdvWriters.h"
#include "model/selection/Catalogues.h"
#include "model/storage/StorageIterators.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profilers.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Summaries.h"
#include "reports/engines/ProfilerSources.h"
#include "tests/app/splits/SplitTesting.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/model/StoredFormsTesting.h"

namespace {

using split_testing::TSourceHit;
namespace fs = std::filesystem;

constexpr int32_t kJanuary15 = 46037;   // 2026-01-15
constexpr int32_t kFebruary10 = 46063;  // 2026-02-10
constexpr uint8_t kMailKind = 1;
constexpr uint8_t kFtpKind = 3;
constexpr uint8_t kOutOfRangeKind = 20;

// Two bytes a character: cut at 247 bytes, the name keeps 123 of them.
const std::string kLongUser = [] {
  std::string user;
  for (int i = 0; i < 150; ++i) user += "\xC3\xA9";
  return user;
}();

class SplitEngineTest : public ::testing::Test {
 protected:
  SplitEngineTest() { split_testing::RegisterSplitClasses(); }

  // Splits the storage by the summary (and alias) as the wizard asks for
  // it; answers whether the engine was not stopped.
  bool Split(TStorage& storage, std::string_view summary, std::string_view alias,
             const std::string& folder) {
    const TSplitCriteria criteria = SplitCriteriaFor(summary, alias);
    TRef<TSummaries> collection = StandardDrilldowns().CreateByName(criteria.summary);
    auto access = MakeRef<TGroupAccess>();
    access->SetCatalogue(catalogue_.get());
    if (!criteria.alias.empty()) {
      access->SetFile(catalogue_->FindGroup(criteria.alias));
      access->Open();
    }
    engine_ = MakeRef<TSplitEngine>();
    engine_->SetStorage(&storage);
    engine_->SetSummary(collection.get());
    engine_->SetAccess(access.get());
    engine_->SetOutputFolder(folder);
    engine_->SetOpenStorageFiles(open_files_);
    engine_->SetSleepInterval(1);
    engine_->Run();
    if (access->IsOpen()) access->Close();
    return !engine_->Stopped();
  }

  // A split by user of `source` into `folder` that the test drives on its
  // own thread, one day a step, with no worker to race its looks: the
  // source opened, the files collected, the action initialised. The test
  // finalises it and closes the source.
  TSplitAction& StartUserSplitHere(TStorage& source, const std::string& folder) {
    users_ = StandardDrilldowns().CreateByName("Users");
    action_ = MakeRef<TSplitAction>();
    action_->SetStorage(&source);
    action_->SetSummary(users_.get());
    action_->SetAccess(access_.get());
    action_->SetOutputFolder(folder);
    source.Open();
    action_->CollectFiles();
    action_->Initialise();
    return *action_;
  }

  TRecordingContext context_;
  TTempFolder temp_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TSplitEngine> engine_;
  TRef<TSummaries> users_;
  TRef<TGroupAccess> access_ = MakeRef<TGroupAccess>();
  TRef<TSplitAction> action_;
  std::vector<std::string> open_files_;  // the other open storages
};

// Which storage each hit lands in, by summary and alias, on one source.
TEST_F(SplitEngineTest, HitsLandInTheStorageOfTheirItem) {
  const std::vector<TSourceHit> hits = {
      {"ann", kJanuary15, 0, "captured page"},
      {"ann", kJanuary15},
      {"ann", kFebruary10, kFtpKind},
      {"ann", kFebruary10, kMailKind},  // users count no mail
      {"bob", kJanuary15},
      {"bob", kFebruary10},
      {"a:b", kJanuary15},  // shares "a_b" with the next
      {"a?b", kFebruary10},
      {"", kJanuary15},  // no name
      {"c\x01"
       "d",
       kJanuary15},  // a control character
      {kLongUser, kJanuary15},
      {"zed", kJanuary15, kOutOfRangeKind},  // no summary counts it
  };
  TRef<TStorage> source =
      split_testing::WriteSourceStorage(temp_.File("source.storage"), hits, 12, 1200);
  auto& departments = *static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Departments"));
  departments.SetUnknown("Elsewhere");
  static_cast<TStringAlias*>(departments.ForceByName("Sales"))->AddPattern("ann");
  static_cast<TStringAlias*>(departments.ForceByName("Sales"))->AddPattern("bob");

  const std::string long_file = std::string(kLongUser, 0, 246) + ".Storage";
  struct TCase {
    const char* summary;
    const char* alias;
    std::map<std::string, int64_t> files;
  };
  const TCase cases[] = {
      {"Users",
       "(no aliases)",
       {{"ann.Storage", 3},
        {"bob.Storage", 2},
        {"a_b.Storage", 2},
        {"Undefined.Storage", 1},
        {"c_d.Storage", 1},
        {long_file, 1}}},
      // Derived from the dates: every kind below 16 counts, mail too.
      {"Months", "(no aliases)", {{"January.Storage", 7}, {"February.Storage", 4}}},
      // By users, grouped through the alias of the same name.
      {"Departments", "", {{"Sales.Storage", 5}, {"Elsewhere.Storage", 5}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.summary);
    const std::string folder = temp_.File(std::string("out-") + c.summary);
    ASSERT_TRUE(Split(*source, c.summary, c.alias, folder));
    EXPECT_EQ(split_testing::OutputHits(folder), c.files);
    EXPECT_EQ(engine_->Action().FailedFiles(), 0);
  }
}

// Splitting "Sales" by departments into its own folder, where one
// department is "Sales" (or where an open storage has a department's name):
// the split fails with a message before that output is made, and the
// storage keeps its hits.
TEST_F(SplitEngineTest, AnOutputNeverEmptiesTheSourceOrAnOpenStorage) {
  auto& departments = *static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Departments"));
  departments.SetUnknown("Elsewhere");
  static_cast<TStringAlias*>(departments.ForceByName("Sales"))->AddPattern("ann");
  static_cast<TStringAlias*>(departments.ForceByName("Sales"))->AddPattern("bob");
  const std::vector<TSourceHit> hits = {
      {"carl", kJanuary15}, {"ann", kJanuary15}, {"bob", kJanuary15}};
  const struct {
    const char* name;
    bool source_in_folder;  // else an open storage "Sales" lies there
  } cases[] = {{"the source", true}, {"an open storage", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = temp_.File(std::string("split-") + c.name) + "/";
    fs::create_directories(folder);
    const std::string kept = folder + "Sales.storage";
    const std::string source_path =
        c.source_in_folder ? kept : temp_.File(std::string(c.name) + ".storage");
    TRef<TStorage> source = split_testing::WriteSourceStorage(source_path, hits, 3, 300);
    open_files_.clear();
    if (!c.source_in_folder) {
      split_testing::WriteSourceStorage(kept, {{"dave", kJanuary15}}, 1, 100);
      open_files_.push_back(kept);
    }
    const int64_t kept_hits = split_testing::ReadOutput(kept).hits;

    std::string failure;
    try {
      Split(*source, "Departments", "", folder);
    } catch (const std::exception& error) {
      failure = error.what();
    }
    EXPECT_NE(failure.find("would replace " + kept), std::string::npos) << failure;
    EXPECT_EQ(split_testing::ReadOutput(kept).hits, kept_hits);
    EXPECT_EQ(
        split_testing::OutputHits(folder),
        (std::map<std::string, int64_t>{{"Elsewhere.Storage", 1}, {"Sales.storage", kept_hits}}))
        << "the other department's output finished, no working file left";
  }
}

// Outputs are storages, named as the program names them: with ".Storage",
// ignoring case. Splitting "Example" by a department "Example" into its own
// folder is refused whatever the case of the source's name, with nothing
// written beside it; a storage of an output's name in another case is the
// one the output replaces, and items that differ only in case share one.
TEST_F(SplitEngineTest, OutputsAreNamedAsTheProgramNamesStorages) {
  static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Departments"))->SetUnknown("Example");
  for (const char* name : {"Example.Storage", "example.storage"}) {
    SCOPED_TRACE(name);
    const std::string folder = temp_.File(std::string("own-") + name) + "/";
    fs::create_directories(folder);
    TRef<TStorage> source =
        split_testing::WriteSourceStorage(folder + name, {{"ann", kJanuary15}}, 1, 100);
    const std::string bytes = split_testing::FileBytes(folder + name);
    std::string failure;
    try {
      Split(*source, "Departments", "", folder);
    } catch (const std::exception& error) {
      failure = error.what();
    }
    EXPECT_NE(failure.find("would replace " + folder + name), std::string::npos) << failure;
    EXPECT_EQ(split_testing::FileBytes(folder + name), bytes);
    EXPECT_EQ(split_testing::OutputHits(folder), (std::map<std::string, int64_t>{{name, 1}}));
  }

  const std::string folder = temp_.File("cases") + "/";
  fs::create_directories(folder);
  split_testing::WriteSourceStorage(folder + "ANN.storage", {{"older", kJanuary15}}, 1, 100);
  TRef<TStorage> source = split_testing::WriteSourceStorage(
      temp_.File("cases.Storage"), {{"ann", kJanuary15}, {"Ann", kJanuary15}, {"bob", kJanuary15}},
      3, 300);
  ASSERT_TRUE(Split(*source, "Users", "(no aliases)", folder));
  EXPECT_EQ(split_testing::OutputHits(folder),
            (std::map<std::string, int64_t>{{"ANN.storage", 2}, {"bob.Storage", 1}}));
}

// An earlier split's storage lies in the folder. A split refused part-way
// (an output would replace an open storage) or stopped still completes its
// outputs, but only those of new names reach the folder: the earlier
// storage stays byte for byte, and the split tells which it did not write.
TEST_F(SplitEngineTest, AFailedOrStoppedSplitReplacesNoStorageOfAnEarlierOne) {
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "refused");
    const std::string folder = temp_.File(stop ? "stopped" : "refused") + "/";
    fs::create_directories(folder);
    const std::string earlier = folder + "ann.Storage";
    split_testing::WriteSourceStorage(earlier, {{"ann", kJanuary15}}, 1, 100);
    const std::string earlier_bytes = split_testing::FileBytes(earlier);
    std::map<std::string, int64_t> left = {{"ann.Storage", 1}};
    const TSplitAction* action = nullptr;
    if (stop) {
      std::vector<TSourceHit> hits;
      for (int32_t day : {kJanuary15, kFebruary10}) {
        for (int i = 0; i < 10; ++i) hits.push_back({i % 2 == 0 ? "ann" : "bob", day});
      }
      TRef<TStorage> source =
          split_testing::WriteSourceStorage(temp_.File("stopped.Storage"), hits, 20, 2000);
      TSplitAction& split = StartUserSplitHere(*source, folder);
      split.Execute();
      split.Stop();
      split.Finalise();
      source->Close();
      action = &split;
      const auto bob = split_testing::ReadOutput(folder + "bob.Storage");
      EXPECT_TRUE(bob.locked);
      left["bob.Storage"] = 5;
    } else {
      const std::string open = folder + "zed.Storage";
      split_testing::WriteSourceStorage(open, {{"zed", kJanuary15}}, 1, 100);
      open_files_ = {open};
      TRef<TStorage> source = split_testing::WriteSourceStorage(
          temp_.File("refused.Storage"),
          {{"ann", kJanuary15}, {"bob", kJanuary15}, {"zed", kJanuary15}, {"ann", kJanuary15}}, 4,
          400);
      EXPECT_THROW(Split(*source, "Users", "(no aliases)", folder), std::exception);
      action = &engine_->Action();
      left["bob.Storage"] = 1;
      left["zed.Storage"] = 1;
    }
    EXPECT_EQ(split_testing::FileBytes(earlier), earlier_bytes);
    EXPECT_EQ(split_testing::OutputHits(folder), left) << "no working file left";
    EXPECT_EQ(action->Outputs().NotWritten(), std::vector<std::string>{earlier});
  }
}

// A closed file of an item's name stays as it was while the split runs and
// is replaced by the finished output. The action runs on this thread, one
// day at a time, so that the look between the days is not raced by a
// worker that has already finished.
TEST_F(SplitEngineTest, AClosedFileOfAnItemsNameIsReplacedOnlyByTheFinishedOutput) {
  std::vector<TSourceHit> hits;
  for (int32_t day : {kJanuary15, kFebruary10}) {
    for (int i = 0; i < 1000; ++i) hits.push_back({i % 2 == 0 ? "ann" : "bob", day});
  }
  TRef<TStorage> source =
      split_testing::WriteSourceStorage(temp_.File("source.storage"), hits, 2000, 2000);
  const std::string folder = temp_.File("out");
  fs::create_directories(folder);
  const std::string older = folder + "/ann.storage";
  { std::ofstream(older) << "an older file"; }
  TSplitAction& action = StartUserSplitHere(*source, folder);
  action.Execute();
  ASSERT_TRUE(action.Active()) << "one day left";
  ASSERT_GT(action.HitsWritten(), 0u) << "ann's output is made and written to";
  EXPECT_EQ(support_testing::ReadWholeFile(older), "an older file") << "not while the split runs";
  while (action.Active()) action.Execute();
  action.Finalise();
  source->Close();
  EXPECT_EQ(split_testing::OutputHits(folder),
            (std::map<std::string, int64_t>{{"ann.storage", 1000}, {"bob.Storage", 1000}}));
}

// The source's days are read in date order, whatever order its volume
// keeps them in, and every hit still reaches its output.
TEST_F(SplitEngineTest, TheSourcesDaysAreReadInDateOrder) {
  std::vector<TSourceHit> hits;
  for (int32_t day = 0; day < 40; ++day) {
    hits.push_back({"user" + std::to_string(day % 3), kJanuary15 + day});
  }
  const std::string path = temp_.File("days.storage");
  split_testing::WriteSourceStorage(path, hits, 40, 4000);
  TRef<TStorage> source = split_testing::LoadStorage(path);
  std::vector<int32_t> stored;
  {
    source->Open();
    TStorageIterator& walk = *source->Iterator();
    walk.Start();
    for (walk.First(); walk.More(); walk.Next()) stored.push_back(walk.GetDay());
    walk.Stop();
    source->Close();
  }
  ASSERT_FALSE(std::is_sorted(stored.begin(), stored.end())) << "the volume keeps the days in order";

  ASSERT_TRUE(Split(*source, "Users", "(no aliases)", temp_.File("out")));
  std::vector<int32_t> read;
  const TAfsFiles& files = engine_->Action().Files();
  for (int32_t i = 0; i < files.Count(); ++i) read.push_back(std::stoi(files.GetEntity(i)->Name()));
  EXPECT_EQ(read.size(), 40u);
  EXPECT_TRUE(std::is_sorted(read.begin(), read.end()));
  const auto written = split_testing::OutputHits(temp_.File("out"));
  EXPECT_EQ(written.at("user0.Storage") + written.at("user1.Storage") + written.at("user2.Storage"),
            40);
}

// A finished output: locked, its hits and content copied, the source's
// inputs kept but empty and disabled, and the split input holding its share.
TEST_F(SplitEngineTest, OutputsAreLockedAndCarryTheirShareOfTheSource) {
  TRef<TStorage> source = split_testing::WriteSourceStorage(
      temp_.File("source.storage"),
      {{"ann", kJanuary15, 0, "captured page"}, {"ann", kFebruary10}, {"bob", kJanuary15}}, 3,
      1000);
  const std::string folder = temp_.File("out");
  ASSERT_TRUE(Split(*source, "Users", "(no aliases)", folder));
  EXPECT_EQ(engine_->Action().HitsWritten(), 3u);

  const auto ann = split_testing::ReadOutput(folder + "/ann.Storage");
  EXPECT_TRUE(ann.locked);
  EXPECT_EQ(ann.users, (std::vector<std::string>{"ann", "ann"}));
  EXPECT_EQ(ann.contents, std::vector<std::string>{"captured page"});

  TRef<TStorage> loaded = split_testing::LoadStorage(folder + "/ann.Storage");
  TStorageInputs& inputs = *loaded->Inputs();
  ASSERT_EQ(inputs.Count(), 2);
  TInput* log = inputs.GetInput(0);
  EXPECT_EQ(log->Name(), "/var/log/proxy/access.log");
  EXPECT_FALSE(log->Enabled());
  EXPECT_EQ(log->Hits(), 0u);
  EXPECT_EQ(log->GetUsed(), 0);
  auto* split = AdvCast<TSplitInput>(inputs.GetInput(1));
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->Name(), "!SplitStorageInput");
  EXPECT_FALSE(split->Enabled());
  EXPECT_EQ(split->Hits(), 2u);
  EXPECT_EQ(split->Size(), 667);  // 2 of 3 hits of 1000 bytes, rounded
  EXPECT_EQ(split->GetPosition(), 667);
  EXPECT_FALSE(source->Locked());

  // As stored: the log input with its keys and nothing read, then the split
  // input with its own "Size" after the keys every input has.
  using namespace stored_forms;
  const std::string no_issues = Collection("TInputIssues", {});
  const std::string golden =
      Collection("TStorageInputs",
                 {Object("TGenericFile", String("/var/log/proxy/access.log") + Boolean(false) +
                                             Real(0.0) + Integer(0) + no_issues + Integer64(0) +
                                             Integer64(0) + Integer64(0) + Real(0.0)),
                  Object("TSplitInput", String("!SplitStorageInput") + Boolean(false) + Real(0.0) +
                                            Integer(2) + no_issues + Integer64(667))});
  EXPECT_EQ(SavedWith(inputs, &TAdvWriter::ClassInfo()), golden);
}

// A source whose inputs counted no hits gives its outputs a size of 0.
TEST_F(SplitEngineTest, NoSourceHitsGiveTheSplitInputNoSize) {
  TRef<TStorage> source = split_testing::WriteSourceStorage(temp_.File("source.storage"),
                                                            {{"ann", kJanuary15}}, 0, 500);
  const std::string folder = temp_.File("out");
  ASSERT_TRUE(Split(*source, "Users", "(no aliases)", folder));
  TRef<TStorage> loaded = split_testing::LoadStorage(folder + "/ann.Storage");
  auto* split = AdvCast<TSplitInput>(loaded->Inputs()->FindByName("!SplitStorageInput"));
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->Hits(), 1u);
  EXPECT_EQ(split->Size(), 0);
}

// A day store that cannot be read is skipped and counted done; the other
// days are split.
TEST_F(SplitEngineTest, DamagedDayIsSkippedAndCountedDone) {
  TRef<TStorage> source = split_testing::WriteSourceStorage(
      temp_.File("source.storage"), {{"ann", kJanuary15}, {"ann", kFebruary10}}, 2, 200);
  source->Open();
  TRef<TAfsFile> file =
      TAfsEntity::CreateOn<TAfsFile>(source->Volume(), std::to_string(kJanuary15));
  file->OpenWithMode(kAfsModeReadWrite, kAfsShareExclusive);
  file->Stream()->SetPosition(4);
  const char bad[4] = {'\x7F', '\x7F', '\x7F', '\x7F'};
  file->Stream()->Write(bad, 4);
  file->Close();
  source->Close();

  const std::string folder = temp_.File("out");
  ASSERT_TRUE(Split(*source, "Users", "(no aliases)", folder));
  EXPECT_EQ(engine_->Action().FailedFiles(), 1);
  EXPECT_EQ(engine_->Action().Position(), engine_->Action().Total());
  EXPECT_EQ(split_testing::OutputHits(folder),
            (std::map<std::string, int64_t>{{"ann.Storage", 1}}));
}

// Lends one profiler and counts what comes back.
class TCountingProfilerSource : public TProfilerSource {
 public:
  TProfiler* AcquireProfiler() override {
    ++acquired;
    return profiler.get();
  }
  void ReleaseProfiler(TProfiler* given) override {
    ++released;
    EXPECT_EQ(given, profiler.get());
    EXPECT_FALSE(given->IsOpen());
  }
  TRef<TProfiler> profiler = MakeRef<TProfiler>();
  int acquired = 0;
  int released = 0;
};

// Only a split by profiles takes the shared profiler, begun for the run and
// ended and given back after it.
TEST_F(SplitEngineTest, AProfilesSplitBorrowsTheSharedProfilerForTheRun) {
  TRef<TStorage> source = split_testing::WriteSourceStorage(
      temp_.File("source.storage"), {{"ann", kJanuary15}, {"bob", kJanuary15}}, 2, 200);
  for (const char* summary : {"Users", "Profiles"}) {
    SCOPED_TRACE(summary);
    TCountingProfilerSource profilers;
    TRef<TSummaries> collection = StandardDrilldowns().CreateByName(summary);
    ASSERT_TRUE(collection);
    auto access = MakeRef<TGroupAccess>();
    auto engine = MakeRef<TSplitEngine>();
    engine->SetStorage(source.get());
    engine->SetSummary(collection.get());
    engine->SetAccess(access.get());
    engine->SetProfilerSource(&profilers);
    engine->SetOutputFolder(temp_.File(std::string("out-") + summary));
    engine->SetSleepInterval(1);
    engine->Run();
    const int expected = std::string(summary) == "Profiles" ? 1 : 0;
    EXPECT_EQ(profilers.acquired, expected);
    EXPECT_EQ(profilers.released, expected);
    EXPECT_EQ(engine->Action().HitsWritten(), 2u);
  }
}

// Stop while the worker is inside a day store: the hits written so far stay
// in completed, locked outputs.
TEST_F(SplitEngineTest, StopMidFileKeepsTheOutputsWrittenSoFar) {
  std::vector<TSourceHit> hits;
  constexpr int kHits = 200000;
  for (int i = 0; i < kHits; ++i) hits.push_back({"user" + std::to_string(i % 50), kJanuary15});
  TRef<TStorage> source =
      split_testing::WriteSourceStorage(temp_.File("source.storage"), hits, kHits, kHits);
  const std::string folder = temp_.File("out");
  split_testing::TUserSplit split(*source, folder);
  TRef<TSplitEngine>& engine = split.engine;
  engine->Initialise();
  while (engine->Active() && engine->Action().HitsWritten() == 0) engine->Execute();
  engine->Stop();
  while (engine->Active()) engine->Execute();
  engine->Finalise();

  EXPECT_TRUE(engine->Stopped());
  const uint64_t written = engine->Action().HitsWritten();
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, static_cast<uint64_t>(kHits));
  int64_t stored = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const auto output = split_testing::ReadOutput(entry.path().string());
    EXPECT_TRUE(output.locked) << entry.path();
    stored += output.hits;
  }
  EXPECT_EQ(stored, static_cast<int64_t>(written));
}

// Outside the suites the thread checks run: the open-file limit, not the
// worker, is what this one tries.
class SplitOutputLimitsTest : public SplitEngineTest {};

// One storage per user for more users than files may be open (each open
// output holds several): outputs are closed and opened again when their
// users come back (the first kReturning), and none loses a hit. Each output
// storage costs tens of milliseconds to make, so the count stays in the
// hundreds: enough to exceed the lowered limit several times over.
TEST_F(SplitOutputLimitsTest, MoreItemsThanTheOpenFileLimitAllows) {
  constexpr int kUsers = 600;
  constexpr int kReturning = 100;
  std::vector<TSourceHit> hits;
  for (int i = 0; i < kUsers; ++i) hits.push_back({"user" + std::to_string(i), kJanuary15});
  for (int i = 0; i < kReturning; ++i) hits.push_back({"user" + std::to_string(i), kFebruary10});
  TRef<TStorage> source = split_testing::WriteSourceStorage(
      temp_.File("source.storage"), hits, kUsers + kReturning, (kUsers + kReturning) * 10);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit low = saved;
  low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, 256);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  const std::string folder = temp_.File("out");
  bool split = false;
  try {
    split = Split(*source, "Users", "(no aliases)", folder);
  } catch (...) {
    setrlimit(RLIMIT_NOFILE, &saved);
    throw;
  }
  setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_TRUE(split) << engine_->Action().FailureMessage();
  EXPECT_LE(engine_->Action().Outputs().MaxOpen(), 16);
  EXPECT_EQ(engine_->Action().Outputs().OpenCount(), 0);
  EXPECT_EQ(engine_->Action().Outputs().Count(), kUsers);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, static_cast<std::size_t>(kUsers));
  for (int user : {0, 17, kReturning - 1, kReturning, kUsers - 1}) {
    const auto output =
        split_testing::ReadOutput(folder + "/user" + std::to_string(user) + ".Storage");
    EXPECT_EQ(output.hits, user < kReturning ? 2 : 1) << user;
    EXPECT_TRUE(output.locked) << user;
  }
}

}  // namespace

// The file name an item's text gets.
TEST(SplitOutputNames, TextsBecomeSafeFileNamesInTheFolder) {
  std::string long_text;
  for (int i = 0; i < 150; ++i) long_text += "\xC3\xA9";
  const struct {
    std::string text;
    std::string file;
  } cases[] = {
      {"ann", "/out/ann.Storage"},
      {"", "/out/Undefined.Storage"},
      {"a\"*/:<>?\\|b", "/out/a_________b.Storage"},
      {"tab\there\x7F", "/out/tab_here_.Storage"},
      {".", "/out/..Storage"},
      {"..", "/out/...Storage"},
      {long_text, "/out/" + long_text.substr(0, 246) + ".Storage"},
      {std::string(300, 'x'), "/out/" + std::string(247, 'x') + ".Storage"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitOutputFileName("/out/", c.text), c.file) << c.text;
  }
}
