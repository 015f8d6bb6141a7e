// The report wizard's rules by tables: the page flow of each report type
// with every Back path, the walk over the criteria pages, "# Items", the
// comparison levels and aliases, the session layouts both ways, the
// parameters a template's tree takes, "Select Specific" with its
// candidates, and the last page's summary.

#include "views/reports/TemplateWizardRules.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/collections/AdvStringLists.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profiles.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Selections.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/templates/Displays.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "tests/reports/ReportTesting.h"

namespace {

using ReportPage = TReportWizardPage;

// The match is exact and case-sensitive, so the names in these tests must be spelt just as the
// catalogue spells them.
bool WizardRulesLists(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The page rules are free functions of plain values, so each row of the flow can be checked
// without building a wizard. Each forward rule takes the state just reached and returns the next
// page. Stay means that the wizard does not move.
TEST(TemplateWizardRules, EachTypeLeadsThroughItsOwnPagesAndBack) {
  // Forward.
  EXPECT_EQ(PageAfterReportStorages(false, kTemplateReport), ReportPage::Stay);
  EXPECT_EQ(PageAfterReportStorages(true, kTemplateReport), ReportPage::Template);
  EXPECT_EQ(PageAfterReportStorages(true, kComparisonReport), ReportPage::Simple);
  EXPECT_EQ(PageAfterReportStorages(true, kSessionReport), ReportPage::Session);
  EXPECT_EQ(PageAfterTemplate(true), ReportPage::TemplateOptions);
  EXPECT_EQ(PageAfterTemplate(false), ReportPage::Selection) << "no review: straight to the filters";
  // Any parameter leads to the criteria pages. With a count of 0 there is nothing to ask, so the
  // flow skips them and goes on to the filters.
  EXPECT_EQ(PageAfterParameters(2), ReportPage::SelectParam);
  EXPECT_EQ(PageAfterParameters(0), ReportPage::Selection);
  // Back.
  EXPECT_EQ(PageBeforeProperties(kComparisonReport), ReportPage::Simple);
  EXPECT_EQ(PageBeforeProperties(kSessionReport), ReportPage::Session);
  EXPECT_EQ(PageBeforeParameters(kTemplateReport), ReportPage::TemplateOptions);
  EXPECT_EQ(PageBeforeParameters(kComparisonReport), ReportPage::Properties);
  EXPECT_EQ(PageBeforeParameters(kSessionReport), ReportPage::Properties);

  struct Row {
    uint8_t type;
    bool review;
    int32_t count;
    bool last_names;
    ReportPage back;
  };
  // Going back from the filters must land on the page that was really shown. For a template the
  // review flag comes first: without review a count of 3 is ignored, and with review but no
  // parameters the way back is still the template page, not its options. Comparison and session
  // reports have no review step, so there the count alone decides between the properties and the
  // criteria pages. The last flag picks the names page when the final parameter named its items.
  const std::vector<Row> rows = {
      {kTemplateReport, false, 3, false, ReportPage::Template},
      {kTemplateReport, true, 0, false, ReportPage::Template},
      {kTemplateReport, true, 2, false, ReportPage::SelectParam},
      {kTemplateReport, true, 2, true, ReportPage::SelectSpecific},
      {kComparisonReport, false, 0, false, ReportPage::Properties},
      {kComparisonReport, false, 1, false, ReportPage::SelectParam},
      {kSessionReport, true, 3, true, ReportPage::SelectSpecific},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(PageBeforeSelection(row.type, row.review, row.count, row.last_names), row.back)
        << int(row.type) << " " << row.review << " " << row.count;
  }
}

// A step is a page together with the index of the parameter it shows. The index moves on only when
// the walk enters another parameter; opening the names of the current one keeps it.
TEST(TemplateWizardRules, TheCriteriaPagesWalkEachParameterAndItsNames) {
  // Three parameters, the second naming its items.
  EXPECT_EQ(StepAfterParam(0, 3, false), (TParamStep{ReportPage::SelectParam, 1}));
  EXPECT_EQ(StepAfterParam(1, 3, true), (TParamStep{ReportPage::SelectSpecific, 1}));
  EXPECT_EQ(StepAfterSpecific(1, 3), (TParamStep{ReportPage::SelectParam, 2}));
  // Index 2 is the last of three, so the walk ends. The index stays at 2 and does not run to 3,
  // which keeps it a valid position in the list.
  EXPECT_EQ(StepAfterParam(2, 3, false), (TParamStep{ReportPage::Selection, 2}));
  EXPECT_EQ(StepAfterSpecific(2, 3), (TParamStep{ReportPage::Selection, 2}));
  // Back.
  EXPECT_EQ(StepBeforeParam(2, kTemplateReport, true), (TParamStep{ReportPage::SelectSpecific, 1}));
  EXPECT_EQ(StepBeforeParam(1, kTemplateReport, false), (TParamStep{ReportPage::SelectParam, 0}));
  // Before the first parameter there is no index to step back to, so just the page is compared.
  EXPECT_EQ(StepBeforeParam(0, kTemplateReport, false).page, ReportPage::TemplateOptions);
  EXPECT_EQ(StepBeforeParam(0, kComparisonReport, false).page, ReportPage::Properties);
  EXPECT_EQ(StepBeforeParam(0, kSessionReport, false).page, ReportPage::Properties);
}

TEST(TemplateWizardRules, ChartItemsKeepTheDigitsOr25) {
  struct Row {
    const char* typed;
    int32_t keep;
    const char* shown;
  };
  // One run of digits is accepted with text around it, so " 7 items" gives 7 and is rewritten as
  // "Show 7". Two runs, as in "1a2", are not joined to 12 but fall back to 25. "99999999999" does
  // not fit in an int32_t and falls back too. In each fallback row the typed text is returned
  // unchanged, so the shown text does not reveal that 25 applies.
  const std::vector<Row> rows = {
      {"Show 12", 12, "Show 12"}, {"12", 12, "Show 12"},   {"Show 5", 5, "Show 5"},
      {" 7 items", 7, "Show 7"},  {"Show", 25, "Show"},   {"abc", 25, "abc"},
      {"", 25, ""},               {"1a2", 25, "1a2"},     {"99999999999", 25, "99999999999"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReportChartItems(row.typed), row.keep) << row.typed;
    EXPECT_EQ(ReportChartItemsText(row.typed), row.shown) << row.typed;
  }
}

// Shared setup for the tests that need the class registry or the drilldown catalogue. GoogleTest
// builds a new fixture for each test, so changes to the drilldowns do not leak from one test to
// the next.
class TemplateWizardModel : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllClasses();
    FillDrilldowns(*drilldowns_);
  }
  TRef<TDrilldowns> drilldowns_ = MakeRef<TDrilldowns>();
};

