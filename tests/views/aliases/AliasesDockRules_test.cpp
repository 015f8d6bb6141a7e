/*
 * Checks the decisions behind the aliases dock as plain functions, with no window open: which
 * names count as unassigned, how filters and searches match, what the task pad shows and where
 * file dialogs start. Tests that need aliases build them with PlannedCatalogue, where the order of
 * groups and items matters because hits come back as indices. The pad is fed a struct of facts and
 * gives back a struct of visible items and captions.
 */
#include "views/aliases/AliasesDockRules.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/views/aliases/AliasTesting.h"
#include "views/aliases/UnassignedBuilders.h"

using alias_testing::PlannedCatalogue;

namespace {

TEST(AliasesDockRules, UnassignedTestFollowsTheUnknownValue) {
  struct Case {
    const char* unknown;
    const char* text;
    bool unassigned;
  };
  const Case cases[] = {
      // Without an unknown value: names mapped to themselves that no group
      // names or holds, case ignored.
      {"", "carol", true},
      {"", "bob", false},     // an item
      {"", "BOB", false},     // the same item in upper case
      {"", "Admins", false},  // a group's name
      {"", "admins", false},
      {"", "bert", false},  // taken by the mask b*
      // With one: exactly the names that map to it.
      {"Other", "carol", true},
      {"Other", "bob", false},
      {"Other", "Other", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unknown) + "/" + c.text);
    TRef<TCatalogue> catalogue = PlannedCatalogue(
        {{"Usernames", {{"Admins", {"bob", "b*"}}, {"Staff", {"ann"}}}, true, {}, "", c.unknown}});
    auto* alias = static_cast<TGroupAliases*>(catalogue->GetAliases(0));
    // The access is given its catalogue and alias before Open, and the question is put to it while
    // it is open.
    TRef<TGroupAccess> access = MakeRef<TGroupAccess>();
    access->SetCatalogue(catalogue.get());
    access->SetFile(alias);
    access->Open();
    EXPECT_EQ(IsUnassignedName(*access, *alias, c.text), c.unassigned);
    access->Close();
  }
}

