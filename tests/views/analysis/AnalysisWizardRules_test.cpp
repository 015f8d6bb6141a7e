// The analysis wizard's rules without a display: the page after the style
// choice, the save box and Finish, the row after a delete, the storage
// preselection, the texts of both modes and the last page's summary.

#include "views/analysis/AnalysisWizardRules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "tests/views/import/ImportViewTesting.h"
#include "views/import/StorageSelections.h"

namespace {

// Hands plain values to the free rule functions and compares the results, mainly through local
// tables run by one loop. The storage test alone needs real storages, made before the selection
// that points to them so that they outlive it. The tests share no state, and SCOPED_TRACE tells
// which row failed where a row has a label. Page rules come first here: the style choice, then the
// flags that skip pages.
TEST(AnalysisWizardRules, TheStyleChoiceLeadsToItsPage) {
  struct Case {
    TStyleChoice choice;
    TAnalysisPage next;
  };
  // The custom style is recognised by its whole name in any letter case: "custom ANALYSIS" leads
  // to the drilldowns, while "Custom Analysis 2" counts as an ordinary style and goes on to the
  // storages. With neither a saved analysis nor a style chosen there is no next page, which is
  // None.
  const Case cases[] = {
      {{true, false, ""}, TAnalysisPage::SavedAnalyses},
      {{false, true, "Custom Analysis"}, TAnalysisPage::Drilldowns},
      {{false, true, "custom ANALYSIS"}, TAnalysisPage::Drilldowns},
      {{false, true, "Custom Analysis 2"}, TAnalysisPage::Storages},
      {{false, true, "Web Traffic"}, TAnalysisPage::Storages},
      {{false, false, ""}, TAnalysisPage::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice.name);
    EXPECT_EQ(PageAfterStyles(c.choice), c.next);
  }
  EXPECT_EQ(PageAfterStorages(true), TAnalysisPage::Last);
  EXPECT_EQ(PageAfterStorages(false), TAnalysisPage::Filtered);
  EXPECT_EQ(PageAfterFirst(true), TAnalysisPage::Filtered);
  EXPECT_EQ(PageAfterFirst(false), TAnalysisPage::Styles);
}

TEST(AnalysisWizardRules, SaveBoxAndFinish) {
  // The first flag takes the box away. While the box can be used the tick passed in is kept; once
  // it cannot, the tick goes too, so (true, true) gives neither.
  EXPECT_EQ(SaveBoxState(false, true), (TSaveBoxState{true, true}));
  EXPECT_EQ(SaveBoxState(false, false), (TSaveBoxState{true, false}));
  EXPECT_EQ(SaveBoxState(true, true), (TSaveBoxState{false, false}));

  // "Sales " ends in a blank on purpose, to show that names are compared as typed and not trimmed.
  const std::vector<std::string> saved = {"Weekly", "Sales "};
  struct Case {
    bool ticked;
    const char* name;
    bool finish;
  };
  // Without the tick the name does not matter, so even the taken "Weekly" may finish. With it, an
  // empty or blank name and an exact match are refused; "weekly", "Weekly " and "Sales" differ
  // from the saved names by case or a blank and pass.
  const Case cases[] = {
      {false, "", true},        {false, "Weekly", true},  {true, "", false},
      {true, "   ", false},     {true, "Weekly", false},  {true, "weekly", true},
      {true, "Weekly ", true},  {true, "Sales ", false},  {true, "Sales", true},
      {true, " Monthly", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.name + "'");
    EXPECT_EQ(FinishEnabled(c.ticked, c.name, saved), c.finish);
  }
}

TEST(AnalysisWizardRules, TheChosenRowAfterADeleteStaysOrMovesUp) {
  struct Case {
    int32_t chosen;
    int32_t remaining;
    int32_t after;
  };
  // The row keeps its number unless it fell off the end: with 2 rows left the last is 1, so 2
  // becomes 1. An empty list gives -1, and no choice (-1) over 3 rows becomes the first row.
  const Case cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 1}, {0, 0, -1}, {-1, 3, 0}};
  for (const Case& c : cases) EXPECT_EQ(ChosenAfterDelete(c.chosen, c.remaining), c.after);
}

// Keeps the order of the selection's own list, so a comparison checks the order as well as the
// ticks.
std::vector<std::string> SelectedNames(const TStorageSelection& selection) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < selection.Count(); ++i)
    if (selection.Entry(i)->Selected()) names.push_back(selection.Entry(i)->Name());
  return names;
}

