/*
 * Checks how the profiles module merges, loads, imports and exports profiles, and how it shares
 * one profiler between users. Each test starts from a module holding only "News" in a temporary
 * folder, with a context that counts publications and guard calls and lets a test supply the
 * older-form readers. The outcome is then read from three places: the profiles as text, the
 * synopsis lines, and the context's counters. Failures are expected to appear in the synopsis and
 * to leave the profiles as they were.
 */
#include "app/modules/ProfilesModules.h"

#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "model/selection/Profilers.h"
#include "model/selection/Profiles.h"
#include "tests/app/modules/ModuleTesting.h"
#include "tests/model/selection/TempFolder.h"

namespace {

// Each profile as "name[includes/excludes]", blank-separated.
std::string ProfileContents(const TProfiles& profiles) {
  std::string text;
  for (int32_t i = 0; i < profiles.GetCount(); ++i) {
    const TProfile* profile = profiles.GetProfile(i);
    if (!text.empty()) text += " ";
    text += profile->Name() + "[" + profile->Includes().GetAsText() + "/" +
            profile->Excludes().GetAsText() + "]";
  }
  return text;
}

// The context and the folder are declared before the module, so they outlive it when the fixture
// is destroyed.
class ProfilesModulesTest : public ::testing::Test {
 protected:
  ProfilesModulesTest() {
    context_.Guard(*module_);
    module_->SetFolder(folder_.File(""));
    Reset();
  }

  // The module with the one profile "News", its synopsis and the counts
  // emptied.
  void Reset() {
    module_->Reset();
    module_->Clear();
    module_->Profiles().AddInclude("News", "news");
    context_.profile_publications = 0;
  }

