// First-generation profile, alias and catalogue files, from hand-written
// XML, into the current model.

#include "upgrades/Tuvo1Aliases.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/persistence/AdvReaders.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profiles.h"
#include "model/selection/StringSets.h"
#include "tests/upgrades/UpgradeTesting.h"
#include "upgrades/Tuvo1Hits.h"

namespace {

// gtest builds a new fixture for each test, so the context, with the upgrades' classes registered
// and its older-form readers set, is in place before the body runs.
class Tuvo1AliasesTest : public ::testing::Test {
 protected:
  TUpgradeContext context_;
};

TEST_F(Tuvo1AliasesTest, DisabledProfilesKeepTheirDetailsAsDescription) {
  const std::string path = UpgradeData("generation1/disabled.Profiles");
  auto read = MakeRef<TTuvo1Profiles>();
  read->LoadFromFile(path);
  EXPECT_EQ(read->Name(), path) << "named by its path, not its stored name";
  auto profiles = MakeRef<TProfiles>();
  profiles->BeginUpdate();
  read->AssignTo(*profiles);
  ASSERT_EQ(profiles->GetCount(), 2);
  const TProfile& news = *profiles->GetProfile(0);
  EXPECT_FALSE(news.Enabled());
  EXPECT_EQ(news.Details(), "Papers and weather");
  EXPECT_EQ(news.Includes().GetAsText(), "news");
  EXPECT_EQ(news.Excludes().GetAsText(), "sport");
  EXPECT_TRUE(profiles->GetProfile(1)->Enabled());
  EXPECT_EQ(profiles->Unknown(), "Other");
  EXPECT_EQ(profiles->Name(), path);
}

TEST_F(Tuvo1AliasesTest, ACatalogueBecomesGroupAliasListsInOrder) {
  auto read = MakeRef<TTuvo1Catalogue>();
  read->LoadFromFile(UpgradeData("generation1/three-lists.Aliases"));
  auto catalogue = MakeRef<TCatalogue>();
  read->AssignTo(*catalogue);
  ASSERT_EQ(catalogue->Count(), 3);
  // One row for each list, in the order expected of the catalogue. Here patterns is the pattern
  // count of the list's single alias, and 0 stands for an alias without patterns.
  struct Expected {
    const char* name;
    const char* unknown;
    const char* relation;
    const char* drilldowns;
    const char* first_alias;
    int32_t patterns;
  } expected[] = {
      {"Usernames", "Unknown users", "Departments", "Users, Internet Users", "Alice", 2},
      {"Sitenames", "Other sites", "", "", "Search", 1},
      {"Departments", "No department", "", "", "Sales", 0}};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    auto* group = AdvCast<TGroupAliases>(catalogue->GetAliases(i));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name(), expected[i].name);
    EXPECT_EQ(group->Unknown(), expected[i].unknown);
    EXPECT_EQ(group->Relation(), expected[i].relation);
    // The separator is set before the text is asked for, because it is what joins the two names
    // into Users, Internet Users.
    group->Drilldowns().SetSeparator(", ");
    EXPECT_EQ(group->Drilldowns().GetAsText(), expected[i].drilldowns);
    ASSERT_EQ(group->GetCount(), 1);
    // An unchecked cast: it holds only while the upgrade fills these groups with TStringAlias
    // objects.
    const auto& alias = static_cast<const TStringAlias&>(*group->GetAlias(0));
    EXPECT_EQ(alias.Name(), expected[i].first_alias);
    EXPECT_EQ(alias.GetPatternCount(), expected[i].patterns);
  }
}

// Fill carries the name across, while the string search.example must not turn up as a keyword of
// the profile.
TEST_F(Tuvo1AliasesTest, AStringAliasGivesOnlyItsNameToAPlainAlias) {
  auto alias = MakeRef<TTuvo1StringAlias>();
  alias->SetName("Search");
  alias->Strings().Add("search.example");
  auto plain = MakeRef<TProfile>();  // not a string alias
  alias->Fill(*plain);
  EXPECT_EQ(plain->Name(), "Search");
  EXPECT_EQ(plain->GetKeywordCount(), 0);
}

