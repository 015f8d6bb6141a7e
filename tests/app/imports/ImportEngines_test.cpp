// Imports end to end through the storages and input modules and the check
// engine's worker, with the real loader library: hits stored, issues kept
// and the synopsis written as the user reads it. These suites also run
// under ThreadSanitizer (their names hold "Engine").

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/imports/Anonymisers.h"
#include "app/imports/CheckActions.h"
#include "app/imports/PageActions.h"
#include "foundation/support/AdvEncodings.h"
#include "model/hits/TalladorHits.h"
#include "model/inputs/Periods.h"
#include "model/storage/Stores.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/foundation/net/FtpTesting.h"

namespace {

using import_testing::ImportFixture;
using import_testing::LinesOf;
using Lines = std::vector<std::string>;

// Logs are written to a temporary folder, imported into fresh storages through the input module,
// and checked by hit counts, issues and synopsis lines. A run has a fixed order: SetStorage,
// Reset, the import itself, then Finish. The fixture's ImportNew does these in one call, and tests
// that need another engine or a step before Finish spell them out. StoredUsers reads the hits back
// day by day from the storage, so it shows what was really stored rather than what the module
// counted. Idle callbacks let a test act while the worker is still importing.
class ImportEngine : public ImportFixture {
 protected:
  // The stored users of the storage's days, in order.
  static std::vector<std::string> StoredUsers(TStorage& storage) {
    std::vector<std::string> users;
    storage.Open();
    auto store = MakeRef<THitStore>();
    store->SetStorage(&storage);
    store->SetVolume(storage.Volume());
    store->ForReading();
    auto hit = MakeRef<TTalladorHit>();
    hit->SetStorage(&storage);
    for (int32_t i = 0; i < storage.Periods()->Count(); ++i) {
      store->SetDay(storage.Periods()->GetPeriod(i)->Date());
      store->Open();
      store->Rewind();
      while (store->HasMore()) {
        store->ReadHit(*hit);
        users.emplace_back(hit->GetSource());
      }
      store->Close();
    }
    storage.Close();
    return users;
  }
};

TEST_F(ImportEngine, ImportsSquidAndApacheLogsIntoStorages) {
  struct Case {
    const char* storage;
    const char* format;
    const char* log;
    uint64_t hits;
    Lines synopsis;
  };
  const Case cases[] = {
      {"Proxy", "Squid Proxy", import_testing::kSquidLog, 3,
       {"8: <b>1</b> log file issue was found."}},
      {"Web", "Apache", import_testing::kApacheLog, 2,
       {"8: <b>2</b> log file issues were found."}},
  };
  // The Squid log has four lines with one cut short, hence 3 hits and 1 issue.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    TStorage* storage = NewStorage(c.storage, c.format, WriteLog(std::string(c.storage) + ".log", c.log));
    ASSERT_TRUE(storage) << ::testing::PrintToString(LinesOf(*storages_));
    EXPECT_TRUE(ImportNew(storage));
    EXPECT_EQ(LinesOf(*inputs_), c.synopsis);
    EXPECT_EQ(storage->GetHits(), c.hits);
    // The total belongs to the latest import: the second case expects 2, not the 3 of the first
    // added to it.
    EXPECT_EQ(inputs_->GetTotal(), c.hits);
    // Problems counts inputs, not issues: the Apache log has two issues but is one input.
    EXPECT_EQ(inputs_->Problems().Count(), 1);
    EXPECT_EQ(StoredUsers(*storage).size(), c.hits);
    EXPECT_EQ(storage->Periods()->Count(), 1);
    // A second import finds nothing new.
    inputs_->Clear();
    // Importing again must succeed and leave the hit count alone, so lines already stored are not
    // stored twice.
    EXPECT_TRUE(ImportNew(storage));
    EXPECT_EQ(storage->GetHits(), c.hits);
    EXPECT_EQ(LinesOf(*inputs_), Lines{});
  }
  EXPECT_EQ(LinesOf(*storages_), Lines{});
}

// A Squid log of `lines` lines, line i the user "u<i % 7>"; every line
// listed in `bad` is cut short.
std::string SquidLines(int lines, const std::vector<int>& bad = {}) {
  std::string log;
  for (int i = 0; i < lines; ++i) {
    const std::string n = std::to_string(i);
    // A cut line stops after the client address and so has no request to store. It still uses up
    // its place, so the lines after it keep their times and users.
    if (std::find(bad.begin(), bad.end(), i) != bad.end()) {
      log += "1781524800." + n + " 5 10.0.0.1\n";
      continue;
    }
    log += std::to_string(1781524800 + i) + ".000 5 10.0.0." + std::to_string(i % 250) +
           " TCP_MISS/200 100 GET http://www" + std::to_string(i % 50) + ".example.com/p" + n +
           " u" + std::to_string(i % 7) + " DIRECT/- text/html\n";
  }
  return log;
}

