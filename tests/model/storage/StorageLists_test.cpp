/*
 * Checks how a list of storages opens, finds, upgrades, sorts and shares storage files on disk.
 * The tests write real storage files, some with another version put into the header, and a fake
 * context plays the program: it supplies the folder for upgraded copies, the upgrade runner and,
 * where a test sets one, the workspace whose open storages other lists share. For an old file,
 * Open asks through the UI services unless an answer is remembered, has the runner convert into a
 * temporary file and opens the renamed result. The runner records its runs, which shows whether a
 * conversion was tried at all.
 */
#include "model/storage/StorageLists.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/support/AdvFileRoutines.h"
#include "foundation/support/AdvFileSupport.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Periods.h"
#include "model/storage/StorageNames.h"
#include "model/storage/StorageUpgrades.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"

using support_testing::TRecordingUiServices;
using volumes_testing::ExpectRaises;

namespace {

// A storage file saved whole, with one day and one input; its header then
// says `version`.
void MakeStorageFile(const std::string& path, int32_t version = TStorage::kVersion) {
  TRef<TStorage> storage(new TStorage());
  storage->SetPath(path);
  storage->SetVolume(TStorage::NewVolumeFor(path, nullptr).release());
  storage->CreateNew();
  // The day and the 7 hits of the input are what tests look for after opening, as proof that the
  // content came from the file.
  storage->Periods()->AddSize(45000, 10);
  auto input = MakeRef<TInput>();
  input->SetName("/logs/access.log");
  input->SetHits(7);
  storage->Inputs()->Add(input.release());
  storage->Save();
  if (version != TStorage::kVersion) {
    // The header is XML: its "Version" value is rewritten in place.
    TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(storage->Volume(), "");
    file->OpenWithMode(kAfsModeRead, kAfsShareRead);
    std::string header(static_cast<std::size_t>(file->Stream()->GetSize()), '\0');
    file->Stream()->Read(header.data(), static_cast<int32_t>(header.size()));
    file->Close();
    // The brackets tie the match to the whole text of an element, so a 16 inside a longer number
    // is not hit. The search expects the current version to be 16; with another one it finds
    // nothing and the assertion prints the header.
    const std::size_t at = header.find(">16<");
    ASSERT_NE(at, std::string::npos) << header;
    // Skips the ">" and replaces the two digits: with version 13, ">16<" becomes ">13<".
    header.replace(at + 1, 2, std::to_string(version));
    file->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
    file->Stream()->Write(header.data(), static_cast<int32_t>(header.size()));
    file->Close();
  }
  storage->Close();
}

// An upgrade that "converts" by copying a current storage file to its target.
class TFakeUpgrade final : public TStorageUpgrade {
 public:
  std::string Description() const override { return "Upgrading " + SourcePath(); }
  std::string LastError() const override { return error; }
  std::string error;
};

// The program side of the model for these tests: the storages folder, the
// workspace's open storages and an upgrade runner.
class TStoragesContext final : public TModelContext {
 public:
  TStoragesContext() { previous_ = SetModelContext(this); }
  ~TStoragesContext() override { SetModelContext(previous_); }

  std::string StoragesFolder() override { return storages_folder; }
  // Turns a failed open into null, as it does a missing workspace, so that a list asking for
  // several storages can pass over one that is not there.
  TStorage* OpenStorage(const std::string& path) override {
    try {
      return workspace ? workspace->Open(path) : nullptr;
    } catch (const EAdvanced&) {
      return nullptr;
    }
  }
  TStorageUpgradeRunner* StorageUpgradeRunner() override { return runner; }

  std::string storages_folder;
  TStorages* workspace = nullptr;
  TStorageUpgradeRunner* runner = nullptr;

 private:
  TModelContext* previous_ = nullptr;
};

class TFakeRunner final : public TStorageUpgradeRunner {
 public:
  std::unique_ptr<TStorageUpgrade> NewUpgrade() override { return std::make_unique<TFakeUpgrade>(); }
  bool UpgradeStorage(TStorageUpgrade& upgrade) override {
    // Recorded before the outcome is decided, so failed conversions count as runs too.
    runs.push_back({upgrade.SourcePath(), upgrade.TargetPath()});
    if (!fail_with.empty()) {
      // A failing conversion leaves a partial target behind on purpose: without it, a test could
      // not tell whether the list cleans up after a failure.
      volumes_testing::WriteWholeFile(upgrade.TargetPath(), "half");
      // The cast holds because NewUpgrade of this runner makes nothing but TFakeUpgrade objects.
      static_cast<TFakeUpgrade&>(upgrade).error = fail_with;
      return false;
    }
    // The source is not read. The target becomes a current storage with the usual 7 hits, which
    // the list can open.
    MakeStorageFile(upgrade.TargetPath());
    return true;
  }

