/*
 * Exercises the catalogue of alias groups: making groups with their defaults, mapping a text to an
 * alias name through related groups, finding loops among the relations, and saving, loading and
 * merging files. A group's relation names another group whose answer is mapped first, so lookups
 * form a chain. The recording context counts publications and collects reported problems; each
 * test makes it before its catalogues, so it also outlives them.
 */
#include "model/selection/Catalogues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "model/BackCompat.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/TempFolder.h"

namespace {

// Reuses a group of that name with the aliases it has, but sets the relation each time: left out,
// it becomes empty. A test closes a loop by calling this again for an existing group.
TGroupAliases& Group(TCatalogue& catalogue, std::string_view name, std::string_view relation = {}) {
  auto* group = static_cast<TGroupAliases*>(catalogue.ForceGroupPlain(name));
  group->SetRelation(relation);
  return *group;
}

void AddAlias(TAliases& group, std::string_view name, std::string_view pattern) {
  static_cast<TStringAlias*>(group.ForceByName(name))->AddPattern(pattern);
}

// Runs one lookup on a fresh access. Catalogue, chaining and group are set before Open, and Map
// runs between Open and Close. Without use_unknown, a text that no alias matches comes back
// unchanged.
std::string MapChained(TCatalogue& catalogue, std::string_view group, std::string_view text,
                       bool use_unknown = false) {
  auto access = MakeRef<TGroupAccess>();
  access->SetCatalogue(&catalogue);
  access->SetChained(true);
  access->SetFile(catalogue.FindGroup(group));
  access->Open();
  std::string name;
  access->Map(text, use_unknown, name);
  access->Close();
  return name;
}

// Gives "name(alias count)" for the groups in catalogue order, each followed by a space, so the
// expected strings end in one.
std::string Names(const TCatalogue& catalogue) {
  std::string out;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    out += catalogue.GetAliases(i)->Name() + "(" + std::to_string(catalogue.GetAliases(i)->GetCount()) + ") ";
  }
  return out;
}

}  // namespace

TEST(Catalogues, KnownGroupsAreMadeWithTheirDefaults) {
  TRecordingContext context;
  auto catalogue = MakeRef<TCatalogue>();
  // The defaults hang on the name: this one brings a description, a relation, an unknown text and
  // drilldowns, while "Other" below gets an empty description.
  auto* departments = static_cast<TGroupAliases*>(catalogue->ForceGroup("Departments"));
  EXPECT_EQ(departments->Description(), "Users by logical groups");
  EXPECT_EQ(departments->Relation(), "Usernames");
  EXPECT_EQ(departments->Unknown(), "Miscellaneous");
  EXPECT_EQ(departments->Drilldowns().GetAsText(),
            "Users\r\nUser Addresses\r\nEmails\r\nSenders\r\nRecipients");
  auto* sites = static_cast<TGroupAliases*>(catalogue->ForceGroup("sitenames"));
  EXPECT_EQ(sites->Name(), "sitenames");  // names compare ignoring case
  EXPECT_EQ(sites->Description(), "Translation of site IP addresses and names");
  EXPECT_EQ(catalogue->ForceGroup("Other")->Description(), "");
  EXPECT_EQ(catalogue->ForceGroup("DEPARTMENTS"), departments);
  EXPECT_EQ(catalogue->AddGroup("Departments"), 3);  // always adds
  // Two groups share the name at this point and neither has aliases. The alias added next goes to
  // the first of them, at index 0, and the name then answers for it.
  EXPECT_FALSE(catalogue->HasAliases("Departments"));
  AddAlias(*departments, "Sales", "Jane");
  EXPECT_TRUE(catalogue->HasAliases("departments"));
  EXPECT_EQ(catalogue->GetTotalAliases(), 1);
  EXPECT_EQ(context.publications, 5);  // four groups inserted, one alias added
  // Index 3 is the duplicate; removing a group publishes too.
  catalogue->Delete(3);
  EXPECT_EQ(context.publications, 6);
}