TEST_F(Tuvo1AliasesTest, ItemsFollowedByTheEndAreAnOlderForm) {
  auto read = MakeRef<TTuvo1Profiles>();
  // A load that returns reaches FAIL; an exception that is no EBackCompat passes the catch and
  // fails the test by itself.
  try {
    read->LoadFromFile(UpgradeData("generation1/no-name.Profiles"));
    FAIL() << "loaded";
  } catch (const EBackCompat& e) {
    EXPECT_EQ(e.Reason(),
              "Unable to load file for TTuvo1Profiles. Invalid format or file should be upgraded");
  }
  // Saving in the old form must be refused as well, with the same exception class.
  EXPECT_THROW(read->SaveToFile("never.Profiles"), EBackCompat);
}

TEST_F(Tuvo1AliasesTest, TheCurrentReadersGoOnToTheGeneration1Forms) {
  const std::string path = UpgradeData("generation1/disabled.Profiles");
  auto profiles = MakeRef<TProfiles>();
  // No TTuvo1 reader is named here: the current model's own LoadFromFile meets the old form and
  // gets to it through the readers that context_ supplies.
  profiles->LoadFromFile(path);
  ASSERT_EQ(profiles->GetCount(), 2);
  EXPECT_FALSE(profiles->GetProfile(0)->Enabled());
  EXPECT_EQ(context_.profile_publications, 0);
  auto catalogue = MakeRef<TCatalogue>();
  catalogue->LoadFromFile(UpgradeData("generation1/three-lists.Aliases"));
  EXPECT_EQ(catalogue->Count(), 3);
  EXPECT_NE(catalogue->FindGroup("Sitenames"), nullptr);
}

TEST(Tuvo1Hits, ReadsTheRecordInItsStoredOrder) {
  std::string bytes;
  // Copies a value's bytes as they lie in memory, so the numbers take the machine's byte order.
  const auto put = [&](const void* data, std::size_t size) {
    bytes.append(static_cast<const char*>(data), size);
  };
  // One length byte and then the characters, which limits a text to 255.
  const auto text = [&](const std::string& s) {
    bytes += static_cast<char>(s.size());
    bytes += s;
  };
  const uint8_t protocol = 6;
  const double when = 45000.25;
  // The second count is above the 2147483647 of a signed 32-bit number, yet the sum 4000000100
  // stays below 4294967296, so GetTransferred must add without a sign.
  const uint32_t source_ip = 0x0A000001, target_ip = 0xC0A80001, first = 100, second = 4000000000u,
                 duration = 7;
  const uint16_t port = 8443;
  const uint8_t status = 2;
  // There are no tags or names between the values, so order and widths alone place each field; a
  // wrong width shifts what follows it. The values here come to 85 bytes.
  put(&protocol, 1);
  put(&when, 8);
  text("alice");
  put(&source_ip, 4);
  text("www.example.org");
  put(&target_ip, 4);
  put(&port, 2);
  text("/index.html");
  text("q=1");
  text("Agent/1.0");
  text("News");
  put(&first, 4);
  put(&second, 4);
  put(&duration, 4);
  put(&status, 1);
  auto memory = MemoryOf(bytes);
  auto reader = MakeRef<TAdvBinaryReader>();
  reader->SetStream(memory.get());
  auto hit = MakeRef<TTuvo1Hit>();
  hit->Load(*reader);
  EXPECT_EQ(hit->protocol, 6);
  EXPECT_EQ(hit->date_time, when);
  EXPECT_EQ(hit->source, "alice");
  EXPECT_EQ(hit->destination, "www.example.org");
  EXPECT_EQ(hit->destination_address, target_ip);
  EXPECT_EQ(hit->destination_port, 8443);
  EXPECT_EQ(hit->query, "q=1");
  EXPECT_EQ(hit->category, "News");
  EXPECT_EQ(hit->GetTransferred(), 4000000100u);
  EXPECT_EQ(hit->status, 2);
  EXPECT_EQ(memory->Readable(), 0);
}

}  // namespace