  std::vector<std::pair<std::string, std::string>> runs;
  std::string fail_with;
};

class StorageLists : public ::testing::Test {
 protected:
  StorageLists() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    // Joining an empty name gives the folder with its closing slash. Upgraded copies get a second
    // folder, so a path tells at once whether it is the original or a copy.
    storages_->SetFolder(folder_ / "");
    storages_->SetProduct("Tallador Ambertin");
    context_.storages_folder = upgraded_ / "";
    context_.runner = &runner_;
  }

  volumes_testing::TTempFolder folder_;
  volumes_testing::TTempFolder upgraded_;
  TRef<TStorages> storages_ = MakeRef<TStorages>();
  TStoragesContext context_;
  TFakeRunner runner_;
};

}  // namespace

TEST_F(StorageLists, OpensAStorageOnceAndFindsItByName) {
  const std::string path = folder_ / "Proxy.Storage";
  MakeStorageFile(path);
  TStorage* storage = storages_->Open(path);
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(storage->GetHits(), 7u);
  EXPECT_EQ(storage->Periods()->Count(), 1);
  EXPECT_EQ(storages_->Open(path), storage);
  EXPECT_EQ(storages_->Count(), 1);
  // The lookup takes the name without folder or extension and ignores case, as Exists does for a
  // full path.
  EXPECT_EQ(storages_->Find("proxy"), storage);
  EXPECT_TRUE(storages_->Exists(folder_ / "PROXY.storage"));
  EXPECT_EQ(storages_->IndexOfStorage(storage), 0);
  EXPECT_EQ(storages_->Force(path), storage);
  EXPECT_EQ(storages_->Count(), 1);
  // A new storage is only made and added, with the list's product.
  TStorage* made = storages_->Force(folder_ / "New.Storage");
  EXPECT_EQ(made->Product(), "Tallador Ambertin");
  EXPECT_FALSE(FileExists(made->Path()));
  EXPECT_EQ(storages_->Count(), 2);
}

TEST_F(StorageLists, PathsAndDisplayNamesAgainstTheStoragesFolder) {
  const std::string folder = folder_ / "";
  // A bare name gets both the folder and the extension, a name with a folder gets only the
  // extension, and a name that has some extension keeps it: "Mail.old" does not become
  // "Mail.old.Storage".
  EXPECT_EQ(storages_->Path("Proxy"), folder + "Proxy.Storage");
  EXPECT_EQ(storages_->Path("/data/Mail.Storage"), "/data/Mail.Storage");
  EXPECT_EQ(storages_->Path("/data/Mail"), "/data/Mail.Storage");
  EXPECT_EQ(storages_->Path("Mail.old"), folder + "Mail.old");
  // The folder is dropped only when it is the list's own; the extension goes in either case and in
  // any letter case.
  EXPECT_EQ(storages_->DisplayName(folder + "Proxy.STORAGE"), "Proxy");
  EXPECT_EQ(storages_->DisplayName("/data/Mail.Storage"), "/data/Mail");
  std::string names;
  storages_->GetNames({}, names);
  EXPECT_EQ(names, "");
  // The result replaces what the string held, and the names keep the order given.
  storages_->GetNames({folder + "A.Storage", "/b/B.Storage"}, names);
  EXPECT_EQ(names, "A, /b/B");
}

TEST_F(StorageLists, FailuresLeaveTheListAsItWas) {
  const std::string good = folder_ / "Good.Storage";
  MakeStorageFile(good);
  TStorage* kept = storages_->Open(good);
  ExpectRaises<EStorage>([&] { storages_->Open(folder_ / "Missing.Storage"); },
                         "Storage does not exist");
  const std::string damaged = folder_ / "Damaged.Storage";
  volumes_testing::WriteWholeFile(damaged, std::string(70000, 'x'));
  EXPECT_THROW(storages_->Open(damaged), std::exception);
  const std::string newer = folder_ / "Newer.Storage";
  // Version 17 is above the current 16. There is nothing to convert from a later format, so this
  // must fail without a run of the upgrade runner.
  MakeStorageFile(newer, 17);
  EXPECT_THROW(storages_->Open(newer), EStorageVersion);
  ASSERT_EQ(storages_->Count(), 1);
  EXPECT_EQ(storages_->GetStorage(0), kept);
  EXPECT_TRUE(runner_.runs.empty());
}