TEST_F(TemplateWizardModel, UsersOnLevelOneIsOfferedNoLowerAndDefaultsApply) {
  const std::vector<std::string> top = ComparisonLevelCandidates(*drilldowns_, {});
  // This must be an ASSERT: the next line turns the returned entry into an index, and a -1 cast to
  // size_t would read far outside the list.
  ASSERT_TRUE(WizardRulesLists(top, "Departments"));
  EXPECT_EQ(top[static_cast<std::size_t>(DefaultComparisonLevelEntry(0, top))], "Departments");
  for (const std::vector<std::string>& higher :
       std::vector<std::vector<std::string>>{{"Users"}, {"Users", "Sites"}}) {
    const std::vector<std::string> lower = ComparisonLevelCandidates(*drilldowns_, higher);
    EXPECT_FALSE(WizardRulesLists(lower, "Users")) << higher.size();
    // The size test limits this check to the second pass, where Sites has been chosen as well.
    // With Users alone above, nothing is claimed about Sites.
    EXPECT_FALSE(WizardRulesLists(lower, "Sites") && higher.size() == 2) << "a chosen level is not offered";
  }
  const std::vector<std::string> second = ComparisonLevelCandidates(*drilldowns_, {"Departments"});
  ASSERT_TRUE(WizardRulesLists(second, "Users"));
  // The default depends on the level: Departments for index 0, Users for index 1. The result is a
  // position in the list that was passed in, so it must be used with that same list.
  EXPECT_EQ(second[static_cast<std::size_t>(DefaultComparisonLevelEntry(1, second))], "Users");
  // A level whose default is not listed takes the first entry; none for none.
  EXPECT_EQ(DefaultComparisonLevelEntry(3, {"Hours", "Days"}), 0);
  // An empty list gives -1, which a caller has to test for before using it as an index.
  EXPECT_EQ(DefaultComparisonLevelEntry(0, {}), -1);
}