TEST(Catalogues, RelationsChainAndStopWhereTheyLoop) {
  TRecordingContext context;
  auto catalogue = MakeRef<TCatalogue>();
  AddAlias(Group(*catalogue, "Usernames"), "Jane Smith", "jsmith");
  AddAlias(Group(*catalogue, "Departments", "Usernames"), "Sales", "Jane Smith");
  // Usernames is asked first and turns "JSMITH" into "Jane Smith"; Departments then finds that
  // name among its patterns and answers "Sales".
  EXPECT_EQ(MapChained(*catalogue, "Departments", "JSMITH"), "Sales");
  catalogue->FindGroup("Departments")->SetUnknown("Miscellaneous");
  // Neither group knows this text. The first lookup asks for the unknown text of the group it
  // started from, the second gets its own text back.
  EXPECT_EQ(MapChained(*catalogue, "Departments", "nobody", true), "Miscellaneous");
  EXPECT_EQ(MapChained(*catalogue, "Departments", "nobody"), "nobody");
  {
    // A worker's copy maps alike, with answers of its own.
    auto access = MakeRef<TGroupAccess>();
    access->SetCatalogue(catalogue.get());
    access->SetChained(true);
    access->SetFile(catalogue->FindGroup("Departments"));
    access->Open();
    // Cloned after Open, so the copy can map without being opened itself.
    TRef<TGroupAccess> copy(AdvClone(access.get()));
    std::string name;
    copy->Map("jsmith", false, name);
    EXPECT_EQ(name, "Sales");
    // The answer found by the copy is not counted here, so the two do not share their remembered
    // answers.
    EXPECT_EQ(access->Masks().AnswerCount(), 0);
  }
  // Asks about a relation before it is set. Departments already leads to Usernames, so the link
  // back would close a ring; a group related to itself counts as well, whatever the case of its
  // name.
  EXPECT_TRUE(catalogue->WouldLoop("Usernames", "Departments"));
  EXPECT_TRUE(catalogue->WouldLoop("Usernames", "usernames"));
  // Usernames has no relation yet, so the walk ends there. A group that does not exist ends it
  // too.
  EXPECT_FALSE(catalogue->WouldLoop("Departments", "Usernames"));
  EXPECT_FALSE(catalogue->WouldLoop("Usernames", "Absent"));

  // A loop from a file: every walk ends, and it is reported once.
  Group(*catalogue, "Usernames", "Departments");
  // The walk stops before it comes back to the group it started from: Usernames gives "Jane
  // Smith", then Departments gives "Sales".
  EXPECT_EQ(MapChained(*catalogue, "Departments", "jsmith"), "Sales");
  // "Sales" is an alias name here and not a pattern in either group, so it passes through both
  // unchanged.
  EXPECT_EQ(MapChained(*catalogue, "Usernames", "Sales"), "Sales");
  // "Files" is not on the ring itself; a relation that leads into one is enough.
  EXPECT_TRUE(catalogue->WouldLoop("Files", "Usernames"));
  EXPECT_EQ(catalogue->DescribeLoops(), "Usernames, Departments");
  // Two more changes to the catalogue while the loop still stands: neither adds a second report.
  catalogue->ForceGroup("Files");
  catalogue->ForceGroup("Sitenames");
  ASSERT_EQ(context.problems.size(), 1u);
  EXPECT_NE(context.problems[0].find("Usernames, Departments"), std::string::npos);
}

TEST(Catalogues, DescribesTheGroupsOfASummaryAsEscapedLinks) {
  TRecordingContext context;
  auto catalogue = MakeRef<TCatalogue>();
  catalogue->ForceGroup("Usernames");
  catalogue->ForceGroup("Sitenames");
  Group(*catalogue, "R&D <team>").Drilldowns().Include("users");
  std::string text;
  // Groups are chosen by their drilldowns: Usernames has "Users" by default, the team's "users"
  // matches ignoring case, and Sitenames is left out. The last link ends in a full stop, the one
  // before it in a comma.
  catalogue->DescribeGroupsFor("Users", text);
  EXPECT_EQ(text,
            "<b><a Usernames>Usernames,</a></b> "
            "<b><a R&amp;D &lt;team&gt;>R&amp;D &lt;team&gt;.</a></b>");
  // The text of the call before is cleared, not kept, when no group fits.
  catalogue->DescribeGroupsFor("Nothing", text);
  EXPECT_EQ(text, "");
}

