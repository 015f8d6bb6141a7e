// The binding of the loader libraries through the storages module (its
// loader engine's worker) and the saved loader defaults. Run under
// ThreadSanitizer too (the suite's name holds "Engine").

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/AdvStrings.h"
#include "model/loaders/LoaderClasses.h"
#include "model/selection/StringSets.h"
#include "tests/app/imports/ImportTesting.h"

namespace {

namespace fs = std::filesystem;
using import_testing::ImportFixture;
using import_testing::LinesOf;
using LoaderEnginesLines = std::vector<std::string>;

// The tests share the fixture's storages_, which arrives with its folders set. A test that puts a
// new module there has to set the library and defaults folders again before Load.
class LoaderEngine : public ImportFixture {};

TEST_F(LoaderEngine, BindsTheLibraryOnceAndSortsItsLoaders) {
  storages_->Load();
  const TLoaderEngine& engine = storages_->LoaderEngine();
  // No lines at all means that the binding had nothing to report, neither a refused library nor a
  // missing one.
  EXPECT_EQ(LinesOf(*storages_), LoaderEnginesLines{});
  ASSERT_TRUE(engine.HasClasses());
  EXPECT_GE(engine.Registry().IndexOfName("Squid Proxy"), 0);
  EXPECT_GE(engine.Registry().IndexOfName("Apache"), 0);
  EXPECT_TRUE(engine.Registry().Sorted());
  // Compares each name with the one before it, so the loop starts at 1. Equal names pass, and case
  // is ignored.
  for (int32_t i = 1; i < engine.Registry().Count(); ++i) {
    EXPECT_LE(StringCompareInsensitive(engine.Registry().GetFormatName(i - 1),
                                       engine.Registry().GetFormatName(i)),
              0)
        << engine.Registry().GetFormatName(i);
  }
  EXPECT_EQ(engine.Libraries().Count(), 1);
  // A second Load, or a second run of the engine, binds nothing again.
  const int32_t classes = engine.Registry().Count();
  storages_->Load();
  storages_->LoaderEngine().Run();
  EXPECT_EQ(engine.Registry().Count(), classes);
  EXPECT_EQ(engine.Libraries().Count(), 1);
}

TEST_F(LoaderEngine, WithoutLibrariesNothingIsOpenedOrRewritten) {
  struct Case {
    const char* name;
    fs::perms folder_mode;
    bool library;
    LoaderEnginesLines lines;
  };
  auto missing = [&](const std::string& folder) {
    return "7: Could not locate any loader libraries in the folder <b>" + folder +
           ".</b> You may need to reinstall the software.";
  };
  // One entry is enough to show that Load and Save leave the list alone: its count has to be 1
  // still at the end, though two modules have used it.
  auto files = MakeRef<TStringSet>();
  files->Add("/nowhere/Kept.Storage");
  storages_->SetStorageFiles(files.get());

  // An empty folder.
  fs::remove(loaders_ + "/libloader.so");
  storages_->Load();
  EXPECT_EQ(LinesOf(*storages_), LoaderEnginesLines{missing(loaders_)});
  // A library in a folder others may write to is not loaded.
  storages_ = MakeRef<TStoragesModule>();
  storages_->SetStorageFiles(files.get());
  const std::string open_folder = Folder("open");
  fs::copy_file(TALLADOR_LOADER_LIBRARY, open_folder + "/libloader.so");
  // Replacing the mode with all permissions lets group and others write to the folder, which is
  // what has the library refused.
  fs::permissions(open_folder, fs::perms::all, fs::perm_options::replace);
  storages_->LoaderEngine().SetLibraryFolder(open_folder);
  storages_->LoaderEngine().SetUserDefaultsFolder(temp_.File("settings"));
  storages_->Load();
  const LoaderEnginesLines lines = LinesOf(*storages_);
  // The refusal comes first, and then the same line as for an empty folder, since no other library
  // is there to load.
  ASSERT_EQ(lines.size(), 2u);
  // rfind with position 0 matches at the start only, so the text after "not trusted:" is left
  // open.
  EXPECT_EQ(lines[0].rfind("7: The loader library <b>" + open_folder + "/libloader.so</b> was not loaded. <i>not trusted:", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], missing(open_folder));
  storages_->Save();
  EXPECT_EQ(files->Count(), 1);
  EXPECT_FALSE(fs::exists(storages_->LoaderEngine().DefaultsPath()));
}

TEST_F(LoaderEngine, DefaultsAreCopiedSavedAndReadBack) {
  storages_->Load();
  TLoaderEngine& engine = storages_->LoaderEngine();
  EXPECT_EQ(engine.LoaderFor("No such format"), nullptr);
  {
    // Loaders are objects of the library: none may outlive the module
    // replaced below, which unloads it.
    TRef<TLoader> squid = engine.LoaderFor("Squid Proxy");
    ASSERT_TRUE(squid);
    // The default is stored as +03:00. Neither the later +04:00 on the same loader nor the +05:00
    // on a loader handed out may change it, so the last LoaderFor still gives +03:00.
    squid->SetTimezone("+03:00");
    engine.SaveDefault(*squid);
    squid->SetTimezone("+04:00");
    TRef<TLoader> copy = engine.LoaderFor("Squid Proxy");
    EXPECT_EQ(copy->Timezone(), "+03:00");
    copy->SetTimezone("+05:00");
    EXPECT_EQ(engine.LoaderFor("Squid Proxy")->Timezone(), "+03:00");
  }
  storages_->Save();
  ASSERT_TRUE(fs::exists(engine.DefaultsPath()));

  // A new run reads the user's file; without it, the shipped copy.
  const std::string shipped = Folder("shipped");
  // Done before the loop, as engine belongs to the module that the loop replaces. Both files now
  // hold +03:00.
  fs::copy_file(engine.DefaultsPath(), shipped + "/Default.Loaders");
  for (bool user_file : {true, false}) {
    SCOPED_TRACE(user_file);
    storages_ = MakeRef<TStoragesModule>();
    storages_->LoaderEngine().SetLibraryFolder(loaders_);
    storages_->LoaderEngine().SetDefaultsFolder(shipped);
    storages_->LoaderEngine().SetUserDefaultsFolder(temp_.File(user_file ? "settings" : "none"));
    storages_->Load();
    EXPECT_EQ(storages_->LoaderEngine().LoaderFor("Squid Proxy")->Timezone(), "+03:00");
    // With the default removed LoaderFor still gives a loader, but without +03:00, which shows
    // that the value came from the file read.
    storages_->LoaderEngine().RemoveDefault("Squid Proxy");
    EXPECT_NE(storages_->LoaderEngine().LoaderFor("Squid Proxy")->Timezone(), "+03:00");
  }
}

TEST_F(LoaderEngine, DamagedDefaultsAreIgnored) {
  const std::string settings = temp_.File("settings");
  // An empty file, and one of 10 bytes: three control bytes and the seven letters after them.
  const LoaderEnginesLines damaged = {"", std::string("\x01\x02\x03garbage", 10)};
  for (const std::string& bytes : damaged) {
    TTempFolder::Write(settings + "/Default.Loaders", bytes);
    storages_ = MakeRef<TStoragesModule>();
    storages_->LoaderEngine().SetLibraryFolder(loaders_);
    storages_->LoaderEngine().SetUserDefaultsFolder(settings);
    storages_->Load();
    // Damaged defaults leave no line in the log, and the engine goes on with none.
    EXPECT_EQ(LinesOf(*storages_), LoaderEnginesLines{});
    EXPECT_EQ(storages_->LoaderEngine().Defaults().Count(), 0);
  }
}

}  // namespace
