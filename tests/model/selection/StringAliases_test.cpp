/*
 * Exercises a list of named aliases that hold text patterns: how a text maps to an alias name, how
 * edits move patterns between aliases, and how the list passes through CSV, XML and tagged files.
 * AddAlias builds the data; the checks then often compare the name that Mapped finds through a
 * newly opened accessor, or the text that Describe makes of the whole list. An accessor answers
 * from the state it took in when opened, so a later change to the file shows only after another
 * Open. Tests on alias files declare the recording context first, so it outlives the objects made
 * after it.
 */
#include "model/selection/StringAliases.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "foundation/streams/AdvFiles.h"
#include "model/BackCompat.h"
#include "model/selection/GroupAliases.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/selection/TempFolder.h"

namespace {

// ForceByName makes the alias when the file has none of that name. The cast is unchecked and
// relies on the file holding string aliases. An empty pattern list still leaves an alias that can
// be found by its name.
TStringAlias* AddAlias(TStringAliases& file, std::string_view name,
                       std::initializer_list<std::string_view> patterns) {
  auto* alias = static_cast<TStringAlias*>(file.ForceByName(name));
  for (std::string_view p : patterns) alias->AddPattern(p);
  return alias;
}

// Opens a new accessor for each call, so the answer reflects the file as it is now. A text that
// nothing covers comes back unchanged, or as the file's unknown name when use_unknown is true.
std::string Mapped(TStringAliases& file, std::string_view text, bool use_unknown = false) {
  auto access = MakeRef<TStringAccess>();
  access->SetFile(&file);
  access->Open();
  std::string name;
  access->Map(text, use_unknown, name);
  return name;
}

// A: fred, f*  B: fr*  Unknown "Others".
TRef<TStringAliases> FredFile() {
  auto file = MakeRef<TStringAliases>();
  // The patterns overlap on purpose: "frank" fits both f* and fr*, and "fred" fits those two as
  // well as the exact pattern.
  AddAlias(*file, "A", {"fred", "f*"});
  AddAlias(*file, "B", {"fr*"});
  file->SetUnknown("Others");
  return file;
}

// Gives one line per alias in file order, with patterns joined by a comma and a space. An alias
// without patterns therefore prints as "B: ", and a pattern "x,y" stays distinguishable from two
// patterns.
std::string Describe(const TStringAliases& file) {
  std::string out;
  for (int32_t i = 0; i < file.GetCount(); ++i) {
    std::string patterns;
    file.GetAlias(i)->GetDescription(patterns);
    out += file.GetAlias(i)->Name() + ": " + patterns + "\n";
  }
  return out;
}

}  // namespace

TEST(StringAliases, MapsByNameAndExactPatternThenLongestMaskThenUnknown) {
  TRecordingContext context;
  auto file = FredFile();
  struct Case {
    std::string_view text;
    bool use_unknown;
    std::string_view name;
  } const cases[] = {
      {"fred", false, "A"},  {"FRANK", false, "B"}, {"fiona", false, "A"}, {"mary", false, "mary"},
      {"mary", true, "Others"}, {"a", false, "A"}, {"B", true, "B"},
  };
  // "FRANK" fits f* (two characters) and fr* (three), so the longer mask gives B. "a" and "B" are
  // alias names, which count as matches, so the unknown name is not used for "B".
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(Mapped(*file, c.text, c.use_unknown), c.name);
  }
  // Without wildcards f* is a plain text: "frank" no longer fits anything, while the text "f*"
  // itself is an exact match.
  file->SetWildcards(false);
  EXPECT_EQ(Mapped(*file, "frank"), "frank");
  EXPECT_EQ(Mapped(*file, "f*"), "A");
}

TEST(StringAliases, TheTextAddedLastWins) {
  TRecordingContext context;
  auto file = MakeRef<TStringAliases>();
  AddAlias(*file, "X", {"shared", "Y"});
  AddAlias(*file, "Y", {"SHARED"});
  AddAlias(*file, "Z", {"a*", "b*"});  // equal lengths: the later first
  // Alias names and patterns share one look-up, where a later entry replaces an equal earlier one.
  // "shared" moves from X to Y; in the reversed file the name Y comes first, so X's pattern "Y"
  // takes it over.
  EXPECT_EQ(Mapped(*file, "shared"), "Y");
  EXPECT_EQ(Mapped(*file, "y"), "Y");  // Y's own name came after X's pattern
  EXPECT_EQ(Mapped(*file, "x"), "X");
  auto reversed = MakeRef<TStringAliases>();
  AddAlias(*reversed, "Y", {});
  AddAlias(*reversed, "X", {"Y"});
  EXPECT_EQ(Mapped(*reversed, "y"), "X");
}