TEST(Catalogues, LoadsTheCurrentFormAndReportsLoopsInIt) {
  TRecordingContext context;
  TTempFolder folder;
  const std::string path = folder.File("Aliases.xml");
  auto catalogue = MakeRef<TCatalogue>();
  // B does not exist yet: a relation is stored as a name, so groups can be made in any order.
  AddAlias(Group(*catalogue, "A", "B"), "one", "1");
  Group(*catalogue, "B", "A");
  catalogue->SaveToFile(path);
  const int published = context.publications;

  auto read = MakeRef<TCatalogue>();
  read->ForceGroup("Stale");
  // Drops whatever was reported while the loop was built, so the one problem counted below comes
  // from loading.
  context.problems.clear();
  read->LoadFromFile(path);
  // Loading replaces the content, so "Stale" is gone.
  EXPECT_EQ(Names(*read), "A(1) B(0) ");
  EXPECT_EQ(context.publications, published + 1);  // only the stale group
  ASSERT_EQ(context.problems.size(), 1u);
  EXPECT_NE(context.problems[0].find("A, B"), std::string::npos);

  auto merged = MakeRef<TCatalogue>();
  AddAlias(Group(*merged, "A"), "two", "2");
  merged->MergeFromFile(path);
  // Merging keeps what was there: A has its own alias "two" and "one" from the file, and B is new.
  EXPECT_EQ(Names(*merged), "A(2) B(0) ");
}

// A group stored as nil (an <item> without its object) is left out with
// one warning naming the file; the rest loads, and merges alike.
TEST(Catalogues, GroupsStoredAsNilAreLeftOutWithOneWarning) {
  TRecordingContext context;
  TTempFolder folder;
  const std::string path = folder.File("Default.Aliases");
  auto catalogue = MakeRef<TCatalogue>();
  AddAlias(Group(*catalogue, "A", "B"), "one", "1");
  Group(*catalogue, "B");
  catalogue->SaveToFile(path);
  std::string bytes = TTempFolder::Read(path);
  const std::string empty = "  <item name=\"Item[9]\">\r\n  </item>\r\n";
  // One empty item goes before the first group and two behind the last, three in all, which is the
  // number in the warning. Gaps at both ends show that the groups between them still load in
  // order.
  bytes.insert(bytes.find("  <item"), empty);
  bytes.insert(bytes.rfind("</object>"), empty + empty);
  TTempFolder::Write(path, bytes);

  auto read = MakeRef<TCatalogue>();
  context.problems.clear();
  read->LoadFromFile(path);
  EXPECT_EQ(Names(*read), "A(1) B(0) ");
  // The walk over relations and the count of aliases both work on the loaded list, so a gap left
  // in it would show here.
  EXPECT_EQ(read->DescribeLoops(), "");
  EXPECT_EQ(read->GetTotalAliases(), 1);
  ASSERT_EQ(context.problems.size(), 1u);
  EXPECT_EQ(context.problems[0], "The aliases file " + path +
                                     " holds 3 empty items (stored without its object): left out.");

  auto merged = MakeRef<TCatalogue>();
  merged->MergeFromFile(path);
  EXPECT_EQ(Names(*merged), "A(1) B(0) ");
}