TEST_F(TemplateWizardModel, AliasChoicesKeepTheShownGroupElseTheUsualOne) {
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  // The groups are reached below by position, so the order of these names matters: 0 is
  // Departments, 1 is Usernames and 2 is Sitenames.
  for (const char* name : {"Departments", "Usernames", "Sitenames"}) catalogue->AddGroup(name);
  // A group is offered for a level when its own drilldowns include that level. Two groups take
  // Users, so the choice between them is a real one.
  AdvCast<TGroupAliases>(catalogue->GetAliases(0))->Drilldowns().Include("Users");
  AdvCast<TGroupAliases>(catalogue->GetAliases(1))->Drilldowns().Include("Users");
  AdvCast<TGroupAliases>(catalogue->GetAliases(2))->Drilldowns().Include("Sites");
  const std::vector<std::string> users = ComparisonAliasChoices(catalogue.get(), "Users");
  // "No Aliases" comes first, followed by the fitting groups in catalogue order. Sitenames is left
  // out because it covers Sites.
  EXPECT_EQ(users, (std::vector<std::string>{"No Aliases", "Departments", "Usernames"}));
  // With nothing shown yet the usual group wins, although Departments stands earlier in the list.
  EXPECT_EQ(ComparisonAliasChoice(users, "", "Users"), "Usernames");
  EXPECT_EQ(ComparisonAliasChoice(users, "Departments", "Users"), "Departments");
  EXPECT_EQ(ComparisonAliasChoice(users, "No Aliases", "Users"), "No Aliases");
  // A group left over from another level is not in this list, so it is dropped for the usual one.
  EXPECT_EQ(ComparisonAliasChoice(users, "Sitenames", "Users"), "Usernames");
  const std::vector<std::string> hours = ComparisonAliasChoices(catalogue.get(), "Hours");
  EXPECT_EQ(hours, (std::vector<std::string>{"No Aliases"}));
  // No group covers Hours, so neither the shown group nor a usual one can be kept, and the first
  // entry is what remains.
  EXPECT_EQ(ComparisonAliasChoice(hours, "Usernames", "Hours"), "No Aliases");
}

