/*
 * Tests the rules for choosing a storage without any widgets: how a typed name becomes a path, how
 * a path is shown, whether a file could be written, and which choice is in force. The path tests
 * call free functions with fixed strings or a temporary folder. The chooser tests share a fixture
 * with three storages, one of them locked, and move the choice between the list rows, the last
 * storage and a named one. The list has to be loaded before its rows can be chosen.
 */
#include "views/import/StorageChoices.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "foundation/support/Clocks.h"
#include "tests/views/import/ImportViewTesting.h"

namespace {

using import_view_testing::MakeTestLoaderEngine;
using import_view_testing::TTestStorages;

TEST(StoragePaths, TypedNamesGetTheStoragesFolderAndTheExtension) {
  struct Case {
    const char* typed;
    const char* chosen;  // the chooser's completion
    const char* named;   // the "Storage" page's and the new-storage frame's
  };
  // The extension is added unless the name already ends in it in any case, so "Web.STORAGE" stays
  // and "Web.log" becomes "Web.log.Storage". The two completions differ only for names with a
  // slash: the chooser puts the folder before "a/Web", the other keeps it relative. For "/" alone
  // the chooser joins "/s", "/" and "/", hence the double slash.
  const Case cases[] = {
      {"Web", "/s/Web.Storage", "/s/Web.Storage"},
      {"/data/Web", "/data/Web.Storage", "/data/Web.Storage"},
      {"/data/Web.storage", "/data/Web.storage", "/data/Web.storage"},
      {"Web.STORAGE", "/s/Web.STORAGE", "/s/Web.STORAGE"},
      {"Web.log", "/s/Web.log.Storage", "/s/Web.log.Storage"},
      {"a/Web", "/s/a/Web.Storage", "a/Web.Storage"},  // relative with a folder part
      {"C:Web", "/s/C:Web.Storage", "/s/C:Web.Storage"},  // no drives here
      {"/", "/s//.Storage", "/.Storage"},
      {"", "/s/.Storage", "/s/.Storage"},
  };
  for (const Case& c : cases) {
    // One folder is passed without its trailing slash and one with it.
    EXPECT_EQ(CompleteChosenStoragePath(c.typed, "/s"), c.chosen) << c.typed;
    EXPECT_EQ(CompleteNewStoragePath(c.typed, "/s/"), c.named) << c.typed;
  }
}

TEST(StoragePaths, TheLocationShowsTheTitleOfAStorageInTheFolder) {
  EXPECT_EQ(StorageLocationText("/s/Web.Storage", "/s/"), "Web");
  // The folder is compared without regard to case, and its missing trailing slash makes no
  // difference.
  EXPECT_EQ(StorageLocationText("/S/Mail.Storage", "/s"), "Mail");
  EXPECT_EQ(StorageLocationText("/other/Web.Storage", "/s/"), "/other/Web.Storage");
  // With no folder set nothing can lie inside it, so the whole path is shown.
  EXPECT_EQ(StorageLocationText("/s/Web.Storage", ""), "/s/Web.Storage");
}

TEST(StoragePaths, NewStorageExampleIsTodayAndTheFileName) {
  // The milliseconds stand for 12:00 UTC, so the local date is the same for offsets from twelve
  // hours behind to just under twelve ahead.
  const TFixedClock noon(1781524800000);  // 2026-06-15
  TClockScope scope(noon);
  EXPECT_EQ(NewStorageExample("/s/sub/Web.Storage"), "e.g. 2026-06-15 Web.Storage");
  EXPECT_EQ(NewStorageExample(""), "e.g. 2026-06-15 ");
}

TEST(StoragePaths, CheckStorageFileAsksTheFileSystemWithoutWriting) {
  TTempFolder temp;
  const std::string existing = temp.File("Old.Storage");
  TTempFolder::Write(existing, "x");
  EXPECT_EQ(CheckStorageFile(existing), TStorageFileCheck::ExistsWritable);
  EXPECT_EQ(CheckStorageFile(temp.File("New.Storage")), TStorageFileCheck::Creatable);
  // Missing folders on the way do not matter, as long as the nearest existing one would allow them
  // to be made.
  EXPECT_EQ(CheckStorageFile(temp.File("deeper/still/New.Storage")), TStorageFileCheck::Creatable);
  EXPECT_EQ(CheckStorageFile(""), TStorageFileCheck::NotWritable);
  // A file in place of a folder cannot hold a storage.
  EXPECT_EQ(CheckStorageFile(existing + "/Inner.Storage"), TStorageFileCheck::NotWritable);
  // Nothing was made by asking.
  EXPECT_EQ(temp.EntryCount(), 1u);
  // Where the rights forbid writing (root passes every rights check).
  if (::geteuid() != 0) {
    ::chmod(existing.c_str(), 0444);
    EXPECT_EQ(CheckStorageFile(existing), TStorageFileCheck::NotWritable);
    // A new file needs write permission on its folder, so a folder with mode 0555 gives the same
    // answer as a read-only file.
    const std::string closed = temp.File("closed");
    std::filesystem::create_directories(closed);
    ::chmod(closed.c_str(), 0555);
    EXPECT_EQ(CheckStorageFile(closed + "/New.Storage"), TStorageFileCheck::NotWritable);
    ::chmod(closed.c_str(), 0755);
  }
}

// The rows follow the order of making: 0 is Web with a loader, 1 is Locked, 2 is Mail & More. The
// chooser is declared after the storages it points to, so it is destroyed before them.
class StorageChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = MakeTestLoaderEngine();
    web_ = storages_.Make("Web", 3, false, engine_->LoaderFor("Squid Proxy"));
    locked_ = storages_.Make("Locked", 1, true);
    mail_ = storages_.Make("Mail & More", 0);
    chooser_.SetStorages(&storages_.Storages());
    chooser_.SetStoragesFolder(storages_.Folder());
  }
  TRef<TLoaderEngine> engine_;
  TTestStorages storages_;
  TStorage* web_ = nullptr;
  TStorage* locked_ = nullptr;
  TStorage* mail_ = nullptr;
  TStorageChooser chooser_;
};