TEST(StringAliases, AnOpenAccessorKeepsItsAnswersUntilOpenedAgain) {
  TRecordingContext context;
  auto file = FredFile();
  auto access = MakeRef<TStringAccess>();
  access->SetFile(file.get());
  // SetFile alone already leaves the accessor open.
  EXPECT_TRUE(access->IsOpen());
  access->Open();
  std::string name;
  access->Map("zoe", false, name);
  EXPECT_EQ(name, "zoe");
  // The accessor was opened before this alias existed, so "zoe" stays unmatched until the next
  // Open.
  AddAlias(*file, "Z", {"zoe"});
  access->Map("zoe", false, name);
  EXPECT_EQ(name, "zoe");
  access->Open();
  access->Map("zoe", false, name);
  EXPECT_EQ(name, "Z");
  // An invalid mask raises when the accessor opens.
  AddAlias(*file, "Bad", {"[z-a]"});
  EXPECT_THROW(access->Open(), EAdvanced);
}

TEST(StringAliases, ACopyKeepsWildcardsOff) {
  TRecordingContext context;
  auto file = FredFile();
  file->SetWildcards(false);
  file->SetRelation("Usernames");
  auto copy = MakeRef<TStringAliases>();
  copy->Assign(file.get());
  EXPECT_FALSE(copy->Wildcards());
  EXPECT_EQ(copy->Relation(), "Usernames");
  EXPECT_EQ(copy->Unknown(), "Others");
  // Mapping through the copy shows that the switch also governs its look-ups, beyond being stored.
  EXPECT_EQ(Mapped(*copy, "frank"), "frank");
  // The combined list runs through the aliases in file order, and its text has no line break after
  // the last pattern.
  EXPECT_EQ(copy->CombinedPatterns().GetAsText(), "fred\r\nf*\r\nfr*");
  EXPECT_EQ(Describe(*copy), Describe(*file));
}

TEST(StringAliases, AssignValueMovesValuesAsTheViewsDo) {
  TRecordingContext context;
  auto file = MakeRef<TStringAliases>();
  AddAlias(*file, "Sales", {"ann"});
  AddAlias(*file, "bob", {"b1"});
  AddAlias(*file, "carl", {"c1"});
  EXPECT_FALSE(file->AssignValue("ANN", "Support"));  // assigned already
  // "bob" is an alias name here, and Sales exists, so bob's pattern b1 moves to Sales and the
  // alias bob disappears. No alias is called "Carl Smith" yet, so in the next step carl only
  // changes its name and keeps c1.
  EXPECT_TRUE(file->AssignValue("bob", "Sales"));     // an alias merged into Sales
  EXPECT_TRUE(file->AssignValue("carl", "Carl Smith"));  // renamed
  EXPECT_TRUE(file->AssignValue("dora", "Support"));     // new alias, new value
  EXPECT_FALSE(file->AssignValue("dora", "Other"));      // seen at once
  EXPECT_EQ(Describe(*file), "Sales: ann, b1\nCarl Smith: c1\nSupport: dora\n");
  // Both patterns and alias names count as assigned, with case ignored. IsAssignedElsewhere leaves
  // the given alias out, so "dora" within Support itself does not count.
  EXPECT_TRUE(file->IsAssigned("B1"));
  EXPECT_TRUE(file->IsAssigned("support"));
  EXPECT_FALSE(file->IsAssignedElsewhere("dora", file->FindByName("Support")));
  // The four patterns are ann, b1, c1 and dora; alias names are not counted.
  EXPECT_EQ(file->GetTotalPatterns(), 4);
}