TEST(Catalogues, OlderFormsGoThroughTheInstalledReaders) {
  TRecordingContext context;
  TTempFolder folder;
  const std::string old_file = folder.File("people.UserAliases");
  TTempFolder::Write(old_file, "older");
  auto catalogue = MakeRef<TCatalogue>();
  AddAlias(Group(*catalogue, "Usernames"), "Gone", "g");
  catalogue->ForceGroup("Sitenames");

  // No readers: nothing else reads it.
  try {
    catalogue->LoadFromFile(old_file);
    ADD_FAILURE() << "read";
  } catch (const EBackCompat& e) {
    EXPECT_EQ(e.Reason(), "Unsupported aliases file format");
  }
  // The failed load has changed nothing: the alias "Gone" is still counted.
  EXPECT_EQ(Names(*catalogue), "Usernames(1) Sitenames(0) ");

  // Stands in for the reader of the older form. It empties the group it is given before filling
  // it, so "Jane" takes the place of "Gone" and the count stays at 1, while Sitenames is
  // untouched.
  context.version3 = [](const std::string& path, TStringAliases& group) {
    EXPECT_EQ(TTempFolder::Read(path), "older");
    group.Clear();
    static_cast<TStringAlias*>(group.ForceByName("Jane"))->AddPattern("jsmith");
  };
  const int published = context.publications;
  catalogue->LoadFromFile(old_file);
  EXPECT_EQ(Names(*catalogue), "Usernames(1) Sitenames(0) ");
  EXPECT_EQ(catalogue->FindGroup("Usernames")->GetAlias(0)->Name(), "Jane");
  EXPECT_GT(context.publications, published);

  // Another extension: not XML, so the generation-1 reader adds its groups.
  const std::string generation1 = folder.File("catalogue.dat");
  TTempFolder::Write(generation1, "generation 1");
  context.generation1 = [](const std::string&, TCatalogue& read) {
    read.AddGroup("Files");
    read.AddGroup("Usernames");
  };
  catalogue->LoadFromFile(generation1);
  // This reader's groups are added behind the existing ones. AddGroup does not look for the name
  // first, so a second, empty Usernames appears.
  EXPECT_EQ(Names(*catalogue), "Usernames(1) Sitenames(0) Files(0) Usernames(0) ");

  context.generation1 = [](const std::string&, TCatalogue&) {
    throw EAdvanced("Read", "not generation 1 either");
  };
  // The reader's own EAdvanced reaches the caller as EBackCompat; a missing file, below, is told
  // apart from an unreadable form by EAdvFile.
  EXPECT_THROW(catalogue->LoadFromFile(generation1), EBackCompat);
  EXPECT_THROW(catalogue->LoadFromFile(folder.File("missing.xml")), EAdvFile);
}

TEST(Catalogues, ALongRingOfRelationsIsWalkedOnceAndChainsStayShallow) {
  TRecordingContext context;
  auto catalogue = MakeRef<TCatalogue>();
  constexpr int kGroups = 2000;
  for (int i = 0; i < kGroups; ++i) {
    // Each group relates to the next and the last one back to G0, so all 2000 form one ring.
    AddAlias(Group(*catalogue, "G" + std::to_string(i), "G" + std::to_string((i + 1) % kGroups)),
             "N" + std::to_string(i), "n" + std::to_string(i + 1));
  }
  const std::string loops = catalogue->DescribeLoops();
  EXPECT_EQ(loops.substr(0, 8), "G0, G1, ");
  // 2000 names with a comma between neighbours make 1999 commas, so each group is listed once and
  // the walk did not go round again.
  EXPECT_EQ(std::count(loops.begin(), loops.end(), ','), kGroups - 1);
  EXPECT_TRUE(catalogue->WouldLoop("X", "G5"));
  // Gi names ni+1 as Ni; names and patterns compare ignoring case, so each
  // link's answer is the next link's pattern, up to G0.
  EXPECT_EQ(MapChained(*catalogue, "G0", "n1"), "N0");
  // G62 turns "n63" into "N62", G61 turns that into "N61", and so on down to "N0": 63 groups deep.
  // "n65" would need G64, the 65th group, which the chain does not reach, so the text comes back
  // unchanged.
  EXPECT_EQ(MapChained(*catalogue, "G0", "n63"), "N0");
  EXPECT_EQ(MapChained(*catalogue, "G0", "n65"), "n65");  // beyond the chain's depth
}