// Terms are split at commas and at the word OR in either case, trimmed, upper-cased, and dropped
// when empty. A plain term matches anywhere, so "ann" takes joanna; a term with a star must cover
// the whole name, so "*smith" takes john.smith but not smithers.
TEST(AliasesDockRules, FilterSplitsTermsAndMatchesMasksOrSubstrings) {
  EXPECT_EQ(UnassignedFilterTerms("bob, ann OR *smith"),
            (std::vector<std::string>{"BOB", "ANN", "*SMITH"}));
  EXPECT_EQ(UnassignedFilterTerms("  a ,b ,, c or d  "),
            (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_TRUE(UnassignedFilterTerms("   ").empty());

  const TUnassignedFilter filter("bob, ann OR *smith");
  for (const char* taken : {"bobby", "JIMBOB", "joanna", "john.smith", "SMITH"}) {
    EXPECT_TRUE(filter.Takes(taken)) << taken;
  }
  for (const char* left : {"smithers", "carol", "bo b"}) EXPECT_FALSE(filter.Takes(left)) << left;
  EXPECT_TRUE(TUnassignedFilter("").Takes("anything"));
  // A term that is no valid mask is read as text, not an error.
  EXPECT_TRUE(TUnassignedFilter("*[a").Takes("x*[ay"));
}

TEST(AliasesDockRules, NamesCaptionsAndOrders) {
  struct NameCase {
    const char* text;
    const char* group;
  };
  // One part is cut, not both: "a\b@c" loses what stands before the backslash and keeps "@c". The
  // first letter is put in upper case.
  for (const NameCase& c :
       {NameCase{"DOMAIN\\jsmith", "Jsmith"}, NameCase{"ann@example.org", "Ann"},
        NameCase{"a\\b@c", "B@c"}, NameCase{"carol", "Carol"}}) {
    EXPECT_EQ(GroupNameForText(c.text), c.group) << c.text;
  }
  struct SingularCase {
    const char* alias;
    const char* singular;
  };
  // The singular is in lower case, for use inside a caption. "ies" becomes "y", "xes" and "ches"
  // lose "es", a plain "s" goes, and a lone "S" keeps its letter, so the name does not end up
  // empty.
  for (const SingularCase& c :
       {SingularCase{"Departments", "department"}, SingularCase{"Files", "file"},
        SingularCase{"Categories", "category"}, SingularCase{"Boxes", "box"},
        SingularCase{"Batches", "batch"}, SingularCase{"Data", "data"}, SingularCase{"S", "s"}}) {
    EXPECT_EQ(SingularAliasName(c.alias), c.singular) << c.alias;
  }
  // Highest index first, duplicates dropped: deleting 4 leaves 2 and 1 where they were, while
  // going upwards would shift the later ones.
  EXPECT_EQ(DeletionOrder({1, 4, 2, 4}), (std::vector<int32_t>{4, 2, 1}));
  EXPECT_FALSE(UnassignedBuildNeedsQuestion(25));
  EXPECT_TRUE(UnassignedBuildNeedsQuestion(26));
}

// Groups are tried in order, and the first with a hit wins. For "a*" that is Team through its
// items, although Andrews matches by name further down.
TEST(AliasesDockRules, FindTakesAGroupNameElseTheHighestMatchingItem) {
  TRef<TCatalogue> catalogue = PlannedCatalogue(
      {{"Usernames", {{"Staff", {"bob"}}, {"Team", {"alice", "carol", "andy"}}, {"Andrews", {}}}}});
  const TStringAliases& alias = *AdvCast<TStringAliases>(catalogue->GetAliases(0));
  const TAliasFindHit items = FindInAliasGroups(alias, "al*");
  EXPECT_EQ(items.group, 1);
  EXPECT_EQ(items.item, 0);
  const TAliasFindHit highest = FindInAliasGroups(alias, "a*");
  EXPECT_EQ(highest.group, 1) << "Team comes before Andrews";
  EXPECT_EQ(highest.item, 2) << "andy, the highest matching index";
  const TAliasFindHit name = FindInAliasGroups(alias, "s*");
  EXPECT_EQ(name.group, 0);
  EXPECT_EQ(name.item, -1) << "a group's name edits it with no item focused";
  EXPECT_EQ(FindInAliasGroups(alias, "zed").group, -1);
}

// Facts not set keep their defaults, so each block names just what it depends on. First comes the
// list of aliases, then the groups of one alias, then an alias without groups.
TEST(AliasesDockRules, TaskPadShowsAndCaptionsByLocation) {
  TRef<TCatalogue> catalogue =
      PlannedCatalogue({{"Departments", {{"Sales", {"ann"}}, {"R&D", {"bob"}}}, true, {"Users"}},
                        {"Files", {}, true, {"Extensions"}}});
  const TStringAliases* departments = AdvCast<TStringAliases>(catalogue->GetAliases(0));
  const TStringAliases* files = AdvCast<TStringAliases>(catalogue->GetAliases(1));

  TAliasesPadFacts list;
  list.list_shown = true;
  list.aliases = 2;
  list.focused = departments;
  list.focus_valid = true;
  list.selected_rows = 2;
  TAliasesPad pad = AliasesPadOf(list);
  EXPECT_TRUE(pad.aliases);
  EXPECT_FALSE(pad.groups);
  EXPECT_FALSE(pad.down) << "two rows selected";
  EXPECT_FALSE(pad.edit_alias);
  EXPECT_TRUE(pad.delete_alias);
  EXPECT_TRUE(pad.advanced);
  EXPECT_FALSE(pad.resolve_ips) << "only inside an alias";
  EXPECT_FALSE(pad.unassigned);

  TAliasesPadFacts groups;
  groups.groups_shown = true;
  groups.aliases = 2;
  groups.current = groups.focused = departments;
  groups.focus_valid = true;
  groups.selected_rows = 1;
  groups.focused_group = "Sales";
  groups.analysis_open = true;
  pad = AliasesPadOf(groups);
  EXPECT_FALSE(pad.aliases);
  EXPECT_EQ(pad.groups_caption, "Departments");
  // The captions come from the alias name: "Departments" becomes singular for adding one and lower
  // case for deleting all, while a single selected group is called by its own name.
  EXPECT_EQ(pad.add_group_caption, "Add new department");
  EXPECT_EQ(pad.edit_group_caption, "Edit Sales");
  EXPECT_EQ(pad.delete_group_caption, "Delete Sales");
  EXPECT_EQ(pad.delete_all_groups_caption, "Delete all departments");
  EXPECT_TRUE(pad.import_users);
  EXPECT_TRUE(pad.unassigned);
  EXPECT_EQ(pad.toggle_caption, kShowUnassignedCaption);
  EXPECT_FALSE(pad.add_as_group) << "hidden until the list shows";

  // The same facts with two rows selected: editing and adding to a group need a single group and
  // go, and the delete caption changes from the group's name to the plural.
  groups.selected_rows = 2;
  groups.unassigned_shown = true;
  groups.unassigned_selected = 2;
  pad = AliasesPadOf(groups);
  EXPECT_EQ(pad.delete_group_caption, "Delete selected departments");
  EXPECT_FALSE(pad.edit_group);
  EXPECT_EQ(pad.toggle_caption, kHideUnassignedCaption);
  EXPECT_FALSE(pad.add_to_group) << "needs exactly one group";
  EXPECT_TRUE(pad.add_multiple);

  TAliasesPadFacts empty_files;
  empty_files.groups_shown = true;
  empty_files.current = empty_files.focused = files;
  pad = AliasesPadOf(empty_files);
  EXPECT_EQ(pad.add_group_caption, "Add new file");
  EXPECT_FALSE(pad.delete_all_groups);
  EXPECT_FALSE(pad.export_csv);
  EXPECT_FALSE(pad.import_users);
  EXPECT_FALSE(pad.unassigned) << "no storage and no analysis open";
  // Nothing else changes between the two calls, so the open storages alone bring the unassigned
  // names in.
  empty_files.storages_open = true;
  EXPECT_TRUE(AliasesPadOf(empty_files).unassigned) << "Extensions are read from the storages";
}

TEST(AliasesDockRules, CsvDialogsStartInTheAliasOwnFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's folders.
  const fs::path root =
      fs::temp_directory_path() / ("aliases-csv-folder-" + std::to_string(::getpid()));
  const std::string aliases = (root / "Aliases").string() + "/";
  fs::create_directories(root / "Aliases" / "Usernames");
  struct TStartCase {
    std::string folder;
    const char* alias;
    std::string start;
  };
  // The start is the nearest folder that exists: the alias's own, with or without a final slash in
  // the setting; Aliases when Sitenames has none; the parent when the set folder itself is gone.
  // An empty setting gives an empty start.
  for (const TStartCase& with : {
           TStartCase{aliases, "Usernames", (root / "Aliases" / "Usernames").string()},
           TStartCase{aliases.substr(0, aliases.size() - 1), "Usernames",
                      (root / "Aliases" / "Usernames").string()},
           TStartCase{aliases, "Sitenames", (root / "Aliases").string()},
           TStartCase{(root / "Gone").string() + "/", "Usernames", root.string()},
           TStartCase{"", "Usernames", ""},
       }) {
    EXPECT_EQ(fs::path(AliasCsvStartFolder(with.folder, with.alias)).lexically_normal(),
              fs::path(with.start).lexically_normal())
        << with.folder << " + " << with.alias;
  }
  // EXPECT does not leave the test, so the folder is removed after a failed case too.
  fs::remove_all(root);
}

TEST(AliasesDockRules, LocationsAndTexts) {
  const std::vector<std::string> names = {"Usernames", "Files"};
  EXPECT_EQ(AliasIndexOfLocation({"Aliases", "Files"}, false, names), 1);
  EXPECT_EQ(AliasIndexOfLocation({"Aliases", "files"}, false, names), 1);
  EXPECT_EQ(AliasIndexOfLocation({"Aliases", "Files"}, true, names), -1);
  EXPECT_EQ(AliasIndexOfLocation({"Aliases"}, false, names), -1);
  EXPECT_EQ(AliasIndexOfLocation({"Aliases", "Gone"}, false, names), -1);
  // Position 1 is the alias list, alias n is at 2 + n, and the guide follows the last alias: with
  // 2 aliases, alias 1 is at 3 and the guide at 4.
  EXPECT_EQ(AliasesLocationIndex(false, 2, -1), 1);
  EXPECT_EQ(AliasesLocationIndex(false, 2, 1), 3);
  EXPECT_EQ(AliasesLocationIndex(true, 2, -1), 4);
  const std::string files = "Files";
  EXPECT_EQ(AliasesLocationText(false, &files), "Aliases | Files");
  EXPECT_EQ(AliasesLocationText(true, nullptr), "Guide");
  EXPECT_EQ(MergeAliasesQuestion("/a.Aliases"),
            "Would you like to merge the following file into your existing aliases?\r\r/a.Aliases");
}

}  // namespace