TEST(TemplateWizardRules, ComparisonLevelsAreTickedInOrderAndSavedWithoutNoAliases) {
  TComparisonLayout layout;
  // The function returns the changed layout, so the result has to be assigned back. Here the tick
  // is refused because level 0 is still off.
  layout = TickComparisonLevel(layout, 1, true);
  EXPECT_FALSE(layout.show[1]) << "Level Two needs Level One";
  for (int32_t level = 0; level < 4; ++level) layout = TickComparisonLevel(layout, level, true);
  // Clearing a level also clears those below it, so the shown levels stay an unbroken run from the
  // top: 1 goes off and takes 2 and 3 with it, while 0 stays.
  layout = TickComparisonLevel(layout, 1, false);
  EXPECT_TRUE(layout.show[0]);
  EXPECT_FALSE(layout.show[1] || layout.show[2] || layout.show[3]);

  layout.level[0] = "Users";
  layout.alias[0] = "No Aliases";
  layout.level[1] = "Sites";
  layout.alias[1] = "Sitenames";
  TRef<TSimpleReport> report = MakeRef<TSimpleReport>();
  SaveComparisonLayout(layout, *report);
  EXPECT_TRUE(report->ShowLevel[0]);
  EXPECT_FALSE(report->ShowLevel[1]);
  EXPECT_EQ(report->Level[0], "Users");
  // The caption "No Aliases" is for display; the report stores an empty alias instead.
  EXPECT_EQ(report->Alias[0], "");
  // Level 1 is hidden, yet its alias is saved, so the choice is still there if the level is shown
  // again.
  EXPECT_EQ(report->Alias[1], "Sitenames");
}

TEST(TemplateWizardRules, SessionLayoutsBothWays) {
  struct Row {
    TSessionChoice choice;
    std::vector<std::string> levels;
    const char* title;
  };
  // The choice reads in the order site_session, user_departments, show_sites, site_departments. A
  // user session puts Sessions above Sites and may leave Sites out; a site session puts Sites
  // above Sessions. Departments, when wanted, goes on top in both and moves the rest down one
  // level.
  const std::vector<Row> rows = {
      {{false, false, true, false}, {"Users", "Sessions", "Sites"}, "User Session Report"},
      {{false, true, true, false},
       {"Departments", "Users", "Sessions", "Sites"},
       "User Session Report"},
      {{false, false, false, false}, {"Users", "Sessions"}, "User Session Report"},
      {{true, false, true, false}, {"Users", "Sites", "Sessions"}, "Site Session Report"},
      {{true, false, true, true},
       {"Departments", "Users", "Sites", "Sessions"},
       "Site Session Report"},
  };
  for (const Row& row : rows) {
    TRef<TSimpleReport> report = MakeRef<TSimpleReport>();
    EXPECT_EQ(SaveSessionLayout(row.choice, *report), row.title);
    // Just the shown levels are gathered, so a hidden slot may hold any level name without failing
    // the comparison.
    std::vector<std::string> levels;
    for (int32_t i = 0; i < 4; ++i) {
      if (report->ShowLevel[i]) levels.push_back(report->Level[i]);
    }
    EXPECT_EQ(levels, row.levels);
    // The aliases are checked in all four slots, hidden ones included: Users and Sites carry their
    // usual group, and everything else must be empty.
    for (int32_t i = 0; i < 4; ++i) {
      const std::string usual = report->Level[i] == "Users"   ? "Usernames"
                                : report->Level[i] == "Sites" ? "Sitenames"
                                                              : "";
      EXPECT_EQ(report->Alias[i], usual) << report->Level[i];
    }
    // The second argument is the session kind as an index, 1 for a site session and 0 for a user
    // session.
    const TSessionChoice back = LoadSessionChoice(*report, row.choice.site_session ? 1 : 0);
    EXPECT_EQ(back.site_session, row.choice.site_session);
    // Only the boxes of the saved kind can come back, since the levels hold no trace of the other
    // kind's boxes. They are therefore not compared.
    if (row.choice.site_session) {
      EXPECT_EQ(back.site_departments, row.choice.site_departments);
    } else {
      EXPECT_EQ(back.user_departments, row.choice.user_departments);
      EXPECT_EQ(back.show_sites, row.choice.show_sites);
    }
  }
}