TEST(StringAliases, MergeKeepsEveryExistingAssignment) {
  TRecordingContext context;
  auto file = MakeRef<TStringAliases>();
  AddAlias(*file, "A", {"x"});
  auto other = MakeRef<TStringAliases>();
  AddAlias(*other, "B", {"x", "y", "A"});
  AddAlias(*other, "A", {"z", "A"});
  // "x" already belongs to A and "A" is the name of a present alias, so B arrives with y only. The
  // incoming A adds z to the present A, and its pattern equal to its own name is dropped.
  file->Merge(*other);
  EXPECT_EQ(Describe(*file), "A: x, z\nB: y\n");
}

TEST(StringAliases, CsvExchangeJoinsRepeatedAliases) {
  TRecordingContext context;
  TTempFolder folder;
  const std::string path = folder.File("aliases.csv");
  TTempFolder::Write(path, "\"A\",\"fred\"\r\n\r\n\"B\",\"x,y\"\r\n\"A\",\"f*\",\"A\"\r\n");
  auto file = MakeRef<TStringAliases>();
  AddAlias(*file, "Old", {"gone"});
  // The first field of a row is the alias name and the others are patterns. The import replaces
  // "Old", skips the blank row, joins the second A row to the first and drops the pattern "A" that
  // repeats the alias name.
  file->ImportCSV(path);
  EXPECT_EQ(Describe(*file), "A: fred, f*\nB: x,y\n");

  AddAlias(*file, "Q", {"say \"hi\""});
  file->ExportCSV(path);
  EXPECT_EQ(TTempFolder::Read(path),
            "\"A\",\"fred\",\"f*\"\r\n\"B\",\"x,y\"\r\n\"Q\",\"say \"\"hi\"\"\"\r\n");
  EXPECT_EQ(folder.EntryCount(), 1u);  // no temporary left behind

  auto merged = MakeRef<TStringAliases>();
  // A owns "x,y" before the merge, so B from the file is still created but ends up without
  // patterns.
  AddAlias(*merged, "A", {"x,y"});
  merged->MergeFromCSV(path);
  EXPECT_EQ(Describe(*merged), "A: x,y, fred, f*\nB: \nQ: say \"hi\"\n");
}

TEST(StringAliases, XmlFilesRoundTripAndNameThePath) {
  TRecordingContext context;
  TTempFolder folder;
  const std::string path = folder.File("Departments.xml");
  auto group = MakeRef<TGroupAliases>();
  AddAlias(*group, "Sales", {"Jane <Smith>", "j*"});
  group->SetDescription("Users by logical groups");
  group->SetUnknown("Miscellaneous");
  group->SetRelation("Usernames");
  group->SetWildcards(false);
  group->SetUnionOriginal(true);
  group->Drilldowns().Include("Users");
  // Saving also sets the object's name to the path. The pattern with angle brackets has to survive
  // as text inside the XML.
  group->SaveToFile(path);
  EXPECT_EQ(group->Name(), path);

  auto read = MakeRef<TGroupAliases>();
  read->LoadFromFile(path);
  EXPECT_EQ(read->Name(), path);
  EXPECT_EQ(Describe(*read), "Sales: Jane <Smith>, j*\n");
  EXPECT_EQ(read->Unknown(), "Miscellaneous");
  EXPECT_EQ(read->Relation(), "Usernames");
  EXPECT_FALSE(read->Wildcards());
  EXPECT_TRUE(read->UnionOriginal());
  EXPECT_EQ(read->Drilldowns().GetAsText(), "Users");
  EXPECT_EQ(read->CombinedPatterns().Count(), 2);

  // The name becomes the requested path even though the load fails.
  EXPECT_THROW(read->LoadFromFile(folder.File("missing.xml")), EAdvanced);
  EXPECT_EQ(read->Name(), folder.File("missing.xml"));
}

TEST(StringAliases, AFileWithAliasesOfAnotherKindIsRefused) {
  TRecordingContext context;
  TTempFolder folder;
  const std::string path = folder.File("plain.xml");
  auto plain = MakeRef<TAliases>();
  plain->Add(MakeRef<TAlias>().release());
  plain->SaveToFile(path);
  // The same items under the root of a string alias file.
  std::string text = TTempFolder::Read(path);
  // The quoted class name is 10 characters long. Were it not found, replace would throw, so the
  // test could not pass on an unchanged file.
  text.replace(text.find("\"TAliases\""), 10, "\"TStringAliases\"");
  TTempFolder::Write(path, text);
  auto read = MakeRef<TStringAliases>();
  EXPECT_THROW(read->LoadFromFile(path), EAdvanced);
}

