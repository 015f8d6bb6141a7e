// The storages module's operations on storage files and their synopsis
// lines; conversions of old files by a stand-in upgrade.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/modules/UpgradeActions.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/collections/AdvSets.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/inputs/Periods.h"
#include "model/loaders/LoaderClasses.h"
#include "model/selection/StringSets.h"
#include "tests/app/imports/ImportTesting.h"

namespace {

namespace fs = std::filesystem;
using import_testing::ImportFixture;
using import_testing::LinesOf;
using StoragesModulesLines = std::vector<std::string>;

// Writes a new, empty storage at the target; refuses files named "bad".
class TTestUpgrade : public TUpgradeAction {
  ADV_CLASS(TTestUpgrade, TUpgradeAction)
  void Initialise() override {
    inherited::Initialise();
    // Returns before anything is written, so a refused file leaves no storage at the target; the
    // message given here is what the module shows in its synopsis.
    if (SourcePath().ends_with("bad.dat")) {
      SetOutcome(false, "The file <b>bad.dat</b> is not an old storage.");
      return;
    }
    import_testing::WriteEmptyStorage(TargetPath());
    SetOutcome(true, "");
  }
};

class StoragesModule : public ImportFixture {};

TEST_F(StoragesModule, OpensOnlyStorageFiles) {
  storages_->Load();
  const std::string log = storages_folder_ + "/access.log";
  TTempFolder::Write(log, "x");
  // The log exists, so it is refused for not being a storage rather than for being missing.
  EXPECT_EQ(storages_->OpenStorage(log), nullptr);
  EXPECT_EQ(LinesOf(*storages_),
            StoragesModulesLines{"7: Unable to open the storage <b>access.log.</b> <i>" + log +
                  " is not a valid Storage. </i>"});
  EXPECT_TRUE(storages_->IsEmpty());
  EXPECT_EQ(storages_->Synopsis().Name(), "Storage Summary");
}

TEST_F(StoragesModule, CreatesSavesReopensAndDeletesStorages) {
  auto files = MakeRef<TStringSet>();
  storages_->SetStorageFiles(files.get());
  storages_->Load();
  // B is created before A so that the saved list can be told from a sorted one, and its name
  // carries markup characters to show that they survive in the file name and the display name.
  TStorage* first = storages_->CreateStorage(storages_->Storages().Path("B & <b>"));
  TStorage* second = storages_->CreateStorage(storages_->Storages().Path("A"));
  ASSERT_TRUE(first && second);
  // The folder "missing" does not exist, so the volume cannot be made. The failure gives null and
  // a synopsis line, and the count below stays at 2.
  EXPECT_EQ(storages_->CreateStorage(storages_folder_ + "/missing/C.Storage"), nullptr);
  EXPECT_EQ(LinesOf(*storages_),
            StoragesModulesLines{"7: Unable to create the storage <b>missing/C.</b> <i>Unable to create the "
                  "volume. </i>"});
  EXPECT_EQ(storages_->Storages().Count(), 2);
  storages_->Save();
  EXPECT_EQ(files->GetAsText(), first->Path() + "\r\n" + second->Path());

  // The next run opens them in that order; a file gone since is left out.
  fs::remove(second->Path());
  // A new module plays the next run. It knows nothing of the fixture's settings, so the folders
  // must be set again before Load; only the files set carries the list over.
  storages_ = MakeRef<TStoragesModule>();
  storages_->Storages().SetFolder(storages_folder_);
  storages_->LoaderEngine().SetLibraryFolder(loaders_);
  storages_->SetStorageFiles(files.get());
  storages_->Load();
  ASSERT_EQ(storages_->Storages().Count(), 1);
  EXPECT_EQ(LinesOf(*storages_).size(), 1u);
  // rfind from position 0 tests for a prefix, leaving the reason that follows unchecked.
  EXPECT_EQ(LinesOf(*storages_)[0].rfind("7: Unable to open the storage <b>A.</b>", 0), 0u);
  EXPECT_FALSE(storages_->HasHits());
  TStorage* left = storages_->Storages().GetStorage(0);
  // Copied because the path is still needed after DeleteStorage, when the storage itself must not
  // be touched.
  const std::string path = left->Path();
  EXPECT_EQ(storages_->Storages().DisplayName(path), "B & <b>");
  storages_->DeleteStorage(left);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(storages_->IsEmpty());
}

TEST_F(StoragesModule, TakesOnlyVolumeClassesForNewStorages) {
  const TAdvClass before = storages_->Storages().VolumeClass();
  // A class that is no volume and a name that is no class are both answered with null, and the
  // class chosen before stays in force.
  EXPECT_EQ(storages_->SetVolumeClass("TStorage"), nullptr);
  EXPECT_EQ(storages_->SetVolumeClass("TNoSuchClass"), nullptr);
  EXPECT_EQ(storages_->Storages().VolumeClass(), before);
  EXPECT_EQ(storages_->SetVolumeClass("TVFSVolume"), Factory().GetClass("TVFSVolume"));
  EXPECT_EQ(storages_->Storages().VolumeClass(), Factory().GetClass("TVFSVolume"));
}

TEST_F(StoragesModule, ClearsDataAndPeriods) {
  TStorage* storage =
      NewStorage("Proxy", "Squid Proxy", WriteLog("p.log", import_testing::kSquidLog));
  ASSERT_TRUE(storage);
  ASSERT_TRUE(ImportNew(storage));
  ASSERT_EQ(storage->Periods()->Count(), 1);
  EXPECT_TRUE(storages_->HasHits());
  auto days = MakeRef<TAdvSet>();
  // Periods are deleted by date, so the set holds the period's day and not the period itself.
  days->Add(storage->Periods()->GetPeriod(0)->Date());
  storages_->DeletePeriodsAll(*days);
  EXPECT_EQ(storage->Periods()->Count(), 0);
  storages_->ClearData(storage);
  EXPECT_EQ(storage->GetHits(), 0u);
  EXPECT_EQ(LinesOf(*storages_), StoragesModulesLines{});
}

TEST_F(StoragesModule, UpgradedFilesGetTheFirstFreeNumber) {
  storages_->Load();
  const std::string old_file = WriteLog("old.dat", "old");
  // An empty file is enough to occupy a name. The plain name and "(2)" are taken here, so the
  // upgrade must go on to "(3)".
  TTempFolder::Write(storages_folder_ + "/Upgraded old.Storage", "");
  TTempFolder::Write(storages_folder_ + "/Upgraded old (2).Storage", "");
  // A class that is not an upgrade action is refused without using up a number, as the next call
  // still gets "(3)".
  EXPECT_FALSE(storages_->UpgradeFile(old_file, &TStorage::ClassInfo()));
  EXPECT_TRUE(storages_->UpgradeFile(old_file, &TTestUpgrade::ClassInfo()));
  ASSERT_EQ(storages_->Storages().Count(), 1);
  EXPECT_EQ(storages_->Storages().GetStorage(0)->Path(),
            storages_folder_ + "/Upgraded old (3).Storage");
  EXPECT_EQ(storages_->CurrentUpgrade(), nullptr);

  // True although the file is refused: the result does not tell whether the conversion succeeded.
  // That shows in the synopsis line and in the unchanged count of storages.
  EXPECT_TRUE(storages_->UpgradeFile(WriteLog("bad.dat", "?"), &TTestUpgrade::ClassInfo()));
  EXPECT_EQ(LinesOf(*storages_), StoragesModulesLines{"1: The file <b>bad.dat</b> is not an old storage."});
  EXPECT_EQ(storages_->Storages().Count(), 1);
}

TEST_F(StoragesModule, TheFirstLibraryToOfferANameWinsIt) {
  for (const char* library : {TEST_LOADER_OLD, TEST_LOADER_NEW}) {
    const std::string path = loaders_ + "/" + fs::path(library).filename().string();
    // copy_file takes over the source's permission bits, so they are replaced here to make the
    // copies independent of how the test libraries were built.
    fs::copy_file(library, path);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
  }
  // The libraries are searched newest first (the loader library, then the
  // new test library, then the old); with two workers each binds its share
  // and the registries are merged in the same order.
  for (int32_t workers : {1, 2}) {
    SCOPED_TRACE(workers);
    auto engine = MakeRef<TLoaderEngine>();
    engine->SetLibraryFolder(loaders_);
    engine->SetActionCount(workers);
    engine->Run();
    EXPECT_TRUE(engine->Skipped().empty());
    EXPECT_EQ(engine->Libraries().Count(), 3);
    std::string description;
    engine->LoaderFor("Shared")->GetDescription(description);
    EXPECT_EQ(description, "4,3,1,2");
    // Losing "Shared" must not cost a library its other names, so the loaders offered by just one
    // library are still found.
    EXPECT_NE(engine->LoaderFor("Old only"), nullptr);
    EXPECT_NE(engine->LoaderFor("New only"), nullptr);
    EXPECT_NE(engine->LoaderFor("Squid Proxy"), nullptr);
    // The factory finds classes by class name and the registry by loader name; both must lead to
    // the same winner.
    EXPECT_EQ(Factory().GetClass("TSharedLoader"), engine->Registry().GetByName("Shared"));
  }
}

}  // namespace