// A template: root -> [Users branch -> [Sites display], Users overview
// display, Hours branch -> [Days display, Sites display]].
TRef<TTemplate> WizardParamsTemplate() {
  // The order of the Add calls is the order in which the parameter tests expect the elements.
  // Sites appears twice on purpose: once as an only child and once beside Days. The elements are
  // created with new and handed to Add, and are not deleted here.
  TRef<TTemplate> made = MakeRef<TTemplate>();
  made->SetName("Mixed");
  auto* users = new TBranchElement();
  users->SetSummaries("Users");
  users->SetSortColumn(3);
  auto* sites = new TDisplayElement();
  sites->SetSummaries("Sites");
  users->Add(sites);
  made->Root().Add(users);
  auto* overview = new TDisplayElement();
  overview->SetSummaries("Users");
  made->Root().Add(overview);
  auto* hours = new TBranchElement();
  hours->SetSummaries("Hours");
  auto* days = new TDisplayElement();
  days->SetSummaries("Days");
  hours->Add(days);
  auto* more = new TDisplayElement();
  more->SetSummaries("Sites");
  hours->Add(more);
  made->Root().Add(hours);
  return made;
}

std::vector<std::string> WizardParamSummaries(const TReportParams& params) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < params.Count(); ++i) names.push_back(params.GetParam(i)->Summaries);
  return names;
}

TEST_F(TemplateWizardModel, ParametersFollowTheTreeByTheBoxesAndTheType) {
  TRef<TTemplate> made = WizardParamsTemplate();
  // An empty earlier list, so no parameter can be reused and each one is made from the tree.
  TRef<TReportParams> none = MakeRef<TReportParams>();
  TRef<TReportParams> params = MakeRef<TReportParams>();
  std::vector<TElement*> elements;
  struct Row {
    uint8_t type;
    bool drilldowns;
    bool details;
    std::vector<std::string> summaries;
  };
  // Elements come in tree order, each parent before its children. For a template, the drilldown
  // box takes the branches and the details box the displays, so both boxes give all six. The other
  // two types ignore the boxes: the first Sites is the only child of Users and is taken, while the
  // Users overview, Days and the second Sites have siblings and are not.
  const std::vector<Row> rows = {
      {kTemplateReport, true, false, {"Users", "Hours"}},
      {kTemplateReport, false, true, {"Sites", "Users", "Days", "Sites"}},
      {kTemplateReport, true, true, {"Users", "Sites", "Users", "Hours", "Days", "Sites"}},
      {kTemplateReport, false, false, {}},
      // Drilldowns, and the details that are their parent's only child.
      {kComparisonReport, false, false, {"Users", "Sites", "Hours"}},
      {kSessionReport, true, true, {"Users", "Sites", "Hours"}},
  };
  for (const Row& row : rows) {
    TParameterSources sources;
    sources.report_type = row.type;
    sources.review_drilldowns = row.drilldowns;
    sources.review_details = row.details;
    // The same params and elements go through each row, so the call has to replace their contents;
    // if it appended, the second row would already have too many entries.
    BuildReportParameters(*made, sources, *none, *params, elements);
    EXPECT_EQ(WizardParamSummaries(*params), row.summaries) << int(row.type);
    // The element list runs parallel to the parameters, one entry for each. Its pointers lead into
    // the template, which must outlive them.
    EXPECT_EQ(elements.size(), row.summaries.size());
  }
}

TEST_F(TemplateWizardModel, AComparisonWithOnlyLevelOneHasOneParameter) {
  TRef<TSimpleReport> layout = MakeRef<TSimpleReport>();
  layout->ShowLevel[0] = true;
  layout->Level[0] = "Users";
  TRef<TTemplate> made = MakeRef<TTemplate>();
  // The tree is built from the layout itself, so this covers the path from a saved comparison to
  // its parameters. One shown level gives a single element.
  layout->ApplyToTemplate(*made);
  TRef<TReportParams> none = MakeRef<TReportParams>();
  TRef<TReportParams> params = MakeRef<TReportParams>();
  std::vector<TElement*> elements;
  TParameterSources sources;
  sources.report_type = kComparisonReport;
  BuildReportParameters(*made, sources, *none, *params, elements);
  ASSERT_EQ(params->Count(), 1);
  EXPECT_EQ(params->GetParam(0)->Summaries, "Users");
  EXPECT_EQ(params->GetParam(0)->ReportType, kComparisonReport);
}

