/*
 * Covers the editor of a single criterion without any widgets: loading its values into a tick
 * list, changing them by commands or by the choice of an alias list, and saving them back. A setup
 * row describes the criterion, Make builds it, and CriterionEditorFixture gives it to an editor
 * with the sample catalogue and, if wanted, the sample analysis. LoadFrame or LoadDialog must fill
 * the selection before commands work on it, and Save writes it to the editor's own criterion.
 * Expected selections are strings of names in list order, + for ticked and - for unticked.
 */
#include "views/filters/CriterionEditors.h"

#include <string>

#include <gtest/gtest.h>

#include "model/ModelContext.h"
#include "model/selection/Catalogues.h"
#include "model/selection/CriterionKinds.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Levels.h"
#include "tests/views/filters/FilterTesting.h"

namespace {

using filter_testing::Describe;
using filter_testing::Entries;

// One table row's criterion. The four texts hold names separated by commas, and an empty text
// stands for no names.
struct CriterionSetup {
  const TAdvClassInfo* kind;
  const char* includes;  // comma-separated
  const char* excludes;
  const char* aliases;
  const char* values;
  TCriterionStyle style = TCriterionStyle::Include;
};

// Cuts the text at each comma: "Web,Mail" adds "Web", then "Mail". Without a comma, find gives
// npos and substr takes the whole rest, after which the view is emptied and the loop ends. An
// empty text adds nothing, and a comma at the very end adds no empty name.
void AddAll(TAdvStrings& list, std::string_view texts) {
  while (!texts.empty()) {
    const std::size_t comma = texts.find(',');
    list.Add(texts.substr(0, comma));
    texts = comma == std::string_view::npos ? std::string_view() : texts.substr(comma + 1);
  }
}

TRef<TCriterion> Make(const CriterionSetup& setup) {
  // The kind must be a criterion's class info, since the cast to TCriterion is not checked.
  TRef<TCriterion> criterion(static_cast<TCriterion*>(setup.kind->CreateInstance()));
  AddAll(criterion->Includes(), setup.includes);
  AddAll(criterion->Excludes(), setup.excludes);
  AddAll(criterion->Values(), setup.values);
  criterion->SetAliases(setup.aliases);
  criterion->SetStyle(setup.style);
  return criterion;
}

// The editor is given plain pointers to the catalogue and, through the callback, to the analysis.
// Both are declared before it, so they are built earlier and destroyed later than the editor.
struct CriterionEditorFixture {
  TRef<TCatalogue> catalogue = filter_testing::SampleCatalogue();
  TRef<TLevels> analysis = filter_testing::SampleAnalysis();
  TCriterionEditor editor;