TEST(AnalysisWizardRules, StoragesOfTheTaskThatAreOpenArePreselected) {
  import_view_testing::TTestStorages open;
  for (const char* name : {"Proxy", "Mail", "Web"}) open.Make(name, 5);
  const std::string folder = open.Folder();
  // Storages are known by full path. The folder text must end in its separator, since none is
  // added here.
  const auto path = [&](const char* name) { return folder + name + ".Storage"; };
  struct Case {
    std::vector<std::string> task;
    std::vector<std::string> selected;
  };
  // A path that is not among the open storages is passed over, so Web with Gone selects Web alone.
  // Longer results are expected in name order, although the storages were opened as Proxy, Mail,
  // Web.
  const Case cases[] = {
      {{path("Web")}, {path("Web")}},
      {{path("Web"), path("Gone")}, {path("Web")}},
      // A task whose storages are all closed starts with every one selected.
      {{path("Gone")}, {path("Mail"), path("Proxy"), path("Web")}},
      {{}, {path("Mail"), path("Proxy"), path("Web")}},
  };
  TStorageSelection selection;
  selection.SetStorages(&open.Storages());
  for (const Case& c : cases) {
    auto names = MakeRef<TStorageNames>();
    for (const std::string& name : c.task) names->AddNew(name, false);
    // Again on the same list, as after a saved analysis was taken over.
    PreselectStorages(selection, *names);
    EXPECT_EQ(SelectedNames(selection), c.selected);
    // Ticks change but the list does not: the closed "Gone" gets no entry of its own.
    EXPECT_EQ(selection.Count(), 3);
  }
}

TEST(AnalysisWizardRules, TextsOfBothModes) {
  // The texts are C strings, so EXPECT_STREQ compares their characters where EXPECT_EQ would
  // compare addresses.
  const TAnalysisWizardTexts analysis = AnalysisWizardTexts(false);
  EXPECT_STREQ(analysis.title, "Analysis Wizard");
  EXPECT_STREQ(analysis.first_title, "Welcome to the Analysis Wizard");
  EXPECT_STREQ(analysis.last_text,
               "Complete this wizard to keep the changes you have made to the analysis.");
  const TAnalysisWizardTexts filter = AnalysisWizardTexts(true);
  EXPECT_STREQ(filter.title, "Filters");
  EXPECT_STREQ(filter.first_title, "Welcome to the Filter Wizard");
  EXPECT_STREQ(filter.first_text,
               "The wizard allows you to select which dates and drilldowns to filter.");
  EXPECT_STREQ(filter.last_title, "Completing the Filter Wizard");
  EXPECT_STREQ(filter.last_text,
               "Complete this wizard to keep the changes you have made to the filter.");
}

TEST(AnalysisWizardRules, SummaryText) {
  struct Case {
    const char* what;
    TAnalysisSummary summary;
    const char* text;
  };
  TAnalysisSummary one;
  one.storages = {"Proxy"};
  one.style = "Web Traffic";
  // Starts as a copy of the first summary and so keeps its style. Each flag is set together with
  // its text.
  TAnalysisSummary many = one;
  many.storages = {"A", "B", "C"};
  many.dates = true;
  many.date_range = "last 3 months";
  many.days_of_week = true;
  many.week_days = "Monday, Friday";
  many.times = true;
  many.time_range = "09:00 - 17:00";
  many.custom_filters = true;
  many.filters = "Users, Sites";
  TAnalysisSummary escaped;
  escaped.storages = {"R&D <new>"};
  escaped.style = "A&B";
  // Without a style its paragraph and the break after it both go, so the text begins with the
  // storage.
  TAnalysisSummary no_style = one;
  no_style.style.clear();
  no_style.times = true;
  no_style.time_range = "morning";
  // One storage is shown by name, several by their number. The weekday line follows the date range
  // after a single break, while the other parts are set apart by an empty line. Names are escaped
  // because the result is markup: "R&D <new>" must not be read as a tag.
  const Case cases[] = {
      {"one storage", one, "<b>Web Traffic.</b><br><br>Storage: <b>Proxy</b>"},
      {"everything", many,
       "<b>Web Traffic.</b><br><br>Storages: <b>3</b><br><br>Date range: <b>last 3 months.</b>"
       "<br>Day of the week: <b>Monday, Friday.</b><br><br>Time range: <b>09:00 - 17:00.</b>"
       "<br><br>Custom filters: <b>Users, Sites.</b>"},
      {"escaped", escaped, "<b>A&amp;B.</b><br><br>Storage: <b>R&amp;D &lt;new&gt;</b>"},
      {"no style", no_style, "Storage: <b>Proxy</b><br><br>Time range: <b>morning.</b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AnalysisSummaryText(c.summary), c.text);
  }
}

}  // namespace