TEST_F(TemplateWizardModel, AMatchingParameterIsReusedAndANewOneRanksByTheSortCaption) {
  TRef<TTemplate> made = WizardParamsTemplate();
  TRef<TReportParams> params = MakeRef<TReportParams>();
  std::vector<TElement*> elements;
  TParameterSources sources;
  sources.report_type = kComparisonReport;
  // Both callbacks may be left unset, as the parameter tests above do. Here each element gets the
  // same columns, and just Users has a sort caption, in lower case to show that case does not
  // matter.
  sources.columns = [](const TElement&) {
    return std::vector<std::string>{"", "Name", "Hits", "Size", "Size %", "Time"};
  };
  sources.sort_caption = [](std::string_view summary) {
    return summary == "Users" ? std::string("size") : std::string();
  };
  // The earlier run's parameter of the Users branch named its items.
  TRef<TReportParams> earlier = MakeRef<TReportParams>();
  // Element 0 is the Users branch, so this parameter matches the first one the new run would make.
  TRef<TReportParam> kept = TReportParam::CreateFromElement(*made->Root().GetElement(0));
  TAdvStrings names;
  names.Add("ann");
  kept->Selection().SelectNames(names);
  // The list takes over the parameter, so kept is empty from here on and must not be used.
  earlier->Add(kept.release());

  BuildReportParameters(*made, sources, *earlier, *params, elements);
  ASSERT_EQ(params->Count(), 3);
  EXPECT_EQ(params->GetParam(0)->Selection().Style(), TSelectionStyle::Selected) << "reused";
  EXPECT_EQ(params->GetParam(0)->Selection().Names().Count(), 1);
  EXPECT_EQ(params->GetParam(1)->RankBy, 1) << "Sites has no sort caption: the second column";
  // Building again from the task's own list keeps the reused parameter.
  BuildReportParameters(*made, sources, *params, *params, elements);
  // The same list is source and target here. The old parameters must be picked out before the list
  // is emptied, or the chosen name would be lost.
  EXPECT_EQ(params->GetParam(0)->Selection().Names().Count(), 1);

  struct Row {
    std::vector<std::string> captions;
    const char* caption;
    int32_t rank_by;
  };
  // The result is a column index. With "Size" at 3 and "Size %" at 4, the caption "size" gives 4,
  // the percentage column; without one it gives 3. An empty or unknown caption gives 1, and so
  // does an empty column list, so the result is not always a valid index into the captions.
  const std::vector<Row> rows = {
      {{"", "Name", "Hits", "Size", "Size %", "Time"}, "size", 4},
      {{"", "Name", "Hits", "Size", "Time"}, "SIZE", 3},
      {{"Size", "Size", "Hits"}, "Size", 1},  // the first two are never chosen
      {{"", "Name", "Hits"}, "", 1},
      {{"", "Name", "Hits", "Time"}, "Cost", 1},
      {{}, "Size", 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(RankByForCaption(row.captions, row.caption), row.rank_by) << row.caption;
  }
}

TEST_F(TemplateWizardModel, SpecificCandidatesComeFromProfilesDepartmentsOrTheAliasGroup) {
  TRef<TProfiles> profiles = MakeRef<TProfiles>();
  profiles->ForceByName("Gaming");
  profiles->ForceByName("News");
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  for (const char* name : {"Departments", "Usernames", "Teams"}) catalogue->AddGroup(name);
  auto* departments = AdvCast<TGroupAliases>(catalogue->GetAliases(0));
  departments->ForceByName("Sales");
  // The name for unknown items is itself a candidate and follows the group's own names, which is
  // why "Other" ends the Departments rows.
  departments->SetUnknown("Other");
  auto* usernames = AdvCast<TGroupAliases>(catalogue->GetAliases(1));
  usernames->Drilldowns().Include("Users");
  // The alias covers the item "ann", so in the Usernames row "Ann Smith" stands in for it, and
  // "bob", which no alias matches, is listed under its own name.
  AdvCast<TStringAlias>(usernames->ForceByName("Ann Smith"))->AddPattern("ann");
  TSpecificSources sources;
  sources.profiles = profiles.get();
  sources.catalogue = catalogue.get();
  sources.level_items = [](std::string_view summary) {
    return summary == "Users" ? std::vector<std::string>{"ann", "bob"} : std::vector<std::string>{};
  };
  TRef<TReportParam> param = MakeRef<TReportParam>();
  struct Row {
    const char* summaries;
    const char* aliases;
    bool aliased;
    std::vector<std::string> names;
  };
  // A group missing from the catalogue gives an empty list. It does not fall back to the items
  // "ann" and "bob" that Users has.
  const std::vector<Row> rows = {
      {"Profiles", "", false, {"Gaming", "News"}},
      {"Departments", "", false, {"Sales", "Other"}},
      {"Users", "Departments", true, {"Sales", "Other"}},
      // No name for unknown items: the analysis' items no alias names.
      {"Users", "Usernames", true, {"Ann Smith", "bob"}},
      {"Users", "Missing", true, {}},
      {"Sites", "", false, {}},
  };
  for (const Row& row : rows) {
    param->Summaries = row.summaries;
    param->Aliases = row.aliases;
    param->Aliased = row.aliased;
    EXPECT_EQ(SpecificCandidates(*param, sources), row.names) << row.summaries << row.aliases;
  }
}

TEST(TemplateWizardRules, SpecificItemsCommands) {
  // This test does not use the fixture, so it has to register the classes itself.
  RegisterAllClasses();
  TRef<TReportParam> param = MakeRef<TReportParam>();
  param->Selection().SetStyle(TSelectionStyle::Selected);
  param->Selection().Names().Add("carl");
  TSpecificItems items;
  // The rows are sorted without regard to case: Ann, bob, CARL. The stored "carl" ticks the
  // offered row, whose spelling is kept.
  items.Load(*param, {"bob", "Ann", "CARL"});
  ASSERT_EQ(items.Count(), 3) << "a ticked name already offered is one row";
  EXPECT_EQ(items.Item(0).name, "Ann");
  EXPECT_EQ(items.Item(2).name, "CARL");
  EXPECT_TRUE(items.Item(2).ticked);
  EXPECT_EQ(items.Footer(), "Total: 3 - Selected: 1");

  EXPECT_FALSE(items.Add("ann")) << "names are compared without case";
  EXPECT_TRUE(items.Add("dora"));
  // The row is looked up by name because adding and renaming can move rows, so an index from an
  // earlier call may point at another one.
  EXPECT_TRUE(items.Item(items.IndexOf("dora")).ticked);
  // "BOB" equals another row's name when case is ignored, so the rename is refused and the row
  // keeps its name.
  EXPECT_FALSE(items.Rename(items.IndexOf("dora"), "BOB"));
  EXPECT_TRUE(items.Rename(items.IndexOf("dora"), "Dora")) << "its own name in another case";
  EXPECT_TRUE(items.Rename(0, "")) << "an empty answer changes nothing";
  EXPECT_EQ(items.Item(0).name, "Ann");

  items.FlipSort();
  EXPECT_EQ(items.Item(0).name, "Dora");
  // Flipping back restores the ascending order Ann, bob, CARL, Dora, on which the indices below
  // depend.
  items.FlipSort();
  items.TickAll(true);
  EXPECT_EQ(items.TickedCount(), 4);
  items.TickAll(false);
  // Only bob is ticked here, so inverting ticks the other three and clears him.
  items.Toggle(1);
  items.Invert();
  EXPECT_EQ(items.TickedCount(), 3);
  EXPECT_FALSE(items.Item(1).ticked);
  // The indices mean the rows as they stood before the call: 3 is Dora and 0 is Ann. The repeated
  // 3 must not remove a second row, and 9 is out of range and ignored. That leaves bob and CARL.
  items.Delete({3, 0, 3, 9});
  EXPECT_EQ(items.Count(), 2);
  EXPECT_EQ(items.Item(0).name, "bob");

  // With true the ticked names are stored as masks: the style becomes Matched, the filters receive
  // them and the names are emptied. Just CARL is still ticked, so there is one filter.
  items.Store(*param, true);
  EXPECT_EQ(param->Selection().Style(), TSelectionStyle::Matched);
  EXPECT_EQ(param->Selection().Names().Count(), 0);
  ASSERT_EQ(param->Selection().Filters().Count(), 1);
  EXPECT_EQ(param->Selection().Filters().GetString(0), "CARL");
  // Storing as names reverses this and empties the filters, so the two lists are never both filled
  // by a store.
  items.Store(*param, false);
  EXPECT_EQ(param->Selection().Style(), TSelectionStyle::Selected);
  EXPECT_EQ(param->Selection().Filters().Count(), 0);
  EXPECT_EQ(param->Selection().Names().Count(), 1);
  // Masks come back ticked.
  TSpecificItems masks;
  param->Selection().SetStyle(TSelectionStyle::Matched);
  param->Selection().Filters().Add("a*");
  // With no candidates offered, the single row must come from the mask itself. The name stored a
  // moment ago adds no row, since the style is now Matched.
  masks.Load(*param, {});
  ASSERT_EQ(masks.Count(), 1);
  EXPECT_EQ(masks.Item(0).name, "a*");
}

TEST(TemplateWizardRules, TheSummaryNamesTheFormatMailAndCopy) {
  struct Row {
    uint8_t format;
    bool executable;
    const char* line;
  };
  // The executable flag is shown to change the wording for format 0. Format 6 has no wording, so
  // its line is left out altogether.
  const std::vector<Row> rows = {
      {0, false, "Report Format: <b>HTML</b>."},
      {0, true, "Report Format: <b>HTML (Executable)</b>."},
      {1, false, "Report Format: <b>Word</b>."},
      {2, false, "Report Format: <b>CSV</b>."},
      {3, false, "Report Format: <b>Text</b>."},
      {4, false, "Report Format: <b>MHT</b>."},
      {5, false, "Report Format: <b>Word (XML)</b>."},
      {6, false, ""},
  };
  for (const Row& row : rows) {
    TReportSummary summary;
    summary.document = "Weekly";
    // The filter text arrives as finished markup and goes into the summary unchanged, unlike the
    // document name, which is escaped.
    summary.filters = "Storage: <b>Web</b>";
    summary.format = row.format;
    summary.executable = row.executable;
    // The break belongs to the line after it: when the format has no line, no trailing break may
    // remain.
    const std::string expected = std::string("Report: <b>Weekly</b><br><br>Storage: <b>Web</b>") +
                                 (*row.line ? std::string("<br><br>") + row.line : "");
    EXPECT_EQ(ReportSummaryText(summary), expected) << int(row.format);
  }
  TReportSummary summary;
  // The name contains a tag, which must come out as text and not as bold. The filters are empty
  // and format 6 has no line, so the mail part follows the name after a single pair of breaks. The
  // full stop after each target falls inside the bold text.
  summary.document = "A <b>";
  summary.format = 6;
  summary.email = true;
  summary.email_to = "boss@example.org";
  summary.copy = true;
  summary.copy_to = "/srv/reports/";
  EXPECT_EQ(ReportSummaryText(summary),
            "Report: <b>A &lt;b&gt;</b><br><br>Email To: <b>boss@example.org.</b><br><br>Copy To: "
            "<b>/srv/reports/.</b>");
}

}  // namespace
