/*
 * Checks the rules behind the element dialogs without opening a window: which summaries an element
 * or its overview may show, how a chart's Keep text is read, how an overview choice is saved, and
 * which table columns are ticked. The drilldown tests fill a manager from an element's place in
 * the tree and then derive a second manager for the overview from the first. Tests that need
 * drilldowns or alias groups call RegisterAllClasses before creating them.
 */
#include "views/templates/ElementRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/AdvBooleans.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "tests/reports/ReportTesting.h"

namespace {

bool ElementRulesOffers(const TDrilldownManager& manager, const char* name) {
  // A missing name gives a negative index, and 0 is a valid first place, hence the comparison with
  // >= 0.
  return manager.Offered().IndexOfName(name) >= 0;
}

TEST(ElementRules, AncestorsWithoutAnAliasAreNotOfferedAgain) {
  RegisterAllClasses();
  TRef<TDrilldowns> drilldowns = MakeRef<TDrilldowns>();
  FillDrilldowns(*drilldowns);
  TRef<TBranchElement> root = MakeRef<TBranchElement>();
  auto* users = new TBranchElement();
  users->SetSummaries("Users");
  root->Add(users);
  auto* detail = new TDisplayElement();
  detail->SetSummaries("Sites");
  users->Add(detail);

  TRef<TDrilldownManager> manager = MakeRef<TDrilldownManager>();
  // Preparing a manager replaces its previous offer, so the same one is used again below for other
  // elements and after changes to the tree.
  PrepareElementDrilldowns(*manager, *drilldowns, *root);
  EXPECT_TRUE(ElementRulesOffers(*manager, "Users")) << "the root's children may show users";
  EXPECT_TRUE(ElementRulesOffers(*manager, "Departments"));
  // Kept to compare with the root's overview further down, after the manager has been used for the
  // detail in between.
  const int32_t top = manager->Offered().Count();

  PrepareElementDrilldowns(*manager, *drilldowns, *detail);
  EXPECT_FALSE(ElementRulesOffers(*manager, "Users"));
  EXPECT_FALSE(ElementRulesOffers(*manager, "Departments")) << "drilling into users withdraws it";
  EXPECT_TRUE(ElementRulesOffers(*manager, "Sites"));

  // With an alias, users stand for groups, so drilling from a group to its users makes sense and
  // the offer returns. The manager must be prepared again to notice the change.
  users->SetAliases("Usernames");
  PrepareElementDrilldowns(*manager, *drilldowns, *detail);
  EXPECT_TRUE(ElementRulesOffers(*manager, "Users")) << "users by alias group may show users";
  // Comparing neighbours with a strict "less than" proves both the sorting by Order() and that no
  // order value occurs twice.
  for (int32_t i = 1; i < manager->Offered().Count(); ++i) {
    EXPECT_LT(manager->Offered().GetDrilldown(i - 1)->Order(),
              manager->Offered().GetDrilldown(i)->Order());
  }

  // The overview of the root lists the top offer; below it, what follows
  // the chosen summary.
  TRef<TDrilldownManager> overview = MakeRef<TDrilldownManager>();
  // The manager last held the detail's offer and has to be set back to the root's before an
  // overview is derived from it.
  PrepareElementDrilldowns(*manager, *drilldowns, *root);
  // With false the overview takes over the whole offer and "Users" withdraws nothing; with true,
  // as below, the summaries given up by drilling into users are removed.
  PrepareOverviewDrilldowns(*overview, *manager, false, "Users");
  EXPECT_EQ(overview->Offered().Count(), top);
  PrepareOverviewDrilldowns(*overview, *manager, true, "Users");
  EXPECT_FALSE(ElementRulesOffers(*overview, "Departments"));
  EXPECT_TRUE(ElementRulesOffers(*manager, "Departments")) << "the element's offer is its own";

  EXPECT_FALSE(ElementHasAnalysisPages(*root));
  EXPECT_TRUE(ElementHasAnalysisPages(*detail));
}

TEST(ElementRules, ChartKeepIsAnEntryOrATypedNumber) {
  const struct {
    const char* text;
    int32_t keep;
  } typed[] = {{"Show 30", 30}, {"show   30 ", 30}, {"15", 15},
               {"Show", 200},   {"many", 200},      {"Show None", 200}};
  // Case and extra spaces do not matter, and a text without a number falls back to 200.
  for (const auto& c : typed) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseChartKeep(c.text), c.keep);
  }
  // The entries are looked up before the text is parsed: "Show None" gives 0 here, whereas
  // ParseChartKeep alone turns it into 200.
  EXPECT_EQ(ChartKeepOfText("Show None"), 0) << "an entry's text gives its value";
  EXPECT_EQ(ChartKeepOfText("Show 50"), 50);
  EXPECT_EQ(ChartKeepOfText("Show 30"), 30);
  EXPECT_EQ(ChartKeepEntryOf(25), 2);
  EXPECT_EQ(ChartKeepEntryOf(0), 5);
  // -1 says that the value is no entry, and the dialog then has to show the number itself.
  EXPECT_EQ(ChartKeepEntryOf(15), -1);
  EXPECT_EQ(ChartStyleNames().size(), 3u);
}