TEST_F(StorageChooserTest, LoadingChoosesTheLastRowAndOffersTheLastStorageOnlyWhenOpen) {
  // This path belongs to no open storage, so the choice of the last storage is disabled. Once the
  // path is that of Web, a reload enables it.
  chooser_.SetLastStorage("/nowhere/Gone.Storage");
  chooser_.LoadStorages();
  EXPECT_TRUE(chooser_.Loaded());
  EXPECT_FALSE(chooser_.LastEnabled());
  ASSERT_EQ(chooser_.RowCount(), 3);
  // With three rows and no path set, loading chooses the last one, index 2.
  EXPECT_EQ(chooser_.Chosen(), 2);
  EXPECT_EQ(chooser_.ChoiceKind(), TStorageChoiceKind::Existing);
  EXPECT_EQ(chooser_.Path(), mail_->Path());
  EXPECT_EQ(chooser_.GetStoragePath(), mail_->Path());

  chooser_.SetLastStorage(web_->Path());
  chooser_.LoadStorages();
  EXPECT_TRUE(chooser_.LastEnabled());
  // A set path chooses its row.
  EXPECT_EQ(chooser_.Chosen(), 2);
}

TEST_F(StorageChooserTest, ALockedStorageIsListedButChoosingItKeepsTheTickedRadio) {
  chooser_.LoadStorages();
  EXPECT_EQ(chooser_.RowState(1), 3);
  EXPECT_EQ(chooser_.RowImage(1), 1);
  EXPECT_EQ(chooser_.RowImage(0), 0);
  // The named choice is ticked first, so the click on the locked row has something to leave in
  // place.
  chooser_.Choose(TStorageChooser::kNamedRow);
  chooser_.Choose(1);
  EXPECT_TRUE(chooser_.NamedTicked());
  EXPECT_EQ(chooser_.ChoiceKind(), TStorageChoiceKind::Named);
  // With the list as the choice, the locked row gives no usable choice.
  chooser_.Choose(0);
  // Choosing row 0 moves the choice from the named radio to the list. The locked row then has no
  // ticked radio to fall back on, so the kind becomes None instead of staying Named.
  EXPECT_FALSE(chooser_.NamedTicked());
  EXPECT_EQ(chooser_.RowState(0), 1);
  chooser_.Choose(1);
  EXPECT_EQ(chooser_.ChoiceKind(), TStorageChoiceKind::None);
  chooser_.SetLastStorage(web_->Path());
  chooser_.Choose(TStorageChooser::kLastRow);
  EXPECT_TRUE(chooser_.LastTicked());
  EXPECT_EQ(chooser_.ChoiceKind(), TStorageChoiceKind::Existing);
  EXPECT_EQ(chooser_.Path(), web_->Path());
}

TEST_F(StorageChooserTest, RowsEscapeNamesAndShowTheLoader) {
  chooser_.LoadStorages();
  EXPECT_EQ(chooser_.RowName(0), "Web");
  // The row texts are markup, as the italic loader shows, so an ampersand in a name has to be
  // escaped.
  EXPECT_EQ(chooser_.RowName(2), "Mail &amp; More");
  EXPECT_EQ(chooser_.RowLoader(0), "<i>(Squid Proxy) </i>");
  // This storage was made without a loader, and the row says so instead of staying blank.
  EXPECT_EQ(chooser_.RowLoader(2), "<i>(Unknown) </i>");
}

TEST_F(StorageChooserTest, SetStorageChoosesAListedPathOrWritesTheLocation) {
  chooser_.LoadStorages();
  chooser_.SetStorage(web_->Path());
  EXPECT_EQ(chooser_.Chosen(), 0);
  EXPECT_EQ(chooser_.ChoiceKind(), TStorageChoiceKind::Existing);
  // A storage of the folder that is not open: its title, the named radio.
  chooser_.SetStorage(storages_.Folder() + "Closed.Storage");
  EXPECT_EQ(chooser_.Location(), "Closed");
  EXPECT_TRUE(chooser_.NamedTicked());
  // A path outside the list also drops the loaded state; the choice now rests on the written
  // location.
  EXPECT_FALSE(chooser_.Loaded());
  EXPECT_EQ(chooser_.ChoiceKind(), TStorageChoiceKind::Named);
  // The location shows only "Closed", and the full path is put together again from the folder, the
  // title and the extension.
  EXPECT_EQ(chooser_.GetStoragePath(), storages_.Folder() + "Closed.Storage");
  // Elsewhere: the whole path.
  chooser_.SetStorage("/tmp/x/Far.storage");
  EXPECT_EQ(chooser_.Location(), "/tmp/x/Far.storage");
  EXPECT_EQ(chooser_.GetStoragePath(), "/tmp/x/Far.storage");
  // No path: the last row.
  chooser_.SetStorage("");
  EXPECT_EQ(chooser_.Chosen(), 2);
  EXPECT_FALSE(chooser_.NamedTicked());
}

TEST_F(StorageChooserTest, TheNamedCaptionFollowsTheMode) {
  EXPECT_EQ(chooser_.NamedCaption(), "Create a new storage for you log files");
  // The caption is worked out from the flag when asked for, so changing the flag is enough and
  // nothing has to be loaded again.
  chooser_.OpenExisting = true;
  EXPECT_EQ(chooser_.NamedCaption(), "Open an existing storage from disk");
}

}  // namespace