TEST_F(ImportEngine, IssueLimitStopsAnInputAndIsReported) {
  struct Case {
    int32_t limit;
    bool ignore;
    uint64_t hits;
    int64_t issues;
    Lines synopsis;
  };
  const Case cases[] = {
      {2, false, 2, 2,
       {"10: Some log files were not fully imported due to issues.",
        "8: <b>2</b> log file issues were found."}},
      {0, false, 4, 3, {"8: <b>3</b> log file issues were found."}},
      {2, true, 4, 3, {"8: <b>3</b> log file issues were found."}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // Each case gets its own storage and log, so no hits carry over from the case before.
    const std::string name = "Limit" + std::to_string(n++);
    TStorage* storage =
        NewStorage(name, "Squid Proxy", WriteLog(name + ".log", SquidLines(7, {1, 3, 5})));
    ASSERT_TRUE(storage);
    inputs_->Clear();
    inputs_->SetIssueLimit(c.limit);
    inputs_->SetStorage(storage);
    inputs_->Reset();
    if (c.ignore) {
      // ImportNew would apply the limit. Here the inputs are queued on the engine by hand, and
      // RunChecks(true) reads on past it.
      inputs_->AddInputs(inputs_->Engine(), *storage->Inputs());
      EXPECT_TRUE(inputs_->RunChecks(true));
    } else {
      // Stopping at the limit is not a failure: the result stays true, and the "10:" line of the
      // synopsis tells the user.
      EXPECT_TRUE(inputs_->ImportNew());
    }
    inputs_->Finish();
    EXPECT_EQ(storage->GetHits(), c.hits);
    EXPECT_EQ(inputs_->Problems().GetIssueCount(), c.issues);
    EXPECT_EQ(inputs_->IssueLimitReached(), c.limit > 0 && !c.ignore);
    EXPECT_EQ(LinesOf(*inputs_), c.synopsis);
  }
}

TEST_F(ImportEngine, FiltersThatRejectEveryHitStillReadTheWholeLog) {
  TStorage* storage = NewStorage("Filtered", "Squid Proxy", WriteLog("f.log", SquidLines(20)));
  ASSERT_TRUE(storage);
  // The filter belongs to the input task and has to be set before the import starts.
  task_->Filters().Dates().SetDay(1, true);
  EXPECT_TRUE(ImportNew(storage));
  EXPECT_EQ(storage->GetHits(), 0u);
  EXPECT_EQ(storage->GetUsed(), 0);
  // Rejected hits still count as read: the engine reaches the end of the log, and a log filtered
  // to nothing raises no issue.
  EXPECT_TRUE(inputs_->Engine().AllRead());
  EXPECT_EQ(LinesOf(*inputs_), Lines{});
  // The storage remembers the filters it was fed with.
  EXPECT_TRUE(storage->Filters()->Dates().ContainsDay(1));
}

TEST_F(ImportEngine, AnonymisedUsersAreStoredAsDigests) {
  TStorage* storage = NewStorage("Anonymous", "Squid Proxy", WriteLog("a.log", SquidLines(2)));
  ASSERT_TRUE(storage);
  inputs_->SetAnonymiseUsers(true);
  EXPECT_TRUE(ImportNew(storage));
  EXPECT_EQ(StoredUsers(*storage),
            (Lines{AnonymousText("u0"), AnonymousText("u1")}));
  // The users above are compared with AnonymousText's own results, which would also match if it
  // returned its input. The 32 hexadecimal digits of an MD5 rule that out.
  EXPECT_EQ(AnonymousText("u0").size(), 32u);
}

TEST_F(ImportEngine, ProfilingOnImportGivesEveryHitACategory) {
  TStorage* storage = NewStorage("Profiled", "Squid Proxy", WriteLog("p.log", SquidLines(3)));
  ASSERT_TRUE(storage);
  inputs_->SetProfileOnImport(true);
  EXPECT_TRUE(ImportNew(storage));
  EXPECT_EQ(LinesOf(*inputs_), Lines{});
  EXPECT_EQ(storage->GetHits(), 3u);
  // Three hits share one profile. The count is asserted first because Text(0) needs an entry.
  ASSERT_EQ(storage->Profiles()->Count(), 1);
  // The profiles file's name for hits it does not know.
  EXPECT_EQ(storage->Profiles()->Text(0), "Miscellaneous");
}

TEST_F(ImportEngine, ThePageEngineStoresPageViewsInPlaceOfHits) {
  // Each of the seven users has a hit every 7 seconds: one page each.
  TStorage* storage = NewStorage("Pages", "Squid Proxy", WriteLog("v.log", SquidLines(20)));
  ASSERT_TRUE(storage);
  inputs_->SetStorage(storage);
  inputs_->Reset();
  // The page engine is passed to RunInputs directly, so the steps around it are written out. Of
  // the 20 lines, u0 to u5 have three each and u6 has two, yet seven entries are stored.
  EXPECT_TRUE(inputs_->RunInputs(inputs_->PageEngine(), *storage->Inputs()));
  inputs_->Finish();
  EXPECT_EQ(LinesOf(*inputs_), Lines{});
  std::vector<std::string> users = StoredUsers(*storage);
  std::sort(users.begin(), users.end());
  EXPECT_EQ(users, (Lines{"u0", "u1", "u2", "u3", "u4", "u5", "u6"}));
}

TEST_F(ImportEngine, LockedStorageIsRefused) {
  TStorage* storage = NewStorage("Locked", "Squid Proxy", WriteLog("l.log", SquidLines(2)));
  ASSERT_TRUE(storage);
  storage->Open();
  // The lock is set while the storage is open, and the storage is closed again before the import
  // tries to use it.
  storage->SetLocked(true);
  storage->Close();
  EXPECT_FALSE(ImportNew(storage));
  EXPECT_EQ(LinesOf(*inputs_), Lines{"7: Cannot import hits into a locked storage."});
  EXPECT_EQ(storage->GetHits(), 0u);
}

TEST_F(ImportEngine, ALogOfAnotherLayoutIsNamedInAnIssue) {
  // The proxy's loader passes over lines of another layout without a word.
  TStorage* storage = NewStorage("Mismatch", "Microsoft ISA Server",
                                 WriteLog("notes.log", "hello world\nthis is no log\n"));
  ASSERT_TRUE(storage);
  // The result is left unchecked; what matters here is that the user is told which file did not
  // fit.
  ImportNew(storage);
  EXPECT_EQ(storage->GetHits(), 0u);
  ASSERT_EQ(inputs_->Problems().Count(), 1);
  const TInputIssues& issues = *inputs_->Problems().GetInput(0)->Issues();
  ASSERT_EQ(issues.Count(), 1);
  EXPECT_NE(issues.GetIssue(0)->Message().find("notes.log"), std::string::npos)
      << issues.GetIssue(0)->Message();
  EXPECT_EQ(LinesOf(*inputs_), (Lines{"10: Some log files were not fully imported due to issues.",
                                     "8: <b>1</b> log file issue was found."}));
}

TEST_F(ImportEngine, AFileThatCannotBeOpenedIsAnIssueNotAnEmptyImport) {
  enum class Change { Removed, Folder };
  const struct {
    const char* label;
    Change change;
    bool reopened;  // the storage read back, so the file is checked again
  } cases[] = {
      {"missing when checked", Change::Removed, true},
      {"vanished after its check", Change::Removed, false},
      {"a folder in its place when checked", Change::Folder, true},
      {"a folder in its place after its check", Change::Folder, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string name = "Unreadable" + std::to_string(n++);
    const std::string log = WriteLog(name + ".log", import_testing::kSquidLog);
    TStorage* storage = NewStorage(name, "Squid Proxy", log);
    ASSERT_TRUE(storage);
    if (c.reopened) {
      storage->Open();
      storage->Save();
      storage->Close();
      // The path is copied before the storage is closed, because the old pointer is not used after
      // that; OpenStorage supplies the one the rest of the case works with.
      const std::string path = storage->Path();
      storages_->CloseStorage(storage);
      storage = storages_->OpenStorage(path);
      ASSERT_TRUE(storage);
    }
    // The log existed when NewStorage added it as an input. Removing it just now is what makes the
    // cases without reopening lose the file after its check.
    std::filesystem::remove(log);
    // A folder of the same name still exists as a path but has no log to read, so testing for
    // existence alone would not catch it.
    if (c.change == Change::Folder) std::filesystem::create_directory(log);
    inputs_->Clear();
    ImportNew(storage);
    EXPECT_EQ(storage->GetHits(), 0u);
    ASSERT_EQ(inputs_->Problems().Count(), 1);
    const TInput& input = *inputs_->Problems().GetInput(0);
    ASSERT_EQ(input.Issues()->Count(), 1);
    EXPECT_EQ(input.Issues()->GetInputIssue(0)->Style(), TInputIssueStyle::File)
        << input.Issues()->GetIssue(0)->Message();
    const Lines synopsis = LinesOf(*inputs_);
    // The line is searched for rather than the whole synopsis compared, so other lines may stand
    // beside it.
    EXPECT_NE(std::find(synopsis.begin(), synopsis.end(), "8: <b>1</b> log file issue was found."),
              synopsis.end())
        << ::testing::PrintToString(synopsis);
  }
}

TEST_F(ImportEngine, AReaderOfTheStorageWaitsForTheImportOnAnotherThread) {
  TStorage* storage = NewStorage("Shared", "Squid Proxy", WriteLog("shared.log", SquidLines(50)));
  ASSERT_TRUE(storage);
  std::atomic<bool> import_done{false};
  std::atomic<bool> reader_saw_done{false};
  std::thread reader;
  inputs_->SetOnIdle([&] {
    // The idle callback runs many times during an import; the joinable test makes the first call
    // alone start the reader.
    if (reader.joinable()) return;
    reader = std::thread([&] {
      // Use() has to wait until the import lets go of the storage, and the flag is read after it
      // returns. A reader let in too early would find import_done still false.
      auto use = storage->Use();
      reader_saw_done = import_done.load();
    });
  });
  inputs_->SetStorage(storage);
  inputs_->Reset();
  EXPECT_TRUE(inputs_->ImportNew());
  // Still between the import's open and close of the storage.
  import_done = true;
  inputs_->Finish();
  // If the import had ended without an idle call, no thread would exist and join would throw.
  ASSERT_TRUE(reader.joinable());
  reader.join();
  EXPECT_TRUE(reader_saw_done);
  EXPECT_EQ(storage->GetHits(), 50u);
}

TEST_F(ImportEngine, ADroppedFtpLinkEndsTheInputWithAFileIssue) {
  auto server = std::make_unique<ftp_testing::TFtpServer>();
  ASSERT_TRUE(server->Ready()) << "the FTP server did not start (python3-pyftpdlib missing?)";
  constexpr int kLines = 400000;
  server->Root().Write("logs/big.log", SquidLines(kLines));
  storages_->Load();
  // NewStorage adds a local file as the input, so this storage is put together by hand with an FTP
  // location in its place.
  TStorage* storage = storages_->CreateStorage(storages_->Storages().Path("Remote"));
  ASSERT_TRUE(storage);
  storage->SetLoader(storages_->LoaderEngine().LoaderFor("Squid Proxy").release());
  storage->Inputs()->AddFTP(server->Location("logs/"));
  // The link drops once the worker has stored its first hits.
  inputs_->SetOnIdle([&] {
    // Destroying the server cuts the connection. The first test keeps later idle calls from
    // touching a server already gone.
    if (server && inputs_->Engine().Position() > 0) server = nullptr;
  });
  // What was read is in, but the log was not read whole: the import fails.
  EXPECT_FALSE(ImportNew(storage));
  ASSERT_EQ(server, nullptr);
  ASSERT_EQ(inputs_->Problems().Count(), 1);
  const TInput& input = *inputs_->Problems().GetInput(0);
  ASSERT_EQ(input.Issues()->Count(), 1);
  EXPECT_EQ(static_cast<const TInputIssue*>(input.Issues()->GetIssue(0))->Style(),
            TInputIssueStyle::File)
      << input.Issues()->GetIssue(0)->Message();
  // A position strictly between zero and the size shows that the link fell during the reading,
  // neither before it nor after the last byte.
  EXPECT_GT(input.GetPosition(), 0);
  EXPECT_LT(input.GetPosition(), input.GetSize());
  EXPECT_LT(storage->GetHits(), static_cast<uint64_t>(kLines));
  const Lines synopsis = LinesOf(*inputs_);
  // The issue keeps its message as plain text, and the synopsis shows it encoded as HTML, so the
  // expected line encodes it in the same way.
  EXPECT_EQ(synopsis, (Lines{"7: <b>Unable to read big.log.</b> <i>" +
                                 EncodeHTML(input.Issues()->GetIssue(0)->Message()) + "</i>",
                             "10: Some log files were not fully imported due to issues.",
                             "8: <b>1</b> log file issue was found."}));
  // The comparison above does not stop the test, so the size is asserted before single lines are
  // taken by index.
  ASSERT_EQ(synopsis.size(), 3u);
  for (const std::string& text :
       {synopsis[0], synopsis[1], input.Issues()->GetIssue(0)->Message()}) {
    // The input's location carries the login, so neither form of the password may turn up in a
    // message.
    EXPECT_EQ(text.find(ftp_testing::kPassword), std::string::npos) << text;
    EXPECT_EQ(text.find(ftp_testing::kEncodedPassword), std::string::npos) << text;
  }
}

}  // namespace