  TGuardedContext context_;
  TTempFolder folder_;
  TRef<TProfilesModule> module_ = MakeRef<TProfilesModule>();
};

TEST_F(ProfilesModulesTest, MergeTriesTheCurrentThenTheOlderForms) {
  const std::string current = folder_.File("Current.Profiles");
  {
    auto other = MakeRef<TProfiles>();
    other->AddInclude("News", "press");
    other->AddInclude("Shops", "shop");
    other->SaveToFile(current);
  }
  const std::string generation1 = folder_.File("Gen1.Profiles");
  const std::string version3 = folder_.File("V3.Profiles");
  const std::string junk = folder_.File("Junk.Profiles");
  for (const std::string& file : {generation1, version3, junk}) TTempFolder::Write(file, "old");
  context_.generation1_profiles = [&](const std::string& path, TProfiles& profiles) {
    if (path != generation1) return false;
    profiles.AddInclude("Games", "game");
    return true;
  };
  context_.version3_profiles = [&](const std::string& path, TProfiles& profiles) {
    if (path != version3) throw std::runtime_error("not version 3");
    profiles.AddExclude("News", "weather");
    return true;
  };
  struct Case {
    const char* what;
    std::string file;
    std::string contents;
    std::string synopsis;
  };
  // The current file holds News with "press" and Shops with "shop": News keeps "news" and gains
  // "press", while Shops is appended as a new profile.
  const Case cases[] = {
      {"current form", current, "News[news, press/] Shops[shop/]", ""},
      {"generation 1", generation1, "News[news/] Games[game/]", ""},
      {"version 3", version3, "News[news/weather]", ""},
      {"unknown form", junk, "News[news/]",
       "7:Unable to merge from file <b>" + junk + ".</b> <i>…</i>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    module_->Merge(c.file);
    EXPECT_EQ(ProfileContents(module_->Profiles()), c.contents);
    EXPECT_EQ(SynopsisText(*module_), c.synopsis);
    // A merge publishes the profiles once when it succeeds and not at all when it fails. The guard
    // must be back at 0 either way.
    EXPECT_EQ(context_.profile_publications, c.synopsis.empty() ? 1 : 0);
    EXPECT_EQ(context_.guard, 0);
  }
  EXPECT_EQ(module_->Synopsis().Name(), "Profile Summary");
}

TEST_F(ProfilesModulesTest, LoadReportsItsFailureAndAnnouncesInEveryCase) {
  module_->SetFileName("Default.Profiles");
  module_->Save();
  module_->Clear();
  context_.profile_publications = 0;
  module_->Load();
  // The profiles were cleared after saving, so News can only have come back from the file.
  EXPECT_EQ(ProfileContents(module_->Profiles()), "News[news/]");
  EXPECT_FALSE(module_->TryLoadFromFile(folder_.File("Missing.Profiles")));
  EXPECT_EQ(SynopsisText(*module_),
            "7:Unable to open from file <b>Missing.Profiles.</b> <i>…</i>\n");
  // One publication comes from the successful Load and one from the failed TryLoadFromFile:
  // loading announces even on failure, unlike Merge.
  EXPECT_EQ(context_.profile_publications, 2);
  EXPECT_EQ(context_.guard_calls, 4);
  EXPECT_EQ(context_.guard, 0);
}

TEST_F(ProfilesModulesTest, CsvFailuresLeaveTheProfilesWhole) {
  const std::string missing = folder_.File("missing.csv");
  const std::string csv = folder_.File("profiles.csv");
  {
    auto shops = MakeRef<TProfiles>();
    shops->AddInclude("Shops", "shop");
    shops->ExportCSV(csv);
  }
  context_.profile_publications = 0;
  // Import replaces the profiles when it works, so the missing file also shows that they are not
  // emptied before the file is opened.
  module_->ImportCsv(missing);
  module_->MergeCsv(missing);
  module_->ExportCsv(folder_.File("no/such/folder/out.csv"));
  EXPECT_EQ(ProfileContents(module_->Profiles()), "News[news/]");
  EXPECT_EQ(SynopsisText(*module_),
            "7:Unable to import from file <b>" + missing + ".</b> <i>…</i>\n" +
                "7:Unable to merge from import file <b>" + missing + ".</b> <i>…</i>\n" +
                "7:Unable to export to file <b>" + folder_.File("no/such/folder/out.csv") +
                ".</b> <i>…</i>\n");
  EXPECT_EQ(context_.profile_publications, 0);

  // The same file separates the two calls: merging adds Shops beside News, importing leaves Shops
  // alone. Each publishes once, which makes the 2 below.
  module_->MergeCsv(csv);
  EXPECT_EQ(ProfileContents(module_->Profiles()), "News[news/] Shops[shop/]");
  module_->ImportCsv(csv);
  EXPECT_EQ(ProfileContents(module_->Profiles()), "Shops[shop/]");
  EXPECT_EQ(context_.profile_publications, 2);
}

TEST_F(ProfilesModulesTest, TheSharedProfilerIsCountedOnTheMainThreadOnly) {
  TProfiler* first = module_->AcquireProfiler();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(module_->AcquireProfiler(), first);
  EXPECT_EQ(module_->ProfilerUsers(), 2);

  // A worker classifies with it, but may neither take nor give it back.
  context_.profiles = &module_->Profiles();
  first->BeginProfiling();
  std::string category;
  int refused = 0;
  // Refusals are caught inside the worker, since an exception leaving a thread's function ends the
  // program.
  std::thread worker([&] {
    first->GetProfileName("www.news.example", "/", category, 0);
    for (const auto& attempt : {std::function<void()>([&] { module_->AcquireProfiler(); }),
                                std::function<void()>([&] { module_->ReleaseProfiler(first); })}) {
      try {
        attempt();
      } catch (const EAdvanced&) {
        ++refused;
      }
    }
  });
  // The worker writes category and refused without a lock, so they may be read only after the
  // join.
  worker.join();
  first->EndProfiling();
  EXPECT_EQ(category, "News");
  EXPECT_EQ(refused, 2);
  EXPECT_EQ(module_->ProfilerUsers(), 2);

  // The count goes from 2 to 1 here, back to 2 with the next acquire, then down to 0 with the two
  // releases after it.
  module_->ReleaseProfiler(first);  // the first release keeps it
  EXPECT_EQ(module_->ProfilerUsers(), 1);
  EXPECT_EQ(module_->AcquireProfiler(), first);
  module_->ReleaseProfiler(first);
  module_->ReleaseProfiler(first);  // the last frees it
  EXPECT_EQ(module_->ProfilerUsers(), 0);

  // Another profiler is freed at once: the caller's reference goes.
  auto own = MakeRef<TProfiler>();
  // Link adds the one counted reference that ReleaseProfiler takes away. The object can still be
  // asked for its count afterwards because own holds it.
  own->Link();
  module_->ReleaseProfiler(own.get());
  EXPECT_EQ(own->ReferenceCount(), 0);
  EXPECT_EQ(module_->ProfilerUsers(), 0);
  // Passes if releasing null neither throws nor crashes.
  module_->ReleaseProfiler(nullptr);
}

}  // namespace
