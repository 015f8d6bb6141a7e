/*
 * Drives the list of criteria behind a filter: what each row shows, which image it has, and what
 * ticking and editing do to the criterion underneath. A fresh Fixture per case holds an editor
 * filled from Sample, and Rows turns its state into one string, so a case can state the whole
 * expected list. Taking a tick off also drops the values, so the tests compare descriptions as
 * well as ticks. Editing goes through a callback that receives a copy and tells whether to keep
 * it.
 */
#include "views/filters/CriteriaEditors.h"

#include <string>

#include <gtest/gtest.h>

#include "model/ModelContext.h"
#include "model/selection/CriterionKinds.h"
#include "model/summaries/Drilldowns.h"

namespace {

// Keywords (ticked, "a<b"), Users (ticked, no values), Protocols (unticked).
TRef<TCriteria> Sample() {
  TRef<TCriteria> criteria = MakeRef<TCriteria>();
  TCriterion* keywords = criteria->ForceCriterion(TKeywordsCriterion::ClassInfo());
  keywords->SetEnabled(true);
  keywords->Includes().Add("a<b");
  keywords->Excludes().Add("c");
  criteria->ForceCriterion(TUsersCriterion::ClassInfo())->SetEnabled(true);
  criteria->ForceCriterion(TProtocolsCriterion::ClassInfo())->SetEnabled(false);
  return criteria;
}

// One entry per row, ended by a space: the tick as + or -, the name, and the description in
// brackets. The ticked keywords row reads "+Keywords[include: a&lt;b] ".
std::string Rows(const TCriteriaEditor& editor) {
  std::string text;
  for (int32_t row = 0; row < editor.Count(); ++row) {
    text += (editor.RowEnabled(row) ? "+" : "-") + editor.RowName(row) + "[" +
            editor.RowDescription(row) + "] ";
  }
  return text;
}

struct Fixture {
  TCriteriaEditor editor;
  Fixture() {
    // The sample's reference ends with this statement, so the rows rest on what Assign put into
    // the editor's own criteria.
    editor.Criteria().Assign(Sample().get());
    editor.SetDrilldowns(&ModelContext().DrilldownCatalogue());
  }
};

TEST(CriteriaEditors, RowsShowTicksNamesAndEscapedDescriptions) {
  Fixture fixture;
  EXPECT_EQ(Rows(fixture.editor), "+Keywords[include: a&lt;b] +Users / Senders[] -Protocols[] ");
  // Changing the style changes the word in front, not the values shown: the text still lists the
  // include "a<b" and not the exclude "c".
  fixture.editor.Criteria().GetCriterion(0)->SetStyle(TCriterionStyle::Exclude);
  EXPECT_EQ(fixture.editor.RowDescription(0), "exclude: a&lt;b");
  EXPECT_EQ(fixture.editor.RowDescription(99), "");
  // Users is ticked too but has no values, so it is left out of the description, as is the
  // unticked Protocols.
  EXPECT_EQ(fixture.editor.GetDescription(), "Keywords");
  EXPECT_TRUE(fixture.editor.AnyEnabled());
}

TEST(CriteriaEditors, RowImagesComeFromTheFirstSummaryWithADrilldown) {
  Fixture fixture;
  const TDrilldowns& drilldowns = ModelContext().DrilldownCatalogue();
  ASSERT_NE(drilldowns.GetByName("Users"), nullptr);
  EXPECT_EQ(fixture.editor.RowImage(1), drilldowns.GetByName("Users")->ImageIndex());
  const TDrilldown* keywords = drilldowns.GetByName("Keywords");
  // The catalogue need not have a drilldown for keywords; without one the row has image -1, the
  // same answer as for an editor with no drilldowns at all.
  EXPECT_EQ(fixture.editor.RowImage(0), keywords ? keywords->ImageIndex() : -1);
  fixture.editor.SetDrilldowns(nullptr);
  EXPECT_EQ(fixture.editor.RowImage(1), -1);
}

TEST(CriteriaEditors, ATickTakenOffForgetsTheValues) {
  struct Case {
    const char* name;
    void (*work)(TCriteriaEditor&);
    const char* rows;
    int32_t keyword_excludes;
  };
  // Off and on again brings back the tick but not "a<b" or "c". Invert takes two ticks off, which
  // empties those rows, and ticks Protocols. Ticking all takes no tick off, so the keywords keep
  // their one exclude.
  const Case cases[] = {
      {"off and on again",
       [](TCriteriaEditor& e) {
         e.Toggle(0);
         e.Toggle(0);
       },
       "+Keywords[] +Users / Senders[] -Protocols[] ", 0},
      {"all", [](TCriteriaEditor& e) { e.EnableAll(); },
       "+Keywords[include: a&lt;b] +Users / Senders[] +Protocols[] ", 1},
      {"clear", [](TCriteriaEditor& e) { e.ClearAll(); },
       "-Keywords[] -Users / Senders[] -Protocols[] ", 0},
      {"invert", [](TCriteriaEditor& e) { e.InvertAll(); },
       "-Keywords[] -Users / Senders[] +Protocols[] ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    c.work(fixture.editor);
    EXPECT_EQ(Rows(fixture.editor), c.rows);
    // The descriptions show only the includes here, so an exclude left behind would go unnoticed
    // without this count.
    EXPECT_EQ(fixture.editor.Criteria().GetCriterion(0)->Excludes().Count(), c.keyword_excludes);
  }
}

TEST(CriteriaEditors, EditingWorksOnACopyAndTicksOffACriterionLeftEmpty) {
  struct Case {
    const char* name;
    int32_t row;
    bool confirm;
    const char* include;  // what the edit puts in, "" for nothing
    bool toggle_with_edit;
    int32_t edits;
    const char* rows;
  };
  // Editing alone does not tick a row: Protocols gets "Web" and stays unticked. A ticked row
  // confirmed without values loses its tick. With ToggleWithEdit, an unticked empty row is ticked
  // and edited at once, and a cancelled edit takes that tick back; a row already ticked is
  // switched off and the callback is not called.
  const Case cases[] = {
      {"confirmed", 2, true, "Web", false, 1,
       "+Keywords[include: a&lt;b] +Users / Senders[] -Protocols[include: Web] "},
      {"cancelled: the criterion stays as it was", 0, false, "zzz", false, 1,
       "+Keywords[include: a&lt;b] +Users / Senders[] -Protocols[] "},
      {"left without values: ticked off", 1, true, "", false, 1,
       "+Keywords[include: a&lt;b] -Users / Senders[] -Protocols[] "},
      {"double click on an unticked empty one ticks and edits it", 2, true, "Mail", true, 1,
       "+Keywords[include: a&lt;b] +Users / Senders[] +Protocols[include: Mail] "},
      {"double click on a ticked one ticks it off unedited", 0, true, "x", true, 0,
       "-Keywords[] +Users / Senders[] -Protocols[] "},
      {"double click, edit cancelled: off again", 2, false, "", true, 1,
       "+Keywords[include: a&lt;b] +Users / Senders[] -Protocols[] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture fixture;
    // Taken before the edit, so that the callback can tell the list's own criterion from the copy
    // it is given.
    TCriterion* before = fixture.editor.Criteria().GetCriterion(c.row);
    int32_t edits = 0;
    auto edit = [&](TCriterion& copy) {
      ++edits;
      EXPECT_NE(&copy, before);
      // The copy is emptied and changed even when the case then cancels. The cancelled keywords
      // case would lose "a<b" if the edit reached the criterion in the list.
      copy.Clear();
      if (*c.include) copy.Includes().Add(c.include);
      return c.confirm;
    };
    if (c.toggle_with_edit) {
      fixture.editor.ToggleWithEdit(c.row, edit);
    } else {
      fixture.editor.EditCriterion(c.row, edit);
    }
    EXPECT_EQ(edits, c.edits);
    EXPECT_EQ(Rows(fixture.editor), c.rows);
  }
}

}  // namespace