TEST_F(StorageLists, AnOldStorageIsNotUpgradedWithoutConsent) {
  const std::string old = folder_ / "Old.Storage";
  MakeStorageFile(old, 13);
  // Nobody to ask: the headless services answer No.
  EXPECT_THROW(storages_->Open(old), EStorageVersion);
  // A plain No counts for this one storage and is not remembered; only the "to all" answers are.
  EXPECT_EQ(storages_->UpgradeAnswer(), TUpgradeAnswer::None);

  TRecordingUiServices ui;
  ui.answer = TModalResult::NoToAll;
  EXPECT_THROW(storages_->Open(old), EStorageVersion);
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_NE(ui.boxes[0].message.find("The format of the storage \"Old\" is incompatible"),
            std::string::npos);
  EXPECT_TRUE(ui.boxes[0].buttons.Contains(TMsgDlgBtn::YesToAll));
  EXPECT_EQ(ui.boxes[0].default_button, TMsgDlgBtn::No);
  // No to all is remembered: the next old storage fails without a question.
  EXPECT_THROW(storages_->Open(old), EStorageVersion);
  EXPECT_EQ(ui.boxes.size(), 1u);
  EXPECT_TRUE(runner_.runs.empty());
  EXPECT_EQ(storages_->Count(), 0);

  // A program without upgrades does not ask.
  storages_->SetUpgradeAnswer(TUpgradeAnswer::None);
  context_.runner = nullptr;
  EXPECT_THROW(storages_->Open(old), EStorageVersion);
  EXPECT_EQ(ui.boxes.size(), 1u);
}

TEST_F(StorageLists, UpgradesAnOldStorageIntoANumberedCopy) {
  // Holds a file of the same name in another folder, so the second upgrade wants a copy name that
  // the first has already taken.
  volumes_testing::TTempFolder other;
  MakeStorageFile(folder_ / "Old.Storage", 13);
  MakeStorageFile(other / "Old.Storage", 13);
  TRecordingUiServices ui;
  ui.answer = TModalResult::Yes;

  TStorage* first = storages_->Open(folder_ / "Old.Storage");
  EXPECT_EQ(first->Path(), upgraded_ / "Upgraded Old.Storage");
  EXPECT_EQ(first->GetHits(), 7u);
  ASSERT_EQ(runner_.runs.size(), 1u);
  EXPECT_EQ(runner_.runs[0].first, folder_ / "Old.Storage");
  // The conversion writes under a temporary name, and the copy gets its real name only once it is
  // complete, so a half-written file never passes for a storage.
  EXPECT_EQ(runner_.runs[0].second, upgraded_ / "Upgraded Old.Storage.~Upgrading");
  EXPECT_FALSE(FileExists(runner_.runs[0].second));

  ui.answer = TModalResult::YesToAll;
  TStorage* second = storages_->Open(other / "Old.Storage");
  EXPECT_EQ(second->Path(), upgraded_ / "Upgraded Old (2).Storage");
  // Yes to all is kept as a plain Yes that answers later questions. The first Yes was not kept,
  // which is why two boxes were shown.
  EXPECT_EQ(storages_->UpgradeAnswer(), TUpgradeAnswer::Yes);
  EXPECT_EQ(storages_->Count(), 2);
  EXPECT_EQ(ui.boxes.size(), 2u);
  // The old files stay as they were.
  EXPECT_TRUE(FileExists(folder_ / "Old.Storage"));
}

TEST_F(StorageLists, AFailedUpgradeRaisesItsMessageAndLeavesNoCopy) {
  MakeStorageFile(folder_ / "Old.Storage", 13);
  // A remembered answer skips the question, which the headless services would answer with No.
  storages_->SetUpgradeAnswer(TUpgradeAnswer::Yes);
  runner_.fail_with = "Stopped by the user";
  ExpectRaises<EStorage>([&] { storages_->Open(folder_ / "Old.Storage"); },
                         "Stopped by the user");
  // The runner left "half" in this file, so its absence shows that the list removed it.
  EXPECT_FALSE(FileExists(upgraded_ / "Upgraded Old.Storage.~Upgrading"));
  EXPECT_FALSE(FileExists(upgraded_ / "Upgraded Old.Storage"));
  EXPECT_EQ(storages_->Count(), 0);
}

