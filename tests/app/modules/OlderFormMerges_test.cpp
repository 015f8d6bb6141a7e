// Merging files of the older forms through the workspace modules, with the
// application's model context answering the older-form readers, as in the
// program.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/ApplicationContexts.h"
#include "app/Logs.h"
#include "app/Settings.h"
#include "app/modules/AliasesModules.h"
#include "app/modules/ProfilesModules.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "tests/TestData.h"
#include "tests/app/modules/ModuleTesting.h"
#include "tests/model/selection/TempFolder.h"
#include "upgrades/UpgradeClasses.h"

namespace {

// Joins a path under upgrades/data of the test data folder, so "version3/twice.SITENAMES" names a
// stored fixture.
std::string OlderFormFile(const std::string& relative) {
  return (TestDataFolder() / "upgrades" / "data" / relative).string();
}

// Installs a real application context as the model's context for the length of each test. The
// registrations come first in the constructor, so the classes are known before a test creates a
// module or reads a file.
class OlderFormMergesTest : public ::testing::Test {
 protected:
  OlderFormMergesTest() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    RegisterUpgradesClasses();
    previous_ = SetModelContext(&context_);
  }
  // Puts the former context back while context_ still exists: members are destroyed after this
  // body, so the model is not left pointing at a destroyed context.
  ~OlderFormMergesTest() override { SetModelContext(previous_); }

  // A copy of a fixture under another name (the extension picks the group).
  std::string Copy(const std::string& relative, const std::string& name) {
    const std::string path = folder_.File(name);
    std::filesystem::copy_file(OlderFormFile(relative), path);
    return path;
  }

  // The context is built from references to the settings and the log, so both must stay declared
  // above it: members are built in this order and destroyed in reverse.
  TRef<TSettings> settings_ = MakeRef<TSettings>();
  TRef<TTextLog> log_ = TRef<TTextLog>(new TTextLog());
  TApplicationContext context_{*settings_, *log_};
  TModelContext* previous_ = nullptr;
  TTempFolder folder_;
};

TEST_F(OlderFormMergesTest, TheAliasesModuleMergesAVersion3FileOfOneKind) {
  auto module = MakeRef<TAliasesModule>();
  module->SetFolder(folder_.File(""));
  // Jane is here only to be displaced: were the file's two aliases added to hers, the count below
  // would be 3.
  static_cast<TStringAlias*>(module->Catalogue().ForceGroup("Usernames")->ForceByName("Jane"))
      ->AddPattern("jsmith");
  module->Merge(Copy("version3/advmatch.USERNAMES", "Old.USERNAMES"));
  EXPECT_EQ(SynopsisText(*module), "");
  const TAliases* users = module->Catalogue().FindGroup("Usernames");
  ASSERT_NE(users, nullptr);
  ASSERT_EQ(users->GetCount(), 2) << "the file's aliases replace the group's";
  const auto& alice = static_cast<const TStringAlias&>(*users->GetAlias(0));
  EXPECT_EQ(alice.Name(), "Alice");
  EXPECT_EQ(alice.Patterns().GetAsText(), "alice@example.org, ALICE-PC\\alice");

  module->Merge(Copy("version3/twice.SITENAMES", "Old.SITENAMES"));
  const TAliases* sites = module->Catalogue().FindGroup("Sitenames");
  ASSERT_NE(sites, nullptr);
  EXPECT_EQ(sites->GetCount(), 2);
}

TEST_F(OlderFormMergesTest, TheProfilesModuleMergesEachOlderForm) {
  struct Case {
    const char* file;
    bool news_enabled;
    const char* news_details;
  } cases[] = {{"generation1/disabled.Profiles", false, "Papers and weather"},
               {"version3/with-description.Profiles", true, "Daily papers"}};
  // Each file gets a fresh module, so News cannot be left over from the case before. Games is
  // added ahead of the merge to show that existing profiles survive it, unlike the alias group
  // above.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto module = MakeRef<TProfilesModule>();
    module->SetFolder(folder_.File(""));
    module->Profiles().AddInclude("Games", "game");
    module->Merge(OlderFormFile(c.file));
    EXPECT_EQ(SynopsisText(*module), "");
    const TProfile* news = module->Profiles().FindProfile("News");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->Enabled(), c.news_enabled);
    EXPECT_EQ(news->Details(), c.news_details);
    EXPECT_NE(module->Profiles().FindProfile("Games"), nullptr) << "merged, not replaced";
  }
}

}  // namespace