  CriterionEditorFixture(const CriterionSetup& setup, bool with_analysis) {
    editor.SetCatalogue(catalogue.get());
    editor.SetDrilldowns(&ModelContext().DrilldownCatalogue());
    // The callback holds the fixture's address, so a fixture must stay where it was built while
    // its editor is used.
    if (with_analysis) editor.SetAnalysis([this] { return analysis.get(); });
    // The made criterion is gone after this statement; the editor goes on with its own clone.
    editor.SetCriterion(Make(setup).get());
  }
  std::string Choices() const {
    std::string text;
    for (const TAliasChoice& choice : editor.Choices()) text += choice.name + " ";
    return text;
  }
};

TEST(CriterionEditors, LoadsTheFrameAndSavesTheCriterionBack) {
  struct Case {
    const char* name;
    CriterionSetup setup;
    const char* entries;
    const char* choices;
    int32_t chosen;
    bool ticked;
    const char* saved;
  };
  // In the first case "bob" is ticked as an include, while the exclude "zed" and the offered "v1"
  // come unticked; saving turns every unticked name into an exclude, which gives "bob|v1,zed".
  // With a named list that exists, "v1" is not shown. A list that is not found leaves the box
  // unticked with item 0 chosen, and saving then writes no list name in place of "Missing".
  const Case cases[] = {
      {"raw values, the users' usual list found by kind",
       {&TUsersCriterion::ClassInfo(), "bob", "zed", "", "v1"},
       "bob+ v1- zed- ",
       "Usernames Staff Teams ",
       0,
       true,
       "bob|v1,zed|Usernames|include"},
      {"a named list, no offered values",
       {&TUsersCriterion::ClassInfo(), "Office", "", "Staff", "v1", TCriterionStyle::Exclude},
       "Office+ ",
       "Usernames Staff Teams ",
       1,
       true,
       "Office||Staff|exclude"},
      {"a missing list: offered values, unticked, first item chosen",
       {&TProtocolsCriterion::ClassInfo(), "", "", "Missing", "Web,Mail"},
       "Mail- Web- ",
       "Carriers ",
       0,
       false,
       "|Mail,Web||include"},
      {"no list applies",
       {&TKeywordsCriterion::ClassInfo(), "sex", "", "", ""},
       "sex+ ",
       "",
       -1,
       false,
       "sex|||include"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CriterionEditorFixture fixture(c.setup, false);
    fixture.editor.LoadFrame();
    EXPECT_EQ(Entries(fixture.editor.Selection()), c.entries);
    EXPECT_EQ(fixture.Choices(), c.choices);
    EXPECT_EQ(fixture.editor.Chosen(), c.chosen);
    EXPECT_EQ(fixture.editor.AliasesTicked(), c.ticked);
    // The alias box is enabled whenever there is an item to choose, even if it is unticked.
    EXPECT_EQ(fixture.editor.AliasesEnabled(), c.chosen >= 0);
    fixture.editor.Save();
    EXPECT_EQ(Describe(*fixture.editor.Criterion()), c.saved);
  }
}

TEST(CriterionEditors, ChoicesCarryTheImageOfTheSummarysDrilldown) {
  CriterionEditorFixture fixture({&TUsersCriterion::ClassInfo(), "", "", "", ""}, false);
  fixture.editor.LoadFrame();
  const TDrilldown* users = ModelContext().DrilldownCatalogue().GetByName("Users");
  ASSERT_NE(users, nullptr);
  // Stops the test before the first choice is read from an empty list.
  ASSERT_FALSE(fixture.editor.Choices().empty());
  EXPECT_EQ(fixture.editor.Choices()[0].image, users->ImageIndex());
}

TEST(CriterionEditors, DisplayKnownReadsTheAnalysisTheAliasListAndTheFixedValuesKeepingTheTicks) {
  struct Case {
    const char* name;
    CriterionSetup setup;
    bool with_analysis;
    bool fine;
    const char* entries;
  };
  // The analysis alone gives <dave>, ann, bob and carol. With "Usernames", ann and bob give way to
  // their group Admins, while carol and <dave> have no group and stay as they are. "Staff" goes
  // one step further: Admins becomes Office. In "Teams" the name Others takes whatever has no
  // group, so no single user is left. A ticked name stays ticked, whether it is found again, as
  // bob is, or not, as mallory is.
  const Case cases[] = {
      {"the analysis's users and the offered values",
       {&TUsersCriterion::ClassInfo(), "bob", "", "", "zoe"},
       true,
       true,
       "<dave>- ann- bob+ carol- zoe- "},
      {"a ticked value that nothing knows stays, ticked",
       {&TUsersCriterion::ClassInfo(), "mallory", "", "", ""},
       true,
       true,
       "<dave>- ann- bob- carol- mallory+ "},
      {"a grouping summary stands for its source",
       {&TDepartmentsCriterion::ClassInfo(), "", "", "", ""},
       true,
       true,
       "<dave>- ann- bob- carol- "},
      {"unassigned values, then the group names",
       {&TUsersCriterion::ClassInfo(), "Admins", "", "Usernames", ""},
       true,
       true,
       "<dave>- Admins+ carol- "},
      {"a layered list maps through the list below first",
       {&TUsersCriterion::ClassInfo(), "", "", "Staff", ""},
       true,
       true,
       "<dave>- carol- Office- "},
      {"with an Unknown name nothing is unassigned",
       {&TUsersCriterion::ClassInfo(), "", "", "Teams", ""},
       true,
       true,
       "Others- Red- "},
      {"no analysis and no list: warned, fixed values still added",
       {&TProtocolsCriterion::ClassInfo(), "Web", "", "", ""},
       false,
       false,
       "Domain Name Lookup- File Transfer- Gopher- Mail- News- Secure Web- Socks- "
       "Streaming Media- Telnet- Unknown- Web+ "},
      {"the two states of a success criterion",
       {&TSuccessCriterion::ClassInfo(), "", "", "", ""},
       false,
       false,
       "Failed- Successful- "},
      {"blocked",
       {&TBlockedCriterion::ClassInfo(), "", "", "", ""},
       false,
       false,
       "Blocked- Not blocked- "},
      {"cached",
       {&TCachedCriterion::ClassInfo(), "", "", "", ""},
       false,
       false,
       "Cached- Not cached- "},
      {"an alias list without an analysis: its names, no warning",
       {&TUsersCriterion::ClassInfo(), "", "", "Usernames", ""},
       false,
       true,
       "Admins- "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CriterionEditorFixture fixture(c.setup, c.with_analysis);
    fixture.editor.LoadFrame();
    // Without a named list the users' usual list would be chosen.
    if (std::string_view(c.setup.aliases).empty()) fixture.editor.SetAliasesTicked(false);
    // False stands for the warning, not for an empty result: the protocols case answers false and
    // still lists its fixed values.
    EXPECT_EQ(fixture.editor.DisplayKnown(), c.fine);
    EXPECT_FALSE(fixture.editor.Known());
    EXPECT_EQ(Entries(fixture.editor.Selection()), c.entries);
  }
}

TEST(CriterionEditors, FixedValuesOfTheCalendarKinds) {
  struct Case {
    const char* summary;
    int32_t count;
    const char* first;  // in the list's name order
    const char* last;
  };
  // The selection is in name order, so April comes first and September last, not January and
  // December. Week numbers and hours have two digits, which makes their name order the same as
  // their number order.
  const Case cases[] = {
      {"Months", 12, "April", "September"},
      {"Weeks", 54, "Week 01", "Week 54"},
      {"Days", 7, "Friday", "Wednesday"},
      {"Hours", 24, "00:00 - 01:00", "23:00 - 24:00"},
      {"Sites", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    TRef<TAdvStrings> names = MakeRef<TAdvStrings>();
    // A name without fixed values in front of the one looked for must neither add anything nor end
    // the search.
    names->Add("Nothing fixed");
    names->Add(c.summary);
    TRef<TStringSelection> selection = MakeRef<TStringSelection>();
    AddFixedValues(*names, *selection);
    // Stops here on a wrong count, because the last row is then read at count - 1.
    ASSERT_EQ(selection->Count(), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(selection->GetName(0), c.first);
    EXPECT_EQ(selection->GetName(c.count - 1), c.last);
    EXPECT_FALSE(selection->AnySelected());
  }
}

TEST(CriterionEditors, ValueCommandsKeepOneEntryPerName) {
  struct Case {
    const char* name;
    void (*work)(TCriterionEditor&);
    const char* entries;
  };
  // Loaded as "ann+ bob- carl- ".
  const Case cases[] = {
      {"add ticks a new value", [](TCriterionEditor& e) { e.AddValue("dan"); },
       "ann+ bob- carl- dan+ "},
      {"add of a present value keeps its tick", [](TCriterionEditor& e) { e.AddValue("BOB"); },
       "ann+ bob- carl- "},
      {"add of nothing adds nothing", [](TCriterionEditor& e) { e.AddValue(""); },
       "ann+ bob- carl- "},
      {"edit keeps the old tick", [](TCriterionEditor& e) { e.EditValue(0, "zed"); },
       "bob- carl- zed+ "},
      {"edit onto a present name keeps that entry",
       [](TCriterionEditor& e) { e.EditValue(0, "carl"); }, "bob- carl- "},
      {"delete", [](TCriterionEditor& e) { e.DeleteValue(1); }, "ann+ carl- "},
      {"delete outside the list", [](TCriterionEditor& e) { e.DeleteValue(7); },
       "ann+ bob- carl- "},
      {"toggle", [](TCriterionEditor& e) { e.Toggle(2); }, "ann+ bob- carl+ "},
      {"all", [](TCriterionEditor& e) { e.SelectAll(); }, "ann+ bob+ carl+ "},
      {"clear", [](TCriterionEditor& e) { e.ClearAll(); }, "ann- bob- carl- "},
      {"invert", [](TCriterionEditor& e) { e.InvertAll(); }, "ann- bob+ carl+ "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No alias list applies to keywords, so the frame loads the plain values: the include ticked,
    // the two excludes unticked.
    CriterionEditorFixture fixture({&TKeywordsCriterion::ClassInfo(), "ann", "bob,carl", "", ""}, false);
    fixture.editor.LoadFrame();
    c.work(fixture.editor);
    EXPECT_EQ(Entries(fixture.editor.Selection()), c.entries);
  }
}

TEST(CriterionEditors, TheAliasChoiceRefillsTheFrame) {
  struct Case {
    const char* name;
    bool ticked;
    int32_t chosen;
    const char* entries;
  };
  // Includes Admins and carol; offered zoe; choices Usernames, Staff, Teams.
  const Case cases[] = {
      {"a list: known values, its group names among the includes ticked", true, 0,
       "<dave>- Admins+ carol- "},
      {"unticked: the offered values and every include ticked", false, 0, "Admins+ carol+ zoe- "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CriterionEditorFixture fixture({&TUsersCriterion::ClassInfo(), "Admins,carol", "", "", "zoe"}, true);
    fixture.editor.LoadFrame();
    // The tick and the chosen item are both set first, since AliasesChanged fills the list from
    // the two together.
    fixture.editor.SetAliasesTicked(c.ticked);
    fixture.editor.SetChosen(c.chosen);
    fixture.editor.AliasesChanged();
    EXPECT_EQ(Entries(fixture.editor.Selection()), c.entries);
  }
}

TEST(CriterionEditors, TheDialogFillsFromTheCriterionAndItsList) {
  CriterionEditorFixture fixture({&TUsersCriterion::ClassInfo(), "Red", "old", "Teams", "zoe"}, true);
  fixture.editor.LoadDialog();
  // The list's names Others and Red are joined by the exclude "old", unticked. The offered "zoe"
  // stays out while a list is ticked.
  EXPECT_EQ(Entries(fixture.editor.Selection()), "old- Others- Red+ ");
  EXPECT_EQ(fixture.editor.Chosen(), 2);
  EXPECT_TRUE(fixture.editor.AliasesTicked());

  fixture.editor.SetChosen(0);
  fixture.editor.DialogAliasesChanged();
  // Another list brings its own names only: Red and "old" are gone, and no users of the analysis
  // are added, though there is one.
  EXPECT_EQ(Entries(fixture.editor.Selection()), "Admins- ");
  fixture.editor.SetAliasesTicked(false);
  fixture.editor.DialogAliasesChanged();
  // Unticked, the dialog shows the offered values alone, where the frame would also show the
  // includes.
  EXPECT_EQ(Entries(fixture.editor.Selection()), "zoe- ");
  fixture.editor.Save();
  // "zoe" was left unticked and is therefore saved as an exclude, with no list name.
  EXPECT_EQ(Describe(*fixture.editor.Criterion()), "|zoe||include");
}

TEST(CriterionEditors, RowsAreEscapedAndFoundByTheirStart) {
  CriterionEditorFixture fixture({&TUsersCriterion::ClassInfo(), "", "", "", ""}, true);
  fixture.editor.LoadFrame();
  fixture.editor.SetAliasesTicked(false);
  ASSERT_TRUE(fixture.editor.DisplayKnown());
  EXPECT_EQ(fixture.editor.RowText(0), "&lt;dave&gt;");
  EXPECT_EQ(fixture.editor.RowText(9), "");
  // The rows are <dave>, ann, bob, carol. "B" finds bob at 2 whatever the case. "<d" starts at row
  // 3 and comes round to row 0, and it matches the name itself, not the escaped text of the row.
  EXPECT_EQ(fixture.editor.FindRow("B", 0), 2);
  EXPECT_EQ(fixture.editor.FindRow("<d", 3), 0);
  EXPECT_EQ(fixture.editor.FindRow("x", 1), -1);
}

TEST(CriterionEditors, TheFrameKeepsACloneOfTheCriterion) {
  TRef<TCriterion> original = Make({&TKeywordsCriterion::ClassInfo(), "a", "", "", ""});
  TCriterionEditor editor;
  editor.SetCriterion(original.get());
  // Everything below changes the clone: "a" is unticked and saved as an exclude there, while the
  // original still includes it.
  ASSERT_NE(editor.Criterion(), original.get());
  editor.LoadFrame();
  editor.ClearAll();
  editor.Save();
  EXPECT_EQ(Describe(*original), "a|||include");
  EXPECT_EQ(Describe(*editor.Criterion()), "|a||include");
}

}  // namespace
