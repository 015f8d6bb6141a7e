/*
 * Tests the model behind the resolve dialog without a window: which items count as unassigned, how
 * the alias tree is built, and how adding, moving, renaming and removing change it. The model
 * edits its own copy of the group, and Save carries that copy into the stored one. The tests call
 * BuildGroupTree or FindUnassigned after an edit, before they look at the lists, whereas the tree
 * is read straight after ToggleExpanded.
 */
#include "views/summaries/ResolveGroupModels.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/selection/Catalogues.h"
#include "tests/model/selection/RecordingContext.h"

namespace {

using TTexts = std::vector<std::string>;

// Usernames: Al {alice, asmith}, Bob {bob}, Eve {}. The table's users:
// alice, asmith, bob, carl, dora, Eve (an alias name of the stored group).
class ResolveGroupModelsTest : public ::testing::Test {
 protected:
  ResolveGroupModelsTest() {
    group_ = static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain("Usernames"));
    AddAlias(*group_, "Al", {"alice", "asmith"});
    AddAlias(*group_, "Bob", {"bob"});
    AddAlias(*group_, "Eve", {});
    // Setting up the group may publish changes of its own, so the counting starts after that.
    context_.publications = 0;
  }
  static void AddAlias(TAliases& group, std::string_view name, const TTexts& members) {
    auto* alias = static_cast<TStringAlias*>(group.ForceByName(name));
    for (const std::string& member : members) alias->AddPattern(member);
  }
  // The tree as "caption/image" per row, members indented.
  static std::string Tree(const TResolveGroupModel& model) {
    // The images in the expected texts are 3 for a folded alias, 4 for an expanded one and 2 for a
    // member.
    std::string out;
    for (const TAliasListNode& node : model.Tree()) {
      out += std::string(node.level * 2, ' ') + node.Caption() + "/" + std::to_string(node.image) +
             "\n";
    }
    return out;
  }
  int32_t RowOf(const TResolveGroupModel& model, std::string_view text) {
    for (int32_t row = 0; row < model.RowCount(); ++row) {
      // Upper and lower case count here: "Bob" is the alias and "bob" its member.
      if (model.Tree()[row].text == text) return row;
    }
    return -1;
  }

  TRecordingContext context_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TGroupAliases* group_ = nullptr;
  const TTexts users_{"dora", "alice", "asmith", "bob", "carl", "Eve"};
};