TEST(StringAliases, ATaggedFileOfAnOlderFormIsReported) {
  TRecordingContext context;
  TTempFolder folder;
  const std::string path = folder.File("old.aliases");
  // Object "TStringAliases", Begin, then an integer where the name belongs.
  std::string bytes = "\x07\x0eTStringAliases\x08\x02";
  // The length is given because the literal contains zero bytes; without it the string would end
  // at the first one.
  bytes += std::string("\x01\x00\x00\x00", 4);
  bytes += "\x09";
  TTempFolder::Write(path, bytes);
  auto file = MakeRef<TStringAliases>();
  // A try block is used so that the reason text can be compared; ADD_FAILURE covers a load that
  // wrongly succeeds.
  try {
    file->LoadFromFileWith(path, &TAdvReader::ClassInfo());
    ADD_FAILURE() << "read";
  } catch (const EBackCompat& e) {
    EXPECT_EQ(e.Reason(),
              "Unable to load file for TStringAliases. Invalid format or file should be upgraded");
  }
  // The current tagged form reads.
  auto current = FredFile();
  current->SaveToFileWith(path, &TAdvWriter::ClassInfo());
  // The same object that failed to load above must still be usable for a good file.
  file->LoadFromFileWith(path, &TAdvReader::ClassInfo());
  EXPECT_EQ(Describe(*file), Describe(*current));
}

TEST(StringAliases, EveryChangeIsPublished) {
  TRecordingContext context;
  auto file = MakeRef<TStringAliases>();
  file->ForceByName("A");
  file->Add(MakeRef<TStringAlias>().release());
  // Indexes start at 0, so this removes the unnamed alias and keeps "A". Making, adding and
  // deleting publish once each, which gives 3.
  file->Delete(1);
  EXPECT_EQ(context.publications, 3);
  file->Clear();
  EXPECT_EQ(context.publications, 4);
  auto other = FredFile();
  // Read after FredFile has run, because building that file publishes as well.
  const int before = context.publications;
  file->Merge(*other);  // one operation, one publication
  EXPECT_EQ(context.publications, before + 1);
  EXPECT_THROW(file->Add(MakeRef<TAlias>().release()), EAdvanced);
}

// A domain up to the backslash is cut off; only without one is the part from the @ sign cut. Hence
// "a\b@c" becomes "B@c", not "B". The first letter is then raised, and an empty text stays empty.
TEST(GroupAliases, SuggestNamesFromLogins) {
  struct Case {
    std::string_view text, name;
  } const cases[] = {
      {"DOMAIN\\jsmith", "Jsmith"}, {"jsmith@example.org", "Jsmith"}, {"a\\b@c", "B@c"},
      {"", ""}, {"Ann", "Ann"},
  };
  for (const Case& c : cases) {
    std::string name;
    TGroupAliases::SuggestName(c.text, name);
    EXPECT_EQ(name, c.name) << c.text;
  }
}

TEST(StringAliases, DamagedFilesGiveAnErrorNeverACrash) {
  TRecordingContext context;
  TTempFolder folder;
  const std::string path = folder.File("group.xml");
  auto group = MakeRef<TGroupAliases>();
  AddAlias(*group, "Sales", {"jane", "j*"});
  AddAlias(*group, "Support", {"bob"});
  group->Drilldowns().Include("Users");
  group->SaveToFile(path);
  const std::string whole = TTempFolder::Read(path);
  int refused = 0;
  for (std::size_t cut = 0; cut < whole.size(); cut += 11) {
    // Each position gives two files: one that ends there, which is empty at 0, and one with a
    // stray control byte and an unfinished tag inserted.
    for (const std::string& damaged :
         {whole.substr(0, cut), whole.substr(0, cut) + "\x01<object" + whole.substr(cut)}) {
      TTempFolder::Write(path, damaged);
      auto read = MakeRef<TGroupAliases>();
      try {
        // A damaged file may still load. Only EAdvanced is accepted as a refusal; an exception of
        // another type escapes and fails the test.
        read->LoadFromFile(path);
      } catch (const EAdvanced&) {
        ++refused;
      }
    }
  }
  EXPECT_GT(refused, 0);
}
