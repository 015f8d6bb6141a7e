// The summaries dock's rules without a display, on a fixture path of three
// levels: the locations drop-down and where each entry leads (and back),
// what shows in which order, the moves through the report module, the
// task pad and its captions, the alias actions, the Drilldown submenu, the
// copies, the overview's links and the profiles question.

#include "views/summaries/SummariesDockStates.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/hits/Hits.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/Categories.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Emails.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Sites.h"
#include "model/summaries/Users.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/ReportModules.h"
#include "reports/templates/Styles.h"
#include "tests/reports/ReportTesting.h"

namespace {

using TKind = TSummariesLocationChoice::TKind;

// Builds a collection by calling Force for each name in the order given. An empty list leaves the
// collection empty, and the drop-down and the submenu both skip such a collection.
template <class Collection>
TRef<Collection> CollectionOf(const std::vector<const char*>& items) {
  auto collection = MakeRef<Collection>();
  for (const char* item : items) collection->Force(item);
  return collection;
}

// "Organization": Users (bob, ann, joe), Emails (none), Sites (one); "bob",
// drilled from Users: Sites (two), Users (bob), with two individual hits;
// "Multiple Sites", drilled from those two sites: Users (bob).
class SummariesPath : public ::testing::Test {
 protected:
  // Builds the path from the top down, because each deeper level refers to summaries of the one
  // above. The locals users and sites are kept so that the objects put into a child's Selected()
  // are the very ones its parent level lists.
  SummariesPath() {
    RegisterAllClasses();
    TRef<TUsers> users = CollectionOf<TUsers>({"bob", "ann", "joe"});
    first_ = AddLevel("Organization", {users, CollectionOf<TEmails>({}),
                                       CollectionOf<TSites>({"example.org"})});
    TRef<TSites> sites = CollectionOf<TSites>({"a.example", "b.example"});
    second_ = AddLevel("bob", {sites, CollectionOf<TUsers>({"bob"})});
    // Selected() of a level holds what was drilled in its parent, not what is selected in the
    // level itself. It yields "1 of 3 users" in the drop-down and the names GoToSummariesLevel
    // hands back for the parent's table to select.
    second_->Selected().Add(TRef<TSummary>::Linked(users->Get("bob")).release());
    auto hit = MakeRef<THit>();
    // The same THit goes in twice, since the tests only need the level to have hits. With hits
    // present and SetShowHits(true), a move to the individual hits needs no retrieval.
    for (int i = 0; i < 2; ++i) second_->GetHits().Add(*hit);
    second_->SetShowHits(true);
    third_ = AddLevel("Multiple Sites", {CollectionOf<TUsers>({"bob"})});
    for (const char* site : {"a.example", "b.example"})
      third_->Selected().Add(TRef<TSummary>::Linked(sites->Get(site)).release());
    AtSecondLevel();
  }
  // The second level current, showing its sites.
  void AtSecondLevel() {
    // The tests' moves change the current summary and the hits and pages flags, so all of them are
    // put back here along with the current level. The loop over the drop-down entries calls this
    // before each case to keep one case from affecting the next.
    first_->SetCurrent(0);
    second_->SetCurrent(0);
    second_->SetShowHits(true);
    second_->SetShowPages(false);
    third_->SetCurrent(0);
    Levels().SetCurrent(1);
  }
  // Returns a plain pointer into the path, which holds the level once the local reference is gone.
  // The pointer is good only while the path keeps the level: after Levels().SetCount(0), or once a
  // refresh drops the path, first_, second_ and third_ must not be used.
  TLevel* AddLevel(const char* name, const std::vector<TRef<TSummaries>>& collections) {
    auto level = MakeRef<TLevel>();
    level->SetName(name);
    for (const TRef<TSummaries>& collection : collections) level->AddSummaries(*collection);
    TLevel* added = level.get();
    Levels().AddLevel(*level);
    return added;
  }
  TLevels& Levels() const { return module_->Levels(); }