// A conversion's temporary file that is there already belongs to another
// conversion: this one takes the next name, and its failure removes only
// its own file.
TEST_F(StorageLists, AnUpgradeLeavesAnotherConversionsFileAlone) {
  MakeStorageFile(folder_ / "Old.Storage", 13);
  volumes_testing::WriteWholeFile(upgraded_ / "Upgraded Old.Storage.~Upgrading", "theirs");
  storages_->SetUpgradeAnswer(TUpgradeAnswer::Yes);
  runner_.fail_with = "Stopped by the user";
  ExpectRaises<EStorage>([&] { storages_->Open(folder_ / "Old.Storage"); },
                         "Stopped by the user");
  ASSERT_EQ(runner_.runs.size(), 1u);
  // No finished "Upgraded Old.Storage" exists here; the foreign temporary file alone is enough to
  // make that name taken.
  EXPECT_EQ(runner_.runs[0].second, upgraded_ / "Upgraded Old (2).Storage.~Upgrading");
  EXPECT_FALSE(FileExists(upgraded_ / "Upgraded Old (2).Storage.~Upgrading"));
  EXPECT_EQ(volumes_testing::ReadWholeFile(upgraded_ / "Upgraded Old.Storage.~Upgrading"),
            "theirs");

  // The failed try removed its own file, so number 2 is free again and the second try gets the
  // same name.
  runner_.fail_with.clear();
  TStorage* storage = storages_->Open(folder_ / "Old.Storage");
  ASSERT_NE(storage, nullptr);
  EXPECT_EQ(storage->Path(), upgraded_ / "Upgraded Old (2).Storage");
  EXPECT_EQ(volumes_testing::ReadWholeFile(upgraded_ / "Upgraded Old.Storage.~Upgrading"),
            "theirs");
}

TEST_F(StorageLists, SumsDaysAndSortsOverTheStorages) {
  // With no storages the two limits are crossed, so the first real day replaces both.
  EXPECT_EQ(storages_->GetFirstDay(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(storages_->GetLastDay(), std::numeric_limits<int32_t>::min());
  struct Figures {
    const char* name;
    int64_t bytes;
    uint64_t hits;
    int32_t first_day;
  };
  // Sizes add up to 300 + 100 + 100 and one byte more for each storage, 503. Day 45001 occurs in
  // all three and counts once, and 45002 in none, so the day count is 3 although the range spans
  // four days.
  const Figures figures[] = {{"b", 300, 1, 45001}, {"A", 100, 9, 45000}, {"c", 100, 5, 45003}};
  for (const Figures& f : figures) {
    TStorage* storage = storages_->Force(folder_ / f.name);
    storage->Periods()->AddSize(f.first_day, f.bytes);
    storage->Periods()->AddSize(45001, 1);
    auto input = MakeRef<TInput>();
    input->SetName(f.name);
    input->SetHits(f.hits);
    storage->Inputs()->Add(input.release());
  }
  EXPECT_EQ(storages_->SumSize(), 503);
  EXPECT_EQ(storages_->SumHits(), 15u);
  EXPECT_EQ(storages_->GetFirstDay(), 45000);
  EXPECT_EQ(storages_->GetLastDay(), 45003);
  EXPECT_EQ(storages_->GetDayCount(), 3);

  auto order = [&] {
    std::string names;
    for (int32_t i = 0; i < storages_->Count(); ++i) {
      names += storages_->DisplayName(storages_->GetStorage(i)->Path());
    }
    return names;
  };
  storages_->SortByPath();
  EXPECT_EQ(order(), "Abc");
  // Ascending: A and c have 101 bytes each and b has 301, so the path decides between A and c.
  storages_->SortBySize();  // ties by path
  EXPECT_EQ(order(), "Acb");
  // Ascending again: b has 1 hit, c has 5 and A has 9.
  storages_->SortByHits();
  EXPECT_EQ(order(), "bcA");
}

TEST_F(StorageLists, ReportsShareTheWorkspacesStorages) {
  MakeStorageFile(folder_ / "Proxy.Storage");
  MakeStorageFile(folder_ / "Mail.Storage");
  // From here the context opens paths through this list, which is how the other lists reach its
  // storages.
  context_.workspace = storages_.get();
  TStorage* proxy = storages_->Open(folder_ / "Proxy.Storage");

  auto report = MakeRef<TStorages>();
  // The absent storage is passed over, and the open one is shared as the same object, not loaded a
  // second time.
  report->AddFrom(*storages_, {folder_ / "Proxy.Storage", folder_ / "Absent.Storage"});
  ASSERT_EQ(report->Count(), 1);
  EXPECT_EQ(report->GetStorage(0), proxy);

  TStorageNames names;
  names.AddNew(folder_ / "Mail.Storage", false);
  names.AddNew(folder_ / "Absent.Storage", false);
  names.AddNew(folder_ / "Proxy.Storage", false);
  auto task = MakeRef<TStorages>();
  task->AddResolved(names);
  // The order of the names is kept without the absent one: Mail is 0 and Proxy is 1. Mail was not
  // open before, so resolving it also adds it to the workspace, which then holds two.
  ASSERT_EQ(task->Count(), 2);
  EXPECT_EQ(task->GetStorage(1), proxy);
  EXPECT_EQ(storages_->Count(), 2);
  // The workspace letting go leaves the task's reference working.
  storages_->Clear();
  EXPECT_EQ(task->GetStorage(1)->GetHits(), 7u);
}
