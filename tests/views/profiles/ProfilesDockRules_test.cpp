/*
 * Tests the decisions behind the Profiles dock as plain functions, without opening a window. Facts
 * or planned profiles go in, and a yes or no, a set of shown tasks, a position, a message or an
 * order comes out. Most tests are tables whose rows name the case, so a failure tells which rule
 * broke.
 */
#include "views/profiles/ProfilesDockRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/views/profiles/ProfileTesting.h"

using profile_testing::PlannedProfiles;

namespace {

TEST(ProfilesDockRules, RerunAnalysisShowsOnlyForAnOlderAnalysisWithProfiles) {
  // An analysis made at 10 with profiles changed at 11 is out of date, so the offer shows. This is
  // checked first, so that each hidden case below can be put down to the single fact it changes.
  const TProfilesRerunFacts shown{true, 10.0, 11.0, false, true};
  EXPECT_TRUE(ProfilesRerunShown(shown));
  const struct {
    const char* why;
    void (*change)(TProfilesRerunFacts&);
  } hidden[] = {
      {"no analysis open", [](TProfilesRerunFacts& f) { f.analysis_open = false; }},
      {"made after the profiles changed", [](TProfilesRerunFacts& f) { f.analysed_at = 12.0; }},
      {"made at the same time", [](TProfilesRerunFacts& f) { f.analysed_at = 11.0; }},
      {"being applied", [](TProfilesRerunFacts& f) { f.applying = true; }},
      {"no Profiles summary", [](TProfilesRerunFacts& f) { f.first_level_profiles = false; }},
  };
  for (const auto& c : hidden) {
    SCOPED_TRACE(c.why);
    // Each row starts from a fresh copy, so that changes do not add up from row to row.
    TProfilesRerunFacts facts = shown;
    c.change(facts);
    EXPECT_FALSE(ProfilesRerunShown(facts));
  }
}

TEST(ProfilesDockRules, PadFollowsTheListAndItsFocus) {
  const struct {
    const char* name;
    TProfilesPadFacts facts;
    // Save, remove_all and export_csv follow the number of profiles, so they stay at the guide.
    // Edit and remove need the list itself, and edit needs exactly one selected row as well.
    bool save, edit, remove, remove_all, export_csv;
  } cases[] = {
      {"no profiles", {true, 0, false, 0, false}, false, false, false, false, false},
      {"one focused", {true, 2, true, 1, false}, true, true, true, true, true},
      {"two selected", {true, 2, true, 2, false}, true, false, true, true, true},
      {"at the guide", {false, 2, true, 1, false}, true, false, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TProfilesPad pad = ProfilesPadOf(c.facts);
    EXPECT_EQ(pad.save, c.save);
    EXPECT_EQ(pad.edit, c.edit);
    EXPECT_EQ(pad.remove, c.remove);
    EXPECT_EQ(pad.remove_all, c.remove_all);
    EXPECT_EQ(pad.export_csv, c.export_csv);
  }
}

// Profiles are numbered in planned order, but keywords by their place in the ordered list: pokemon
// is planned before pokedex and still has index 1.
TEST(ProfilesDockRules, FindTakesANameFirstThenTheHighestKeywords) {
  TRef<TProfiles> profiles = PlannedProfiles({{"News", {"news", "newsfeed", "newsroom"}, {"newsletter"}},
                                              {"Mail", {"mail", "webmail"}, {"mailing"}},
                                              {"Gambling", {"poker"}, {"pokemon", "pokedex"}}});
  const struct {
    const char* mask;
    int32_t profile, include, exclude;
  } cases[] = {
      {"Mail", 1, -1, -1},    // the name before its include mail
      {"news?*", 0, 2, 0},    // the highest include, and the exclude
      {"?*mail", 1, 1, -1},   // webmail, not mail
      {"poke?on", 2, -1, 1},  // an exclude only
      {"nothing", -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    // For news?* the mask wants at least one more character, so news itself fails, newsfeed (1)
    // and newsroom (2) match, and the higher one is returned. The exclude is looked up separately,
    // giving newsletter at 0.
    const TProfileFindHit hit = FindProfileKeyword(*profiles, c.mask);
    EXPECT_EQ(hit.profile, c.profile);
    EXPECT_EQ(hit.include, c.include);
    EXPECT_EQ(hit.exclude, c.exclude);
  }
}

// Only what follows the last dot of the file name counts, in either case. A dot in a folder's name
// does not make an extension, nor does a file called just Profiles have one.
TEST(ProfilesDockRules, DroppedFilesOpenByTheirExtension) {
  const struct {
    const char* file;
    bool opens;
  } cases[] = {
      {"/home/u/Work.Profiles", true},   {"/home/u/work.profiles", true},
      {"/home/u/WORK.PROFILES", true},   {"/home/u/work.csv", false},
      {"/home/u.Profiles/work", false},  {"/home/u/Profiles", false},
      {"/home/u/work.Profiles.csv", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(IsProfilesDocumentFile(c.file, "Profiles"), c.opens);
  }
}

TEST(ProfilesDockRules, NamesAndKeywordsTheDialogRefuses) {
  TRef<TProfiles> profiles = PlannedProfiles({{"News", {}}, {"Mail", {}}});
  // The second argument is the name the profile has now, which is how its own name can be told
  // from one that is taken.
  EXPECT_EQ(ProfileNameProblem(*profiles, "News", ""), kProfileNameEmpty);
  EXPECT_EQ(ProfileNameProblem(*profiles, "News", "MAIL"), kProfileNameExists);
  EXPECT_EQ(ProfileNameProblem(*profiles, "News", "NEWS"), "") << "its own name in other case";
  EXPECT_EQ(ProfileNameProblem(*profiles, "News", "Sport"), "");
  EXPECT_EQ(ProfileKeywordProblem("Web Mail"), "") << "upper case is stored lowered";
  // Keywords are tested byte by byte: the accented letter is two bytes in UTF-8, and the message
  // names the first, 0xC3, as 195.
  EXPECT_NE(ProfileKeywordProblem("caf\xC3\xA9").find("chr(195)"), std::string::npos);
  EXPECT_NE(ProfileKeywordProblem("tab\there").find("chr(9)"), std::string::npos);
}

TEST(ProfilesDockRules, ListOrderAndRowTexts) {
  TRef<TProfiles> profiles =
      PlannedProfiles({{"b", {"x", "y"}, {}, true, "Zed"}, {"A", {"x"}, {}, true, "zed"},
                       {"C", {}, {}, true, "alpha"}});
  const auto order = [&profiles](int32_t column, int32_t direction) {
    // Sorts the same list again on each call; the one-letter names joined together then spell the
    // order.
    profiles->SortBy([column, direction](const TAlias* a, const TAlias* b) {
      return CompareProfilesByColumn(a, b, column, direction);
    });
    std::string names;
    for (int32_t i = 0; i < profiles->GetCount(); ++i) names += profiles->GetProfile(i)->Name();
    return names;
  };
  EXPECT_EQ(order(0, 1), "AbC");
  EXPECT_EQ(order(0, -1), "CbA");
  EXPECT_EQ(order(1, 1), "CAb") << "descriptions tie on case, then names";
  // Column 2 sorts by the number of keywords: C has none, A one and b two.
  EXPECT_EQ(order(2, 1), "CAb");
  EXPECT_EQ(ProfileRowDescription("Line <1>\r\nLine 2"), "Line &lt;1&gt; Line 2");
}

}  // namespace