  // Created by its initialiser, so it exists before the constructor body runs and calls AddLevel.
  // The three pointers below borrow levels from its path.
  TRef<TReportModule> module_ = MakeRef<TReportModule>();
  TLevel* first_ = nullptr;
  TLevel* second_ = nullptr;
  TLevel* third_ = nullptr;
};

TEST_F(SummariesPath, TheDropDownListsParentsSummariesHitsPagesAndTheGuide) {
  // The entries show these images moved up by 6: Users gives 10 + 6 = 16 and Sites 11 + 6 = 17.
  // The 12 for other names would show up as 18 if the empty Emails were listed by mistake.
  const auto image_of = [](const TSummaries& summaries) {
    const std::string name(summaries.Name());
    return name == "Users" ? 10 : name == "Sites" ? 11 : 12;
  };
  // Each entry holds its text, detail, image and indent. A parent is named by its current summary
  // with the next level's name in brackets, and its detail counts the drilled items against the
  // whole collection. A collection with a single item gives that item's name instead of a count.
  // The indent grows by one for each parent, so with one parent the current level's summaries
  // stand at 3.
  const std::vector<TSummariesLocationEntry> expected = {
      {"Summaries", "", 2, 1},
      {"Users (bob)", "1 of 3 users", 16, 2},
      {"Sites", "2 sites", 17, 3},
      {"Users", "bob", 16, 3},
      {"Individual hits", "View as individual hits", 3, 3},
      {"Page Views", "View as page views", 3, 3},
      {"Guide", "", 1, 1},
  };
  EXPECT_EQ(SummariesLocationEntries(Levels(), image_of), expected);
  // One more than the seven entries above, because position 0 of the drop-down is the home entry,
  // which SummariesLocationEntries does not return. Hence expected[0], "Summaries", is entry 1 of
  // the drop-down.
  EXPECT_EQ(SummariesLocationCount(Levels()), 8);
  // The first level: no parents, no hits or page views; the empty Emails
  // left out.
  Levels().SetCurrent(0);
  const std::vector<TSummariesLocationEntry> first = {
      {"Summaries", "", 2, 1},
      {"Users", "3 users", 16, 2},
      {"Sites", "example.org", 17, 2},
      {"Guide", "", 1, 1},
  };
  EXPECT_EQ(SummariesLocationEntries(Levels(), image_of), first);
  EXPECT_EQ(SummariesLocationCount(Levels()), 5);
  // The deepest level: two parents.
  Levels().SetCurrent(2);
  const auto deep = SummariesLocationEntries(Levels(), image_of);
  ASSERT_EQ(deep.size(), 7u);
  // The parents come after "Summaries" at indents 2 and 3, so the second level is deep[2]. Both of
  // its sites were drilled, which gives "2 of 2 sites".
  EXPECT_EQ(deep[2], (TSummariesLocationEntry{"Sites (Multiple Sites)", "2 of 2 sites", 17, 3}));
  // With two parents the current level's own summaries move one step further in, from 3 to 4.
  EXPECT_EQ(deep[3].indent, 4);
}

TEST_F(SummariesPath, EachEntryLeadsWhereTheIndexThenPointsBack) {
  struct Case {
    int32_t entry;
    TSummariesLocationChoice choice;
    int32_t index_after;  // -1: the choice leads away from the dock
  };
  // Entries count from the home entry at 0. At the second level, 1 is the overview, 2 the parent,
  // 3 and 4 the non-empty summaries, 5 the hits, 6 the page views and 7 the guide. A summary
  // choice carries the position among the non-empty summaries, or -1 for hits and -2 for page
  // views. An entry past the end, such as 9, leads to the guide.
  const Case cases[] = {
      {0, {TKind::Home, 0}, -1},
      {1, {TKind::Root, 0}, 1},
      // The parent: the first level's Users, entry 2 of its own drop-down,
      // with bob selected.
      {2, {TKind::Level, 0}, 2},
      {3, {TKind::Summary, 0}, 3},
      {4, {TKind::Summary, 1}, 4},
      {5, {TKind::Summary, -1}, 5},
      {6, {TKind::Summary, -2}, 6},
      {7, {TKind::Guide, 0}, 7},
      {9, {TKind::Guide, 0}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    AtSecondLevel();
    const TSummariesLocationChoice choice = SummariesLocationChoice(Levels(), c.entry);
    // Has to stop the test on a mismatch, since the switch below acts on the choice and would
    // otherwise check the wrong move.
    ASSERT_EQ(choice, c.choice);
    TSummariesPlace place = TSummariesPlace::Details;
    switch (choice.kind) {
      case TKind::Home:
        // Continues the loop over the cases, not just the switch, so the index check at the end is
        // skipped and the -1 in index_after is never compared.
        continue;
      case TKind::Guide:
        place = TSummariesPlace::Guide;
        break;
      case TKind::Root:
        EXPECT_EQ(GoToSummariesRoot(Levels()), 0);
        place = TSummariesPlace::Overview;
        break;
      case TKind::Level: {
        // Going up to the first level reports "bob", taken from the Selected() of the level below
        // it. The place stays Details, so the index then points to entry 2, the first level's
        // Users in its own drop-down.
        const TLevelMove move = GoToSummariesLevel(Levels(), choice.index);
        EXPECT_TRUE(move.moved);
        EXPECT_EQ(move.drilled, std::vector<std::string>{"bob"});
        break;
      }
      case TKind::Summary: {
        const TSummaryMove move = GoToSummariesSummary(*module_, choice.index, "");
        if (choice.index == -2) {
          // Page views not computed yet: the dock computes them, as here.
          EXPECT_TRUE(move.show_pages && move.retrieve);
          // The move only asks for page views and does not compute them, so the test sets the
          // state the dock would leave behind. Without these three calls the index would not point
          // to entry 6.
          second_->SetShowHits(false);
          second_->SetShowPages(true);
          second_->SetCurrent(TLevel::kShowPages);
        } else {
          EXPECT_FALSE(move.retrieve);
        }
        break;
      }
    }
    EXPECT_EQ(SummariesLocationIndex(Levels(), place), c.index_after);
  }
}

TEST_F(SummariesPath, WhatShowsFollowsThePlaceInItsOrder) {
  struct Case {
    const char* what;
    TSummariesPlace place;
    int32_t level;
    int32_t current;
    bool hits;   // the level computes its individual hits
    bool pages;  // or its page views
    TSummariesVisibility shown;
  };
  constexpr int32_t kHits = TLevel::kShowHits;
  constexpr int32_t kPages = TLevel::kShowPages;
  const auto Details = TSummariesPlace::Details;
  // The five flags stand for overview, table, hits, page views and guide, and each case expects
  // exactly one of them. The guide is also what remains when a level is set to hits or page views
  // it cannot show: the flag for them is off, or it is the first level, which has no individual
  // hits even with its flag on.
  const Case cases[] = {
      {"overview", TSummariesPlace::Overview, 1, 0, true, false, {true, false, false, false, false}},
      {"table", Details, 1, 0, true, false, {false, true, false, false, false}},
      {"hits", Details, 1, kHits, true, false, {false, false, true, false, false}},
      {"page views", Details, 1, kPages, false, true, {false, false, false, true, false}},
      {"neither computed", Details, 1, kPages, false, false, {false, false, false, false, true}},
      {"no hits at the first level", Details, 0, kHits, true, false,
       {false, false, false, false, true}},
      {"guide", TSummariesPlace::Guide, 1, 0, true, false, {false, false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case sets the level, its current summary and both flags, so nothing carries over from
    // the case before.
    Levels().SetCurrent(c.level);
    TLevel& level = *Levels().GetCurrent();
    level.SetCurrent(c.current);
    level.SetShowHits(c.hits);
    level.SetShowPages(c.pages);
    EXPECT_EQ(SummariesVisibility(Levels(), c.place), c.shown);
  }
  // With an empty path the guide shows even when the overview is asked for. The drop-down then has
  // only the home entry, "Summaries" and the guide, which puts the guide at index 2.
  Levels().SetCount(0);
  EXPECT_EQ(SummariesVisibility(Levels(), TSummariesPlace::Overview),
            (TSummariesVisibility{false, false, false, false, true}));
  EXPECT_EQ(SummariesLocationIndex(Levels(), TSummariesPlace::Overview), 2);
}

TEST_F(SummariesPath, MovesGoThroughTheReportModule) {
  EXPECT_EQ(SummariesLocationText(*module_, TSummariesPlace::Details), "Summaries | bob | Sites");
  EXPECT_EQ(SummariesLocationText(*module_, TSummariesPlace::Guide), "Summaries | Guide");
  EXPECT_EQ(SummariesLocationText(*module_, TSummariesPlace::Overview), "Summaries");
  // The default grouping of the summary shown, or the one asked for.
  TSummaryMove move = GoToSummariesSummary(*module_, 1, "");
  EXPECT_TRUE(move.selected);
  // An empty alias asks for the default grouping of the summary moved to, Usernames for Users and
  // Sitenames for Sites. A name passed in comes back unchanged, as "R&D" does below, though the
  // module has no catalogue here.
  EXPECT_EQ(move.alias, "Usernames");
  EXPECT_EQ(second_->Current(), 1);
  move = GoToSummariesSummary(*module_, 0, "R&D");
  EXPECT_EQ(move.alias, "R&D");
  EXPECT_EQ(GoToSummariesSummary(*module_, 0, "").alias, "Sitenames");
  // Past the non-empty ones: nothing moves.
  move = GoToSummariesSummary(*module_, 2, "");
  // The second level has two non-empty summaries, 0 and 1, so 2 is out of range. The current
  // summary stays at 0, where the previous move left it.
  EXPECT_FALSE(move.selected || move.show_hits || move.show_pages);
  EXPECT_EQ(second_->Current(), 0);
  move = GoToSummariesSummary(*module_, -1, "");
  EXPECT_TRUE(move.show_hits && !move.retrieve);
  EXPECT_EQ(SummariesLocationText(*module_, TSummariesPlace::Details),
            "Summaries | bob | Individual hits");
  // A level without hits retrieves them first.
  Levels().SetCurrent(2);
  move = GoToSummariesSummary(*module_, -1, "");
  EXPECT_TRUE(move.retrieve);
  // Until the hits have been retrieved the level keeps its current summary, so a retrieval that is
  // stopped leaves the table where it was.
  EXPECT_EQ(third_->Current(), 0);
  // A drilldown's result shown by name.
  Levels().SetCurrent(1);
  // The name is matched without regard to case. The level's current position was the individual
  // hits, and finding Users moves it to 1.
  EXPECT_TRUE(SelectSummaryNamed(*module_, "users"));
  EXPECT_EQ(second_->Current(), 1);
  EXPECT_FALSE(SelectSummaryNamed(*module_, "Emails"));
  // The path has levels 0 to 2, so 3 is refused. Level 2 is accepted, but with no level below it
  // there are no drilled names to select again.
  EXPECT_FALSE(GoToSummariesLevel(Levels(), 3).moved);
  EXPECT_TRUE(GoToSummariesLevel(Levels(), 2).drilled.empty());
  EXPECT_EQ(Levels().Current(), 2);
}

TEST_F(SummariesPath, ARefreshWithoutTheAnalysedStoragesDropsThePathAndShowsTheGuide) {
  auto open = MakeRef<TStorages>();
  open->Force("/data/Proxy.Storage");
  auto task = TDrilldownTask::CreateNamed("Current");
  // The analysis can run while the storage named in the task is among the open ones, so this path
  // must match the one forced into the open list above.
  task->StorageNames().AddNew("/data/Proxy.Storage", false);
  task->Style().Add("Users");
  module_->SetTask(task.get());
  module_->SetStorages(open.get());
  ASSERT_TRUE(module_->CanAnalyse());
  // At the overview the first level is current; the path stays.
  SettleSummariesPath(*module_, TSummariesPlace::Overview);
  // The fixture left the second level current. Settling at the overview goes back to the first
  // level but keeps all three, as the analysis could still be repeated.
  EXPECT_EQ(Levels().Current(), 0);
  EXPECT_EQ(Levels().GetCount(), 3);
  // Its storage closed, the analysis cannot run again.
  open->Clear();
  ASSERT_FALSE(module_->CanAnalyse());
  SettleSummariesPath(*module_, TSummariesPlace::Details);
  // The levels are gone from here on, so the rest of the test uses only Levels() and not the
  // fixture's level pointers.
  EXPECT_EQ(Levels().GetCount(), 0);
  EXPECT_EQ(SummariesVisibility(Levels(), TSummariesPlace::Details),
            (TSummariesVisibility{false, false, false, false, true}));
  EXPECT_EQ(SummariesLocationIndex(Levels(), TSummariesPlace::Details), 2);
  // The module belongs to the fixture and outlives the local task and storages, so it is detached
  // from both before they go.
  module_->SetTask(nullptr);
  module_->SetStorages(nullptr);
}

TEST_F(SummariesPath, TheDrilldownSubmenuShowsWhatThePathLeavesOpen) {
  auto drilldown_module = MakeRef<TDrilldownModule>();
  // Reset fills the module with its drilldowns, which FindDrilldown below looks up by name.
  drilldown_module->Reset();
  auto task = TDrilldownTask::CreateNamed("Current");
  for (const char* name : {"Users", "Sites", "Emails"}) task->Style().Add(name);
  module_->SetTask(task.get());
  module_->SetDrilldownModule(drilldown_module.get());
  auto drilldowns = MakeRef<TDrilldowns>();
  for (const char* name : {"Users", "Sites", "Emails"})
    drilldowns->Add(AdvLink(drilldown_module->FindDrilldown(name)));
  // Turns the flags into captions. shown.items runs parallel to DrilldownMenuItems: first the
  // drilldowns in the order of the list, then individual hits and page views. A change to the
  // order of either one must be made in both.
  const auto names = [&](const TDrilldownMenuShown& shown) {
    std::vector<std::string> listed;
    const std::vector<TDrilldownMenuItem> items = DrilldownMenuItems(*drilldowns);
    for (std::size_t i = 0; i < items.size(); ++i)
      if (shown.items[i]) listed.push_back(items[i].caption);
    return listed;
  };
  // At bob's sites: bob's single user is drilled already, the empty Emails
  // offer nothing, and one site alone is not drilled again.
  TSummaries& sites = *second_->GetSummary(0);
  auto one = MakeRef<TAdvList>();
  one->Add(AdvLink(sites.Get("a.example")));
  TDrilldownMenuShown shown = DrilldownMenuShown(*module_, *drilldowns, *one);
  EXPECT_EQ(names(shown), (std::vector<std::string>{"Individual hits", "Page Views"}));
  EXPECT_TRUE(shown.root);
  // Two sites may be drilled into by site.
  one->Add(AdvLink(sites.Get("b.example")));
  // The selection now holds two sites, so drilling by site would still tell them apart. With one
  // site it would only give that site back.
  shown = DrilldownMenuShown(*module_, *drilldowns, *one);
  EXPECT_EQ(names(shown), (std::vector<std::string>{"Sites", "Individual hits", "Page Views"}));
  // Without levels only the drilldowns the style offers.
  Levels().SetCount(0);
  shown = DrilldownMenuShown(*module_, *drilldowns, *one);
  // The last two flags belong to individual hits and page views, which need a level to drill from,
  // so neither may be on with an empty path.
  EXPECT_EQ(std::count(shown.items.end() - 2, shown.items.end(), true), 0);
  module_->SetTask(nullptr);
  module_->SetDrilldownModule(nullptr);
}

// The question needs a path, a Profiles summary in its first level, profiles changed after the
// analysis, and the caller's permission. Each EXPECT_FALSE takes away one of these while the other
// conditions hold, except the last, where an empty path has no first level to look in either.
TEST_F(SummariesPath, TheProfilesQuestionNeedsAllFourConditions) {
  module_->Levels().GetFirst()->AddSummaries(*MakeRef<TCategories>());
  const TDateTime analysed = module_->AnalysedAt();
  EXPECT_TRUE(AskToApplyProfiles(*module_, analysed + 1, true));
  EXPECT_FALSE(AskToApplyProfiles(*module_, analysed + 1, false));
  // The change has to be strictly later than the analysis; an equal time does not ask.
  EXPECT_FALSE(AskToApplyProfiles(*module_, analysed, true));
  // The TCategories collection added above goes by the name "Profiles", which is how it is found
  // again here.
  first_->DeleteSummaries(first_->IndexOfName("Profiles"));
  EXPECT_FALSE(AskToApplyProfiles(*module_, analysed + 1, true));
  Levels().SetCount(0);
  EXPECT_FALSE(AskToApplyProfiles(*module_, analysed + 1, true));
}

TEST(SummariesTaskPad, ActionsAndCaptionsFollowWhatShows) {
  TSummariesPadFacts table;
  table.shown.table = true;
  table.has_levels = true;
  table.can_analyse = true;
  table.open_storages = 1;
  table.storages_have_hits = true;
  table.table_selected = 2;
  table.table_focused = true;
  table.has_summary = true;
  table.summary = "Source Addresses";
  table.alias = "R&D Teams";
  table.groups_for_summary = true;
  table.alias_in_catalogue = true;
  // SummariesPad works out the whole pad from the facts alone, so each block below fills in only
  // the facts its case needs and leaves the others at their defaults.
  TSummariesPad pad = SummariesPad(table);
  EXPECT_TRUE(pad.down && pad.run_analysis && pad.run_last && pad.apply_filter);
  EXPECT_FALSE(pad.import_logs);
  EXPECT_TRUE(pad.advanced && pad.add_to_alias && pad.add_to_profile && pad.resolve_ips &&
              pad.resolve_groups && pad.details);
  EXPECT_FALSE(pad.choose_columns || pad.save_content || pad.profiles);
  // The caption takes the singular of the summary, so "Source Addresses" becomes "Source Address".
  // The alias name below keeps its plural but has its "&" doubled, as a single one would be taken
  // for a shortcut mark.
  EXPECT_EQ(pad.resolve_ips_caption, "Resolve Source Address IPs");
  EXPECT_EQ(pad.resolve_groups_caption, "Resolve R&&D Teams");
  // Export and reports stay hidden until their windows come.
  EXPECT_FALSE(pad.export_all || pad.export_current || pad.new_report);
  table.export_available = table.reports_available = true;
  table.templates = 1;
  pad = SummariesPad(table);
  EXPECT_TRUE(pad.export_all && pad.export_current && pad.new_report);

  TSummariesPadFacts hits;
  hits.shown.hits = true;
  hits.has_levels = true;
  hits.hit_selected = true;
  hits.focused_hit_content = true;
  hits.profiles_newer = true;
  pad = SummariesPad(hits);
  EXPECT_TRUE(pad.choose_columns && pad.save_content && pad.add_to_profile && pad.profiles);
  EXPECT_FALSE(pad.add_to_alias || pad.resolve_ips || pad.resolve_groups || pad.down);
  // No storage is open in these facts, so importing logs is offered here, unlike for the table
  // above with its one open storage.
  EXPECT_TRUE(pad.import_logs);
  // Hits have no summary or alias to name, so both captions fall back to their general wording,
  // even though the two actions are hidden.
  EXPECT_EQ(pad.resolve_ips_caption, "Resolve IPs");
  EXPECT_EQ(pad.resolve_groups_caption, "Resolve alias groups");

  TSummariesPadFacts guide;
  guide.shown.guide = true;
  pad = SummariesPad(guide);
  EXPECT_FALSE(pad.advanced || pad.details || pad.run_analysis || pad.apply_filter || pad.down);
  TSummariesPadFacts overview;
  overview.shown.overview = true;
  overview.overview_selection = true;
  // A selected overview row is enough for Down; has_levels is not set here.
  EXPECT_TRUE(SummariesPad(overview).down);
}

TEST(SummariesTaskPad, AliasActionsStartWithNoneAndMarkTheGrouping) {
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  // Each pair names a group and the summary it applies to. Including the summary in the group's
  // Drilldowns() makes the group appear among that summary's actions, so Usernames and R&D are
  // offered for Users but not for Sites.
  for (const auto& [group, summary] : std::vector<std::pair<const char*, const char*>>{
           {"Usernames", "Users"}, {"Sitenames", "Sites"}, {"R&D", "Users"}})
    static_cast<TGroupAliases*>(catalogue->ForceGroupPlain(group))->Drilldowns().Include(summary);
  struct Case {
    const char* summary;
    const char* alias;
    std::vector<TAliasAction> actions;
  };
  // An action holds its caption, the alias it applies and an image, 5 for the grouping in use and
  // 4 for the others. Aliases are compared without regard to case, so "r&d" marks R&D. An empty
  // alias or one not in the catalogue, like "Gone", marks "None".
  const Case cases[] = {
      {"Users", "r&d", {{"None", "", 4}, {"Usernames", "Usernames", 4}, {"R&&D", "R&D", 5}}},
      {"Users", "", {{"None", "", 5}, {"Usernames", "Usernames", 4}, {"R&&D", "R&D", 4}}},
      {"Users", "Gone", {{"None", "", 5}, {"Usernames", "Usernames", 4}, {"R&&D", "R&D", 4}}},
      {"Sites", "SITENAMES", {{"None", "", 4}, {"Sitenames", "Sitenames", 5}}},
      // Only "None": the group stays hidden.
      {"Emails", "", {{"None", "", 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.summary) + " by " + c.alias);
    EXPECT_EQ(SummariesAliasActions(*catalogue, c.summary, c.alias), c.actions);
  }
}

// A drilldown whose name holds "&", as a custom one may.
class TAmpersandDrilldown final : public TDrilldown {
 public:
  // Gives the drilldown a name that differs from its menu caption "R&&D Sites", so a lookup by
  // caption would be caught out.
  std::string GetName() const override { return "R&D Sites"; }
};

TEST(SummariesDrilldownMenu, ItemsAreFoundByTagNotByCaption) {
  RegisterAllClasses();
  auto drilldowns = MakeRef<TDrilldowns>();
  auto plain = MakeRef<TDrilldown>();
  // This drilldown has no name of its own set; "Users" comes from its summary class.
  plain->SetSummaryClass(&TUsers::SummariesClass());
  plain->SetImageIndex(2);
  auto named = MakeRef<TAmpersandDrilldown>();
  named->SetImageIndex(5);
  drilldowns->Insert(0, plain.release());
  drilldowns->Insert(1, named.release());
  // A drilldown's tag is its position in the list, and its image is moved up by 6: 2 becomes 8 and
  // 5 becomes 11. Hits and page views have fixed tags of their own, so they do not depend on how
  // many drilldowns there are.
  const std::vector<TDrilldownMenuItem> expected = {{0, "Users", 8},
                                                    {1, "R&&D Sites", 11},
                                                    {kDrilldownHitsTag, "Individual hits", 3},
                                                    {kDrilldownPagesTag, "Page Views", 3}};
  EXPECT_EQ(DrilldownMenuItems(*drilldowns), expected);
  // The request carries the real name with its single "&", ready to look up the drilldown, not the
  // doubled form of the caption.
  EXPECT_EQ(DrilldownRequestFor(*drilldowns, 1), (TDrilldownRequest{"R&D Sites", false, false}));
  EXPECT_EQ(DrilldownRequestFor(*drilldowns, 0), (TDrilldownRequest{"Users", false, false}));
  EXPECT_EQ(DrilldownRequestFor(*drilldowns, kDrilldownHitsTag),
            (TDrilldownRequest{"", true, false}));
  EXPECT_EQ(DrilldownRequestFor(*drilldowns, kDrilldownPagesTag),
            (TDrilldownRequest{"", false, true}));
  // A tag that is neither a position in the list nor one of the two fixed ones gives an empty
  // request.
  EXPECT_EQ(DrilldownRequestFor(*drilldowns, 7), TDrilldownRequest{});
}

TEST(SummariesCopies, RowsAndNamesAreCrLfLines) {
  // Cells are joined with ", " and not quoted, so "joe, jr" reads like two cells. An empty last
  // cell still gets its separator, and the last row ends in CR LF like the others.
  EXPECT_EQ(CopyRowsText({{"bob", "12", "1 KB"}, {"ann", "3", "0 KB"}, {"joe, jr", "1", ""}}),
            "bob, 12, 1 KB\r\nann, 3, 0 KB\r\njoe, jr, 1, \r\n");
  EXPECT_EQ(CopyRowsText({}), "");
  EXPECT_EQ(CopyNamesText({"bob", "ann"}), "bob\r\nann\r\n");
  struct Case {
    const char* alias;
    const char* summary;
    int32_t selected;
    const char* caption;
  };
  // Fewer than two selected rows, zero included, give the singular. The alias replaces the summary
  // when there is one: "R&D Teams" with one row gives "R&&D Team", its own "&" doubled beside the
  // shortcut mark in "C&opy".
  const Case cases[] = {{"", "Users", 1, "C&opy User"},
                        {"", "Users", 0, "C&opy User"},
                        {"", "Users", 2, "C&opy Users"},
                        {"R&D Teams", "Users", 1, "C&opy R&&D Team"},
                        {"Sitenames", "Sites", 3, "C&opy Sitenames"}};
  for (const Case& c : cases) EXPECT_EQ(CopySpecificCaption(c.alias, c.summary, c.selected), c.caption);
}

TEST(SummariesOverviewLinks, ItemDrillGroupingAndDepartments) {
  using TLinkKind = TOverviewLink::TKind;
  struct Case {
    const char* link;
    const char* summary;
    TOverviewLink action;
  };
  // A link starting with "drma:", in any case, drills into the item after the prefix, using the
  // summary's default grouping; Days has none, so its alias is empty. Other links name a grouping
  // to view by, apart from SpecifyDepartments. Entities are decoded first, so "&amp;" arrives as
  // "&". The bare "drm" lacks the full prefix and is taken as a grouping.
  const Case cases[] = {
      {"SpecifyDepartments", "Departments", {TLinkKind::SpecifyDepartments, "", ""}},
      {"drma:bob", "Users", {TLinkKind::DrillItem, "Usernames", "bob"}},
      {"DRMA:R&amp;D &lt;lab&gt;", "Sites", {TLinkKind::DrillItem, "Sitenames", "R&D <lab>"}},
      {"Drma:x", "Days", {TLinkKind::DrillItem, "", "x"}},
      {"R&amp;D Teams", "Users", {TLinkKind::ViewBy, "R&D Teams", ""}},
      {"drm", "Users", {TLinkKind::ViewBy, "drm", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    EXPECT_EQ(OverviewLinkAction(c.link, c.summary), c.action);
  }
}

}  // namespace

namespace {

TEST(SummariesGuide, CommandsLeadOnOrAnswerWhyNot) {
  using TGuideKind = TSummariesGuideAction::TKind;
  TSummariesGuideFacts none;  // no storage, no analysis, guide button off
  TSummariesGuideFacts ready;
  ready.can_analyse = true;
  ready.has_levels = true;
  ready.templates_and_storages = true;
  ready.guide_button_enabled = true;
  ready.open_storages = 1;
  // Differs from ready only in having no levels and a disabled guide button. An analysis could
  // run, which separates "nothing analysed yet" from "nothing to analyse".
  TSummariesGuideFacts unanalysed = ready;  // a storage open, nothing analysed yet
  unanalysed.has_levels = false;
  unanalysed.guide_button_enabled = false;
  const std::string no_rerun = "There is no existing analysis to re-run. You must conduct a new analysis";
  const std::string no_export = "There is no existing analysis to export. You must conduct a new analysis";
  const std::string no_report =
      "There is no existing analysis to report on. You must conduct a new analysis";
  struct TCase {
    const char* link;
    // Refers to one of the three facts declared above, which outlive the table of cases.
    const TSummariesGuideFacts& facts;
    TGuideKind kind;
    std::string detail;  // help topic, dock or message
    bool rerun_first = false;
  };
  // Links match without regard to case. Export from unanalysed is allowed but sets rerun_first,
  // while from none it only gives a message. The hide commands say which step is missing: a
  // storage for none, an analysis for unanalysed. An unknown link is left to the inherited
  // handling.
  const TCase cases[] = {
      {"OVERVIEW", none, TGuideKind::Help, "129"},
      {"drilldown", none, TGuideKind::Help, "128"},
      {"aboutSummaries", none, TGuideKind::Help, "3"},
      {"Analysis", none, TGuideKind::DefaultAction, ""},
      {"storages", none, TGuideKind::SwitchDock, "Storages"},
      {"PROFILES", none, TGuideKind::SwitchDock, "Profiles"},
      {"aliases", none, TGuideKind::SwitchDock, "Aliases"},
      {"templates", none, TGuideKind::SwitchDock, "Templates"},
      {"lastAnalysis", none, TGuideKind::Message, no_rerun},
      {"lastanalysis", ready, TGuideKind::RerunAnalysis, ""},
      {"export", none, TGuideKind::Message, no_export},
      {"export", ready, TGuideKind::ExportAll, "", false},
      {"export", unanalysed, TGuideKind::ExportAll, "", true},
      {"newReport", none, TGuideKind::Message, no_report},
      {"newReport", ready, TGuideKind::NewReport, ""},
      {"hideguide", ready, TGuideKind::HideGuide, ""},
      {"hideAllGuides", ready, TGuideKind::HideAllGuides, ""},
      {"hideguide", none, TGuideKind::Message, "There is no data available. Please open a Storage."},
      {"hideAllGuides", unanalysed, TGuideKind::Message,
       "There are no Summaries available. Please run an Analysis."},
      {"somethingElse", ready, TGuideKind::Inherited, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.link);
    const TSummariesGuideAction action = SummariesGuideAction(c.link, c.facts);
    EXPECT_EQ(action.kind, c.kind);
    // The detail is compared only for the three kinds that carry one; the help topic is a number,
    // so it is turned into text first. For the other kinds the empty detail is not checked.
    if (c.kind == TGuideKind::Help) {
      EXPECT_EQ(std::to_string(action.help_topic), c.detail);
    } else if (c.kind == TGuideKind::SwitchDock) {
      EXPECT_EQ(action.dock, c.detail);
    } else if (c.kind == TGuideKind::Message) {
      EXPECT_EQ(action.message, c.detail);
    }
    EXPECT_EQ(action.rerun_first, c.rerun_first);
  }
}

}  // namespace
