/*
 * Checks how keyword profiles classify texts, from the character trie up to stored files.
 * MakeProfiles builds profiles from short specs, OpenOn opens a matcher on them, and Classify
 * turns one search into a line of text that a table of cases can compare. Other tests edit
 * TProfiles directly and watch its modification stamp and the counters of a TRecordingContext,
 * which is declared first wherever profiles are used so that it is the current context for the
 * whole test. The load and CSV tests write into a temporary folder and read the result back.
 */
#include "model/selection/Profiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/persistence/AdvWriters.h"
#include "model/BackCompat.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/TempFolder.h"

namespace {

// The defaults let a case give just a name and its includes: {"News", {"news"}} is an enabled
// profile with no excludes. The keywords are string literals, so the pointers need no owner.
struct TProfileSpec {
  const char* name;
  std::vector<const char*> includes;
  std::vector<const char*> excludes = {};
  bool enabled = true;
};

// Fills the keyword lists directly instead of through AddInclude and AddExclude, so keywords are
// neither folded nor checked. The test of empty keywords depends on this to put "" into a profile.
TRef<TProfiles> MakeProfiles(const std::vector<TProfileSpec>& specs) {
  auto profiles = MakeRef<TProfiles>();
  for (const auto& spec : specs) {
    auto profile = MakeRef<TProfile>();
    profile->SetName(spec.name);
    for (const char* keyword : spec.includes) profile->Includes().Add(keyword);
    for (const char* keyword : spec.excludes) profile->Excludes().Add(keyword);
    profile->SetEnabled(spec.enabled);
    profiles->Add(profile.release());
  }
  return profiles;
}

// "Name pos len" of FindProfile, or "-" for none.
std::string Classify(TProfileAccess& access, std::string_view text) {
  // Has to run before the position and length are read, as they describe the latest search. A
  // search without a match leaves -1 and 0, which gives "- -1 0".
  const TProfileNode* found = access.FindProfile(text);
  if (!found) {
    return "- " + std::to_string(access.MatchPosition()) + " " +
           std::to_string(access.MatchLength());
  }
  return found->Name() + " " + std::to_string(access.MatchPosition()) + " " +
         std::to_string(access.MatchLength());
}

// The profiles are set before Open, and are passed by address: callers declare them ahead of the
// access so that they outlive it.
TRef<TProfileAccess> OpenOn(TProfiles& profiles) {
  auto access = MakeRef<TProfileAccess>();
  access->SetFile(&profiles);
  access->Open();
  return access;
}

}  // namespace

TEST(Profiles, KeywordCharactersTakeTheirSlots) {
  EXPECT_EQ(ProfileSlotOf('a'), 0);
  EXPECT_EQ(ProfileSlotOf('z'), 25);
  EXPECT_EQ(ProfileSlotOf('0'), 26);
  EXPECT_EQ(ProfileSlotOf(':'), 36);
  EXPECT_EQ(ProfileSlotOf('@'), 37);
  EXPECT_EQ(ProfileSlotOf('/'), 54);
  EXPECT_EQ(ProfileSlotOf(' '), 64);
  EXPECT_EQ(ProfileSlotOf('\\'), 65);
  // Capitals have no slot of their own, which is why keywords are folded to lower case when added
  // and texts must arrive in lower case.
  EXPECT_EQ(ProfileSlotOf('A'), -1);
  EXPECT_EQ(ProfileSlotOf('{'), -1);
  TProfileDictionary trie;
  try {
    trie.Add("caf\xC3\xA9", nullptr);
    FAIL();
  } catch (const EAdvanced& e) {
    // The keyword is refused at its first byte without a slot: 0xC3, decimal 195, the first of the
    // two UTF-8 bytes of the accented letter.
    EXPECT_NE(std::string(e.what()).find("Invalid index chr(195)"), std::string::npos);
  }

  // Packed for the scans, the trie answers as before and takes no keyword.
  trie.Clear();
  for (const char* keyword : {"abc", "abd", "b"}) trie.Add(keyword, nullptr);
  for (char c = 'a'; c <= 'k'; ++c) trie.Add(std::string("x") + c, nullptr);
  trie.Freeze();
  int32_t count = 0;
  // Walk follows the text as far as the trie has a path and counts the bytes taken. "abd!" goes
  // through a, b and d and stops before "!", so the count is 3 and the node reached ends a
  // keyword.
  EXPECT_TRUE(trie.IsTerminal(trie.Walk(TProfileDictionary::kRoot, "abd!", 0, count)));
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(trie.IsTerminal(trie.Walk(TProfileDictionary::kRoot, "xk", 0, count)));
  // Below "x" there are branches for a to k but none for z, so the walk stops on "x" with a count
  // of 1, a node that ends no keyword.
  EXPECT_FALSE(trie.IsTerminal(trie.Walk(TProfileDictionary::kRoot, "xz", 0, count)));
  EXPECT_EQ(count, 1);
  EXPECT_THROW(trie.Add("c", nullptr), EAdvanced);
  // Clear also lifts the freeze, so "c" can be added again. The two nodes are then the root and
  // "c".
  trie.Clear();
  trie.Add("c", nullptr);
  EXPECT_EQ(trie.NodeCount(), 2);
}

