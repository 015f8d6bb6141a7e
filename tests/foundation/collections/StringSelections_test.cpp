/*
 * Exercises a list of names that each carry a selected flag, kept in name order without regard to
 * ASCII case. The tests start from the same fresh four-name sample and mostly compare the whole
 * list as one string of names and flags, so a wrong order and a wrong flag both show in one
 * failure. A table runs the bulk operations, each on its own sample, and checks the counts and
 * texts read back afterwards.
 */
#include "foundation/collections/StringSelections.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"

namespace {

std::string Entries(const TStringSelection& selection) {
  std::string text;
  for (int32_t i = 0; i < selection.Count(); ++i) {
    text += selection.GetName(i) + (selection.GetSelectedAt(i) ? "+ " : "- ");
  }
  return text;
}

// Added out of order on purpose: the sorted list is alice, Bob, carl, mary, at indexes 0 to 3.
TRef<TStringSelection> SampleSelection() {
  TRef<TStringSelection> selection = MakeRef<TStringSelection>();
  selection->Add("mary", true);
  selection->Add("Bob", false);
  selection->Add("alice", true);
  selection->Add("carl", false);
  return selection;
}

TEST(StringSelections, KeepsNamesSortedIgnoringAsciiCaseAndTheFirstFlagOfADuplicate) {
  TRef<TStringSelection> selection = SampleSelection();
  // A duplicate returns the index of the entry already there, and its flag stays false although
  // true is passed.
  EXPECT_EQ(selection->Add("BOB", true), 1);
  EXPECT_EQ(selection->Add("\xc3\x84rger", true), 4);  // bytes above 127 sort after ASCII
  EXPECT_EQ(Entries(*selection), "alice+ Bob- carl- mary+ \xc3\x84rger+ ");
  EXPECT_TRUE(selection->GetSelected("ALICE"));
  EXPECT_FALSE(selection->GetSelected("bob"));
}

TEST(StringSelections, MissingNamesFollowForcedAndDefault) {
  TRef<TStringSelection> selection = SampleSelection();
  EXPECT_THROW(selection->GetSelected("zed"), EAdvItems);
  EXPECT_THROW(selection->SetSelected("zed", true), EAdvItems);
  selection->SetForced(true);
  // With forcing on, reading a missing name gives false, and setting one adds it at its sorted
  // place.
  EXPECT_FALSE(selection->GetSelected("zed"));
  selection->SetSelected("zed", true);
  EXPECT_EQ(Entries(*selection), "alice+ Bob- carl- mary+ zed+ ");
}

TEST(StringSelections, BulkOperationsAndReadings) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below must not capture anything.
    void (*work)(TStringSelection&);
    const char* entries;
    int32_t selected;
    const char* text;
  };
  const Case cases[] = {
      {"as made", [](TStringSelection&) {}, "alice+ Bob- carl- mary+ ", 2, "alice, mary"},
      {"all", [](TStringSelection& s) { s.SelectAll(true); }, "alice+ Bob+ carl+ mary+ ", 4,
       "alice, Bob, carl, mary"},
      {"none", [](TStringSelection& s) { s.SelectAll(false); }, "alice- Bob- carl- mary- ", 0, ""},
      {"invert", [](TStringSelection& s) { s.Invert(); }, "alice- Bob+ carl+ mary- ", 2,
       "Bob, carl"},
      {"toggle", [](TStringSelection& s) { s.Toggle(1); }, "alice+ Bob+ carl- mary+ ", 3,
       "alice, Bob, mary"},
      {"delete", [](TStringSelection& s) { s.Delete(0); }, "Bob- carl- mary+ ", 1, "mary"},
      {"selected first", [](TStringSelection& s) { s.SortSelectedFirst(); },
       "alice+ mary+ Bob- carl- ", 2, "alice, mary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRef<TStringSelection> selection = SampleSelection();
    c.work(*selection);
    EXPECT_EQ(Entries(*selection), c.entries);
    EXPECT_EQ(selection->SelectedCount(), c.selected);
    EXPECT_EQ(selection->AnySelected(), c.selected > 0);
    EXPECT_EQ(selection->SelectedText(), c.text);
    TRef<TAdvStrings> into = MakeRef<TAdvStrings>();
    // SelectedInto must replace this entry: in the "none" case the target has to end up with 0
    // strings.
    into->Add("stale");
    selection->SelectedInto(*into);
    EXPECT_EQ(into->Count(), c.selected);
  }
}

TEST(StringSelections, FindsNamesAfterSortingSelectedFirst) {
  TRef<TStringSelection> selection = SampleSelection();
  selection->SortSelectedFirst();
  // The order is now alice, mary, Bob, carl, so a lookup that relied on alphabetical order could
  // miss names.
  EXPECT_EQ(selection->IndexByKey("carl"), 3);
  EXPECT_EQ(selection->IndexByKey("Mary"), 1);
}

}  // namespace