TEST_F(ResolveGroupModelsTest, UnassignedItemsFollowTheFindAndTheUnknownName) {
  TResolveGroupModel model(*group_, *catalogue_);
  struct Case {
    const char* find;
    TTexts unassigned;
  };
  // An empty find works like "*". "car" finds carl without a wildcard, "D*" finds dora in spite of
  // the capital, "D" alone finds nothing, and the comma separates alternatives, of which "x" fits
  // no user. Eve is missing even under "*" because the stored group has an alias of that name,
  // though it has no members.
  const Case cases[] = {{"*", {"carl", "dora"}}, {"", {"carl", "dora"}}, {"car", {"carl"}},
                        {"D*", {"dora"}},        {"D", {}},              {"x,dor", {"dora"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.find);
    model.FindUnassigned(users_, c.find);
    EXPECT_EQ(model.Unassigned(), c.unassigned);
  }
  EXPECT_EQ(model.Footer(), "Total: 1");
  // A negative direction sorts downwards and stays in force for the next find.
  model.SortUnassigned(-1);
  model.FindUnassigned(users_, "*");
  EXPECT_EQ(model.Unassigned(), (TTexts{"dora", "carl"}));

  // With an Unknown name: exactly what maps to it.
  group_->SetUnknown("Others");
  TResolveGroupModel unknown(*group_, *catalogue_);
  // alice and bob belong to aliases and Eve is one, so they drop out; carl maps to Others for want
  // of an alias, and Others itself is listed too.
  unknown.FindUnassigned(TTexts{"alice", "carl", "Others", "bob", "Eve"}, "*");
  EXPECT_EQ(unknown.Unassigned(), (TTexts{"carl", "Others"}));
}

TEST_F(ResolveGroupModelsTest, ASelfNamedAliasOfTheCopyDoesNotAssignUntilSaved) {
  TResolveGroupModel model(*group_, *catalogue_);
  // An alias of the copy named carl does not take the item carl off the list, since alias names
  // count only once they are stored. Being a member, as dora is of Team, counts at once.
  model.AddOwnAliases({"carl"});
  model.AddMembers(model.GetOrAddAlias("Team"), {"dora"});
  model.FindUnassigned(users_, "*");
  EXPECT_EQ(model.Unassigned(), (TTexts{"carl"}));
}

TEST_F(ResolveGroupModelsTest, TreeKeepsExpandedAliasesByNameAcrossRebuilds) {
  TResolveGroupModel model(*group_, *catalogue_);
  model.BuildGroupTree();
  EXPECT_EQ(Tree(model), "Al (2 items)/3\nBob (1 items)/3\nEve (0 items)/3\n");
  // Each row is looked up anew, because expanding Al moves Bob from row 1 to row 3.
  model.ToggleExpanded(RowOf(model, "Al"));
  model.ToggleExpanded(RowOf(model, "Bob"));
  model.ToggleExpanded(RowOf(model, "bob"));  // a member row does not react
  EXPECT_EQ(Tree(model),
            "Al (2 items)/4\n  alice/2\n  asmith/2\nBob (1 items)/4\n  bob/2\nEve (0 items)/3\n");
  model.ToggleExpanded(RowOf(model, "Bob"));
  model.AddMembers(model.GetOrAddAlias("Al"), {"alw"});
  model.BuildGroupTree();
  EXPECT_EQ(Tree(model), "Al (3 items)/4\n  alice/2\n  asmith/2\n  alw/2\nBob (1 items)/3\nEve (0 items)/3\n");
  // The result is the alias's index and not a row: asmith stands in row 2 and belongs to alias 0,
  // while Bob stands in row 4 and is alias 1.
  EXPECT_EQ(model.AliasOfRow(RowOf(model, "asmith")), 0);
  EXPECT_EQ(model.AliasOfRow(RowOf(model, "Bob")), 1);
}

TEST_F(ResolveGroupModelsTest, RemovingAnAliasFreesItsMembersAndCancelKeepsTheGroup) {
  {
    TResolveGroupModel model(*group_, *catalogue_);
    model.BuildGroupTree();
    const int32_t alice = RowOf(model, "Al");
    EXPECT_EQ(model.RemoveQuestion(alice), "Are you sure you want to delete 'Al'?");
    model.RemoveRow(alice);
    model.FindUnassigned(users_, "*");
    EXPECT_EQ(model.Unassigned(), (TTexts{"alice", "asmith", "carl", "dora"}));
    // Dropped without Save: Cancel.
  }
  EXPECT_TRUE(group_->ExistsByName("Al"));
  EXPECT_EQ(group_->GetCount(), 3);
  EXPECT_EQ(context_.publications, 0);

  TResolveGroupModel model(*group_, *catalogue_);
  model.BuildGroupTree();
  model.RemoveRow(RowOf(model, "Al"));
  model.Save();
  EXPECT_FALSE(group_->ExistsByName("Al"));
  // Save publishes once; the model dropped above published nothing.
  EXPECT_EQ(context_.publications, 1);
}

TEST_F(ResolveGroupModelsTest, MembersMoveByDragOnlyOntoAnotherAliasesMember) {
  TResolveGroupModel model(*group_, *catalogue_);
  model.BuildGroupTree();
  model.ToggleExpanded(RowOf(model, "Al"));
  model.ToggleExpanded(RowOf(model, "Bob"));
  const int32_t asmith = RowOf(model, "asmith");
  EXPECT_EQ(model.RemoveQuestion(asmith),
            "Are you sure you want to remove 'asmith' from this alias group?");
  EXPECT_FALSE(model.AcceptsGroupDrop(asmith, RowOf(model, "alice")));  // same alias
  EXPECT_FALSE(model.AcceptsGroupDrop(asmith, RowOf(model, "Bob")));    // an alias row
  EXPECT_FALSE(model.AcceptsGroupDrop(asmith, model.RowCount()));       // below the rows
  EXPECT_TRUE(model.AcceptsGroupDrop(asmith, RowOf(model, "bob")));
  model.DropOnGroupRow(asmith, RowOf(model, "bob"));
  model.BuildGroupTree();
  EXPECT_EQ(Tree(model), "Al (1 items)/4\n  alice/2\nBob (2 items)/4\n  bob/2\n  asmith/2\nEve (0 items)/3\n");

  EXPECT_FALSE(model.AcceptsUnassignedDrop(RowOf(model, "Bob")));
  EXPECT_TRUE(model.AcceptsUnassignedDrop(RowOf(model, "asmith")));
  model.DropOnUnassigned(RowOf(model, "asmith"));
  model.FindUnassigned(users_, "*");
  EXPECT_EQ(model.Unassigned(), (TTexts{"asmith", "carl", "dora"}));
}

TEST_F(ResolveGroupModelsTest, RenamingOntoAnotherAliasMergesThem) {
  TResolveGroupModel model(*group_, *catalogue_);
  model.RenameAlias(model.GetOrAddAlias("Bob"), "Robert");
  EXPECT_TRUE(model.Copy().ExistsByName("Robert"));
  // Al exists already, so Robert is merged into it: two aliases remain, Al and Eve, and Al holds
  // alice, asmith and bob.
  model.RenameAlias(model.GetOrAddAlias("Robert"), "Al");
  EXPECT_EQ(model.Copy().GetCount(), 2);
  EXPECT_EQ(model.Copy().GetStringAlias(model.GetOrAddAlias("Al"))->GetPatternCount(), 3);
}

TEST_F(ResolveGroupModelsTest, ButtonsFollowTheFocusedRows) {
  struct Case {
    bool group_row, alias_row, item;
    int32_t count, selected;
    TResolveGroupActions expected;
  };
  // The third case is a member row: it can be removed but not renamed, which needs an alias row.
  // popup_multiple needs more than one selected item, so it is on for 2 and off for 1.
  const Case cases[] = {
      {false, false, false, 0, 0, {}},
      {true, true, false, 0, 0, {false, false, true, true, false, true, false}},
      {true, false, true, 3, 1, {true, true, true, false, true, true, false}},
      {false, false, true, 3, 2, {false, true, false, false, true, false, true}},
  };
  for (const Case& c : cases) {
    const TResolveGroupActions a =
        ResolveGroupActionStates(c.group_row, c.alias_row, c.item, c.count, c.selected);
    const TResolveGroupActions& e = c.expected;
    EXPECT_EQ((std::vector<bool>{a.add_existing, a.add_new, a.remove, a.rename, a.popup_new,
                                 a.popup_selected, a.popup_multiple}),
              (std::vector<bool>{e.add_existing, e.add_new, e.remove, e.rename, e.popup_new,
                                 e.popup_selected, e.popup_multiple}));
  }
}

}  // namespace