TEST(ElementRules, AnOverviewWithNeitherBoxTickedListsNothing) {
  RegisterAllClasses();
  TRef<TOverviewSelects> chosen = MakeRef<TOverviewSelects>();
  chosen->Add("Sites", "");
  chosen->Add("Users", "Departments");
  TRef<TOverviewDisplay> overview = MakeRef<TOverviewDisplay>();
  // One ticked box is enough to keep the overview visible and its pairs stored.
  SaveOverviewChoice(false, true, *chosen, *overview);
  EXPECT_TRUE(overview->Visible());
  EXPECT_EQ(overview->Summaries().Count(), 2);
  EXPECT_TRUE(OverviewPageShown(false, true));
  SaveOverviewChoice(false, false, *chosen, *overview);
  EXPECT_FALSE(overview->Visible());
  EXPECT_FALSE(overview->Primaries);
  EXPECT_EQ(overview->Summaries().Count(), 0);
  EXPECT_FALSE(OverviewPageShown(false, false));

  // Emptying the overview left `chosen` alone, so it now holds three pairs: Sites, Users and
  // Dates.
  chosen->Add("Dates", "");
  // An index beyond the list deletes nothing and is reported as false.
  EXPECT_FALSE(DeleteOverviewPairs(*chosen, {5}));
  // Index 2 is Dates and 0 is Sites. Taking the higher index first leaves the lower one valid, and
  // Users is the pair that stays.
  EXPECT_TRUE(DeleteOverviewPairs(*chosen, {2, 0}));
  ASSERT_EQ(chosen->Count(), 1);
  EXPECT_EQ(chosen->GetCaption(0), "Users (Departments)");
}

TEST(ElementRules, ColumnTicksAreRebuiltOnlyForAnotherSummaryOrAlias) {
  TColumnTicks ticks;
  // The caption at index 3 is empty, so that column gets no row and no tick: five columns make
  // four rows, and row 3 stands for column 4.
  const std::vector<std::string> users{"#", "Users", "Hits", "", "% of Hits"};
  EXPECT_TRUE(ticks.Rebuild("Users", "", users));
  EXPECT_EQ(ticks.Columns(), (std::vector<bool>{true, true, true, false, true}));
  ASSERT_EQ(ticks.RowCount(), 4);
  EXPECT_EQ(ticks.CaptionOfRow(3), "% of Hits");
  EXPECT_EQ(ticks.ColumnOfRow(3), 4);

  TRef<TAdvBooleans> stored = MakeRef<TAdvBooleans>();
  stored->Add(true);
  stored->Add(false);
  // The stored list is shorter than the table: its two flags overwrite columns 0 and 1, and the
  // others keep their ticks, giving true, false, true, false, true. Toggling row 2 then clears
  // column 2.
  ticks.Load(*stored);
  ticks.Toggle(2);
  EXPECT_EQ(ticks.Columns(), (std::vector<bool>{true, false, false, false, true}));
  EXPECT_FALSE(ticks.Rebuild("Users", "", users)) << "ticking a display box keeps the ticks";
  EXPECT_FALSE(ticks.Ticked(1));
  EXPECT_TRUE(ticks.Rebuild("Users", "Departments", users));
  EXPECT_TRUE(ticks.Ticked(1)) << "another alias starts from every captioned column";
  ticks.Toggle(0);
  // Saving writes a flag for every column, the uncaptioned one included, so the list grows from
  // two flags to five.
  ticks.SaveTo(*stored);
  EXPECT_EQ(stored->Count(), 5);
  EXPECT_FALSE(stored->GetBoolean(0));
}

TEST(ElementRules, AliasGroupsApplyingToASummary) {
  RegisterAllClasses();
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  for (const char* name : {"Departments", "Sitenames", "Teams"}) catalogue->AddGroup(name);
  // Groups 0 and 2 are tied to Users and group 1 is not, so the result must skip the middle one
  // and keep the catalogue's order. A summary without groups and a null catalogue both give an
  // empty list.
  AdvCast<TGroupAliases>(catalogue->GetAliases(0))->Drilldowns().Include("Users");
  AdvCast<TGroupAliases>(catalogue->GetAliases(2))->Drilldowns().Include("Users");
  EXPECT_EQ(AliasGroupsFor(catalogue.get(), "Users"),
            (std::vector<std::string>{"Departments", "Teams"}));
  EXPECT_TRUE(AliasGroupsFor(catalogue.get(), "Sites").empty());
  EXPECT_TRUE(AliasGroupsFor(nullptr, "Users").empty());
}

}  // namespace
