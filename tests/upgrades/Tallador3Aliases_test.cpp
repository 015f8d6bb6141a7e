// Version-3 alias and profile files, read from hand-written XML and saved in
// the shared files' form.

#include "upgrades/Tallador3Aliases.h"

#include <string>

#include <gtest/gtest.h>

#include "model/BackCompat.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profiles.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/upgrades/UpgradeTesting.h"

namespace {

using Tallador3Upgrades::TTa3Aliases;
using Tallador3Upgrades::TTa3Profiles;

std::string MembersOf(const Tallador3Upgrades::TTa3Alias& alias) {
  return alias.Name() + ": " + alias.GetAsText();
}

// Gives one line per alias, with its patterns in stored order, so a single string comparison
// covers names, patterns and order. An empty group gives an empty text. The cast requires that the
// group holds string aliases only.
std::string PatternsOf(const TAliases& group) {
  std::string text;
  for (int32_t i = 0; i < group.GetCount(); ++i) {
    const auto& alias = static_cast<const TStringAlias&>(*group.GetAlias(i));
    text += alias.Name() + ":";
    for (int32_t j = 0; j < alias.GetPatternCount(); ++j) text += " " + alias.GetPattern(j);
    text += "\n";
  }
  return text;
}

// The context is declared first, so it is set up before the folder and outlives it.
class Tallador3AliasesTest : public ::testing::Test {
 protected:
  TUpgradeContext context_;
  TTempFolder folder_;
};

TEST_F(Tallador3AliasesTest, TheNameValueFormSplitsEachValueIntoCleanLines) {
  auto aliases = MakeRef<TTa3Aliases>();
  aliases->LoadFromFile(UpgradeData("version3/advmatch.USERNAMES"));
  ASSERT_EQ(aliases->Count(), 2);
  // The one value is split into two members, which GetAsText joins with a comma; the doubled
  // backslash is a single one in the data.
  EXPECT_EQ(MembersOf(*aliases->GetAlias(0)), "Alice: alice@example.org, ALICE-PC\\alice");
  EXPECT_EQ(MembersOf(*aliases->GetAlias(1)), "Bob: bob");
}

TEST_F(Tallador3AliasesTest, CopyingEmptiesTheGroupAndTheLaterDuplicateWins) {
  auto aliases = MakeRef<TTa3Aliases>();
  aliases->LoadFromFile(UpgradeData("version3/twice.SITENAMES"));
  auto group = MakeRef<TGroupAliases>();
  group->BeginUpdate();
  // "Search" also occurs in the file and "Old" does not. The old pattern must vanish from the
  // first and the second must go entirely, so merging into the group would fail either way.
  for (const char* name : {"Search", "Old"}) {
    static_cast<TStringAlias*>(group->ForceByName(name))->AddPattern("was.example");
  }
  aliases->CopyToAliases(*group);
  EXPECT_EQ(PatternsOf(*group), "Search: find.example\nMail: mail.example\n");
}

TEST_F(Tallador3AliasesTest, AliasesSaveInTheSharedFilesForm) {
  auto group = MakeRef<TGroupAliases>();
  group->BeginUpdate();
  auto* alice = static_cast<TStringAlias*>(group->ForceByName("Alice"));
  alice->AddPattern("alice");
  alice->AddPattern("ALICE-PC");
  static_cast<TStringAlias*>(group->ForceByName("Bob"))->AddPattern("bob");
  struct Case {
    const char* golden;
    // Null stands for having no aliases at all, and must still give a complete file.
    const TStringAliases* group;
  } cases[] = {{"upgrades/data/shared/aliases.xml", group.get()},
               {"upgrades/data/shared/no-aliases.xml", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    auto aliases = MakeRef<TTa3Aliases>();
    // Must not reach the saved file: assigning replaces the list, even when the group assigned is
    // null.
    aliases->Add("left over");
    aliases->AssignFromAliases(c.group);
    const std::string path = folder_.File("saved.xml");
    aliases->SaveToFile(path);
    const std::string saved = TTempFolder::Read(path);
    // Compares the exact bytes, so a change in spacing or line ends fails as well.
    EXPECT_EQ(saved, GoldenBytes(c.golden, saved));
    // And read back unchanged.
    auto read = MakeRef<TTa3Aliases>();
    read->LoadFromFile(path);
    auto copy = MakeRef<TGroupAliases>();
    copy->BeginUpdate();
    read->CopyToAliases(*copy);
    // Goes the whole way round, from group to file to group, and for the null case expects an
    // empty group.
    EXPECT_EQ(PatternsOf(*copy), c.group ? PatternsOf(*c.group) : "");
  }
}

// Saving writes the absent description as an empty one, so the saved file is compared with a
// golden file and not with the input.
TEST_F(Tallador3AliasesTest, ProfilesWithoutDescriptionsLoadAndSaveWithEmptyOnes) {
  auto profiles = MakeRef<TTa3Profiles>();
  profiles->LoadFromFile(UpgradeData("version3/no-description.Profiles"));
  ASSERT_EQ(profiles->Count(), 2);
  EXPECT_EQ(profiles->GetProfile(0)->Includes().GetAsText(), "news, weather");
  EXPECT_EQ(profiles->GetProfile(0)->Excludes().GetAsText(), "sport");
  const std::string path = folder_.File("saved.Profiles");
  profiles->SaveToFile(path);
  const std::string saved = TTempFolder::Read(path);
  EXPECT_EQ(saved, GoldenBytes("upgrades/data/shared/profiles.xml", saved));
}

TEST_F(Tallador3AliasesTest, ProfilesConvertBothWays) {
  auto read = MakeRef<TTa3Profiles>();
  read->LoadFromFile(UpgradeData("version3/with-description.Profiles"));
  auto current = MakeRef<TProfiles>();
  current->BeginUpdate();
  // Of the values set before the assignment only this one may survive: the description is emptied
  // and "Gone" removed, as the checks below show.
  current->SetUnknown("Elsewhere");
  current->SetDescription("old description");
  current->ForceByName("Gone");
  read->AssignTo(*current);
  ASSERT_EQ(current->GetCount(), 1);
  EXPECT_EQ(current->GetProfile(0)->Name(), "News");
  EXPECT_EQ(current->GetProfile(0)->Details(), "Daily papers");
  EXPECT_EQ(current->GetProfile(0)->Includes().GetAsText(), "news");
  EXPECT_EQ(current->Description(), "");
  EXPECT_EQ(current->Unknown(), "Elsewhere");
  auto back = MakeRef<TTa3Profiles>();
  // The way back turns Details into Description again, so the text must survive both directions.
  back->AssignFrom(*current);
  ASSERT_EQ(back->Count(), 1);
  EXPECT_EQ(back->GetProfile(0)->Description(), "Daily papers");
}

TEST_F(Tallador3AliasesTest, ReaderErrorsPassUnchanged) {
  auto aliases = MakeRef<TTa3Aliases>();
  EXPECT_THROW(aliases->LoadFromFile(folder_.File("missing.USERNAMES")), EAdvanced);
  // A profiles file is no alias file.
  EXPECT_THROW(aliases->LoadFromFile(UpgradeData("version3/no-description.Profiles")), EAdvanced);
  auto profiles = MakeRef<TTa3Profiles>();
  // The mirror of the case above: an alias file given to the profile reader.
  EXPECT_THROW(profiles->LoadFromFile(UpgradeData("version3/twice.SITENAMES")), EAdvanced);
}

// An <item> without its object in an older file: no reader of that form
// takes the file (each used to convert the empty item and die), so the
// current readers refuse it as a form they do not know.
TEST_F(Tallador3AliasesTest, AnEmptyItemRefusesTheOlderFile) {
  // The shared tail of every file here: an item with nothing inside, then the end of the root
  // object.
  const std::string empty_item = "  <item name=\"Item[0]\">\r\n  </item>\r\n</object>\r\n";
  struct Case {
    const char* file;
    // Holds the root's name and class with the quotes between them, while the outer quotes are
    // added when the file is put together. "Profiles" and "TProfiles" thus become two attributes.
    const char* root;
    const char* refusal;  // of the current reader
  };
  const Case cases[] = {
      // A version-3 profiles file.
      {"empty.Profiles", "Profiles\" classname=\"TProfiles", "Unsupported profiles file format"},
      // A name/value file taken for a version-3 alias file, then for a
      // first-generation catalogue (whose root class is not compared).
      {"empty.USERNAMES", "Aliases\" classname=\"TAdvMatch", "Unsupported aliases file format"},
      // A catalogue of the current form but for its damaged first group.
      {"empty.Aliases", "Catalogue\" classname=\"TCatalogue", "Unsupported aliases file format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = folder_.File(c.file);
    std::string bytes = std::string("<object name=\"") + c.root + "\">\r\n" + empty_item;
    // Puts a sound second group behind the empty item, just before the root's closing tag, which
    // is the last one in the text. The file must be refused although part of it could be read.
    if (std::string(c.file) == "empty.Aliases") {
      bytes.insert(bytes.rfind("</object>"),
                   "  <item name=\"Item[1]\">\r\n    <object name=\"Object\" "
                   "classname=\"TGroupAliases\">\r\n      <string "
                   "name=\"Name\">Usernames</string>\r\n    </object>\r\n  </item>\r\n");
    }
    TTempFolder::Write(path, bytes);
    try {
      // The file name chooses the reader: profiles for the first case, the catalogue for the other
      // two.
      if (std::string(c.file) == "empty.Profiles") {
        MakeRef<TProfiles>()->LoadFromFile(path);
      } else {
        MakeRef<TCatalogue>()->LoadFromFile(path);
      }
      // Reached only when the load did not throw, which would otherwise pass unnoticed.
      ADD_FAILURE() << "loaded";
    } catch (const EBackCompat& e) {
      // Checks the reason too, since the refusal must say that the form is unknown and not report
      // an error from one of the older readers tried.
      EXPECT_EQ(e.Reason(), c.refusal);
    }
  }
  // The version-3 readers themselves.
  const std::string aliases = folder_.File("empty.SITENAMES");
  TTempFolder::Write(aliases, "<object name=\"Aliases\" classname=\"TAliases\">\r\n" + empty_item);
  EXPECT_THROW(MakeRef<TTa3Aliases>()->LoadFromFile(aliases), EAdvanced);
  // Uses the file that the first round of the loop above wrote, so it has to stay after the loop.
  EXPECT_THROW(MakeRef<TTa3Profiles>()->LoadFromFile(folder_.File("empty.Profiles")), EAdvanced);
}

TEST_F(Tallador3AliasesTest, TheCatalogueReadsVersion3FilesByTheirExtension) {
  auto catalogue = MakeRef<TCatalogue>();
  catalogue->LoadFromFile(UpgradeData("version3/twice.SITENAMES"));
  // The file itself is one plain alias list; the group it lands in follows from the extension
  // SITENAMES. Its content must equal what CopyToAliases gives for the same file.
  TAliases* group = catalogue->FindGroup("Sitenames");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(PatternsOf(*group), "Search: find.example\nMail: mail.example\n");
}

TEST_F(Tallador3AliasesTest, TheProfileReaderFallsBackToTheVersion3Form) {
  auto profiles = MakeRef<TProfiles>();
  profiles->LoadFromFile(UpgradeData("version3/with-description.Profiles"));
  ASSERT_EQ(profiles->GetCount(), 1);
  EXPECT_EQ(profiles->GetProfile(0)->Details(), "Daily papers");
  // The name becomes the path it was loaded from, also when the older form was read.
  EXPECT_EQ(profiles->Name(), UpgradeData("version3/with-description.Profiles"));
  // Loading alone must not publish the profiles, and the context counts each publication.
  EXPECT_EQ(context_.profile_publications, 0);
}

}  // namespace