TEST(Profiles, ClassifyAtTheLeftmostKeywordOfAnAcceptingProfile) {
  TRecordingContext context;
  // The start of a match decides before the order of profiles: in "sportsnews" Sport begins at 0
  // and News at 6, so Sport wins. For one keyword held by two profiles, the later profile wins.
  // The last text is given its length, 7, so that it really contains the bytes after the NUL;
  // "news" there is still not found.
  const struct {
    std::vector<TProfileSpec> profiles;
    std::string_view text;
    const char* expected;
  } cases[] = {
      {{{"News", {"news"}}, {"Sport", {"sportsnews"}}}, "sportsnews/index", "Sport 0 10"},
      {{{"News", {"news"}, {"sport"}}}, "sportnews/today", "- -1 0"},
      {{{"News", {"news"}, {"sport"}}}, "news/today", "News 0 4"},
      {{{"News", {"news"}}}, "www.site/latest-news", "News 16 4"},
      {{{"First", {"shop"}}, {"Later", {"shop"}}}, "shop.example", "Later 0 4"},
      {{{"Off", {"shop"}, {}, false}}, "shop.example", "- -1 0"},
      // The shorter keyword's profile refuses the text: the longer one on
      // the same path is taken, from where the shorter one started.
      {{{"News", {"news"}, {"today"}}, {"Today", {"newstoday"}}}, "newstoday", "Today 0 9"},
      {{{"News", {"news"}}}, "NEWS/today", "- -1 0"},  // callers lower-case texts
      {{{"News", {"news"}}}, std::string_view("ab\0news", 7), "- -1 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    auto profiles = MakeProfiles(c.profiles);
    auto access = OpenOn(*profiles);
    EXPECT_EQ(Classify(*access, c.text), c.expected);
  }
}

// The scans pass over the bytes no keyword begins with: matches at either
// end, behind bytes without a slot, and excludes found late still decide.
TEST(Profiles, ScansPassOverBytesNoKeywordBeginsWith) {
  TRecordingContext context;
  auto profiles = MakeProfiles({{"Gif", {".gif"}}, {"Sec", {"/sec1"}, {"item9"}}});
  auto access = OpenOn(*profiles);
  // In "/SEC1.GIF.gif" the capitals match nothing, so Gif is found at 9. In "/sec1/item9.gif" the
  // exclude "item9" comes after the match at 0 but still refuses Sec, and the search goes on to
  // Gif at 11.
  const struct {
    std::string_view text;
    const char* expected;
  } cases[] = {
      {".gif", "Gif 0 4"},
      {"www.site.example/a.gif", "Gif 18 4"},
      {"www.site.example/a.gi", "- -1 0"},
      {"abc.", "- -1 0"},
      {"/SEC1.GIF.gif", "Gif 9 4"},
      {"/sec1/item", "Sec 0 5"},
      {"/sec1/item1/item9", "- -1 0"},
      {"/sec1/item9.gif", "Gif 11 4"},
      {"x/sec1/sec1", "Sec 1 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Classify(*access, c.text), c.expected);
  }

  TProfileDictionary trie;
  trie.Add("b", nullptr);
  trie.Freeze();
  // NextStart gives the next position where a keyword could begin, or the text's length if there
  // is none: "b" is at 2 in "aab", while "aaa" gives 3. Starting at the end returns the end.
  EXPECT_EQ(trie.NextStart("aab", 0), 2u);
  EXPECT_EQ(trie.NextStart("aab", 3), 3u);
  EXPECT_EQ(trie.NextStart("aaa", 0), 3u);
  trie.Clear();
  EXPECT_EQ(trie.NextStart("b", 0), 1u) << "cleared";
  trie.Add("", nullptr);  // a terminal root matches anywhere
  EXPECT_EQ(trie.NextStart("aaa", 1), 1u);
}

TEST(Profiles, ProfileNameResumesAfterTheRejectedKeyword) {
  TRecordingContext context;
  auto profiles = MakeProfiles({{"Ab", {"ab"}, {"zz"}}, {"Bc", {"bc"}}});
  auto access = OpenOn(*profiles);
  // The two searches differ after a refusal. "zz" refuses Ab at 0; FindProfile then tries position
  // 1 and finds "bc", while ProfileName goes on behind the whole "ab", at 2, where "czz" holds no
  // keyword.
  EXPECT_EQ(Classify(*access, "abczz"), "Bc 1 2");
  EXPECT_EQ(access->ProfileName("abczz"), "Miscellaneous");
  EXPECT_EQ(access->Lookup("bc"), "Bc");
  EXPECT_EQ(access->Lookup("nothing"), "Miscellaneous");

  access->Close();
  EXPECT_EQ(access->Lookup("bc"), "Miscellaneous") << "closed";
  auto empty = MakeRef<TProfiles>();
  empty->SetUnknown("Other");
  EXPECT_EQ(OpenOn(*empty)->Lookup("bc"), "Other") << "a file with no profile";
}

TEST(Profiles, EmptyKeywordsNeverMatchEverything) {
  TRecordingContext context;
  // As a stored file may hold them: an empty include next to an exclude.
  auto profiles = MakeProfiles({{"Blank", {"", "shop"}, {"", "xyz"}}});
  auto access = OpenOn(*profiles);
  EXPECT_EQ(Classify(*access, "anything"), "- -1 0");
  EXPECT_EQ(access->ProfileName("xyz-shop"), "Miscellaneous");
  EXPECT_EQ(access->ProfileName("shop"), "Blank");

  profiles->AddInclude("Blank", "");
  profiles->AddExclude("Blank", "");
  // The four are the two empty strings put in by MakeProfiles plus "shop" and "xyz": stored empty
  // keywords are counted though they never match.
  EXPECT_EQ(profiles->GetProfile(0)->GetKeywordCount(), 4) << "nothing added";
}

TEST(Profiles, KeywordsAddedAreFoldedAndChecked) {
  TRecordingContext context;
  TProfiles profiles;
  profiles.AddInclude("News", "NEWS");
  profiles.AddInclude("News", "sport");
  // A keyword is on one side of a profile at a time: adding "Sport" as an exclude folds it to
  // "sport" and takes it out of the includes.
  profiles.AddKeyword(false, "News", "Sport");
  TProfile* news = profiles.FindProfile("news");
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(news->Includes().GetAsText(), "news");
  EXPECT_EQ(news->Excludes().GetAsText(), "sport");
  EXPECT_EQ(profiles.IndexOfInclude("News"), 0);
  EXPECT_EQ(profiles.IndexOfInclude("sport"), -1);
  EXPECT_GE(context.profile_publications, 3);
  EXPECT_EQ(context.publications, 0) << "profiles are published as profiles";

  const TDateTime before = profiles.Modified();
  EXPECT_THROW(profiles.AddInclude("News", "caf\xC3\xA9"), EAdvanced);
  EXPECT_EQ(news->GetKeywordCount(), 2);
  EXPECT_GE(profiles.Modified(), before);

  auto other = MakeProfiles({{"News", {"sport", "daily"}, {"news"}}, {"Shop", {"shop", "buy"}}});
  // On a conflict the receiving profile wins: "sport" stays an exclude and "news" an include, so
  // News gains just "daily". With Shop's two keywords the total is 3 + 2 = 5.
  profiles.MergeProfiles(*other);
  EXPECT_EQ(news->Includes().GetAsText(), "daily, news");
  EXPECT_EQ(news->Excludes().GetAsText(), "sport");
  EXPECT_EQ(profiles.GetCount(), 2);
  EXPECT_EQ(profiles.GetTotalKeywords(), 5);
  // Brings Shop to three keywords, level with News, so the sort below has a tie to settle.
  profiles.AddInclude("Shop", "mall");
  profiles.SortByKeywordCount();
  EXPECT_EQ(profiles.GetProfile(0)->Name(), "News");
}

TEST(Profiles, KeywordsAddedUnpublishedNeitherStampNorPublish) {
  TRecordingContext context;
  TProfiles profiles;
  profiles.AddInclude("News", "news");
  const TDateTime stamped = profiles.Modified();
  const int32_t published = context.profile_publications;
  profiles.AddKeywordUnpublished(true, "News", "daily");
  profiles.AddKeywordUnpublished(false, "Shop", "mall");  // a new profile too
  // The exception leaves in the middle of an unpublished add; the last check of this test shows
  // that publishing is not left switched off by it.
  EXPECT_THROW(profiles.AddKeywordUnpublished(true, "News", "caf\xC3\xA9"), EAdvanced);
  EXPECT_EQ(profiles.FindProfile("News")->Includes().GetAsText(), "daily, news");
  EXPECT_EQ(profiles.FindProfile("Shop")->Excludes().GetAsText(), "mall");
  EXPECT_EQ(profiles.Modified(), stamped);
  EXPECT_EQ(context.profile_publications, published);
  // A failed add leaves the next change publishing again.
  profiles.AddInclude("News", "sport");
  EXPECT_EQ(context.profile_publications, published + 1);
}

TEST(Profiles, LoadTriesEveryFormThenRefuses) {
  TRecordingContext context;
  TTempFolder folder;
  auto profiles = MakeProfiles({{"News", {"news"}, {"sport"}}});
  profiles->GetProfile(0)->SetDetails("Daily news");
  profiles->GetProfile(0)->SetExcludePages(true);

  const std::string tagged = folder.File("tagged.tpf");
  profiles->SaveToFileWith(tagged, &TAdvWriter::ClassInfo());
  const std::string xml = folder.File("profiles.xml");
  profiles->SaveToFile(xml);
  const std::string older = folder.File("older.tpf");
  std::ofstream(older) << "older form";

  for (const std::string& path : {tagged, xml}) {
    SCOPED_TRACE(path);
    TProfiles loaded;
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Name(), path);
    ASSERT_EQ(loaded.GetCount(), 1);
    EXPECT_EQ(loaded.GetProfile(0)->Details(), "Daily news");
    EXPECT_EQ(loaded.GetProfile(0)->Excludes().GetAsText(), "sport");
    EXPECT_TRUE(loaded.GetProfile(0)->ExcludePages());
  }

  std::vector<std::string> asked;
  context.generation1_profiles = [&](const std::string&, TProfiles&) {
    asked.push_back("generation 1");
    return false;
  };
  // Asked after the first reader has returned false. Returning true accepts whatever was put into
  // the profiles.
  context.version3_profiles = [&](const std::string&, TProfiles& into) {
    asked.push_back("version 3");
    into.AddInclude("Old", "old");
    return true;
  };
  TProfiles upgraded;
  upgraded.LoadFromFile(older);
  EXPECT_EQ(asked, (std::vector<std::string>{"generation 1", "version 3"}));
  EXPECT_EQ(upgraded.IndexOfInclude("old"), 0);

  context.version3_profiles = nullptr;
  TProfiles refused;
  try {
    refused.LoadFromFile(older);
    FAIL();
  } catch (const EBackCompat& e) {
    EXPECT_NE(std::string(e.what()).find("Unsupported profiles file format"), std::string::npos);
  }
  // A refused load still sets the name to the path, but leaves no profiles behind.
  EXPECT_EQ(refused.Name(), older);
  EXPECT_EQ(refused.GetCount(), 0);
}

TEST(Profiles, CSVKeepsFourLinesPerProfile) {
  TRecordingContext context;
  TTempFolder folder;
  auto profiles = MakeProfiles({{"News", {"news", "daily"}, {"sport"}}, {"Shop", {"shop"}}});
  // The line break has to go on export, or the details would take two lines and shift the includes
  // and excludes. It comes back as one space.
  profiles->GetProfile(0)->SetDetails("Two\r\nlines");
  const std::string path = folder.File("profiles.csv");
  profiles->ExportCSV(path);

  TProfiles loaded;
  loaded.ImportCSV(path);
  ASSERT_EQ(loaded.GetCount(), 2);
  EXPECT_EQ(loaded.GetProfile(0)->Details(), "Two lines");
  EXPECT_EQ(loaded.GetProfile(0)->Includes().GetAsText(), "daily, news");
  EXPECT_EQ(loaded.GetProfile(0)->Excludes().GetAsText(), "sport");
  EXPECT_EQ(loaded.GetProfile(1)->Excludes().Count(), 0);

  // A trailing comma gives an empty keyword; a non-ASCII one cannot be
  // classified with. Both are skipped, the second reported.
  std::ofstream(path, std::ios::trunc) << "\"Mixed\"\r\n\"\"\r\n\"Shop\",\"caf\xC3\xA9\",\r\n\r\n";
  // Importing replaces what was loaded before: the count goes from two profiles to one.
  loaded.ImportCSV(path);
  ASSERT_EQ(loaded.GetCount(), 1);
  EXPECT_EQ(loaded.GetProfile(0)->Includes().GetAsText(), "shop");
  ASSERT_EQ(context.problems.size(), 1u);
  EXPECT_NE(context.problems[0].find("Mixed"), std::string::npos);
  EXPECT_EQ(OpenOn(loaded)->ProfileName("a-shop"), "Mixed");
}
