/*
 * Checks how a summary and its alias group are chosen from a list of drilldowns, and how a set of
 * chosen drilldown names is kept. The fixture builds two drilldowns and a catalogue with two alias
 * groups that apply to the second drilldown alone, and both tests read from these. The first runs
 * ChooseSummary over a table of wishes and compares the whole answer; the second switches names in
 * and out of a string set by list index.
 */
#include "views/drilldowns/SummaryChoices.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringSets.h"
#include "model/summaries/Drilldowns.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/summaries/SummaryTesting.h"
#include "tests/reports/ReportTesting.h"

namespace {

// A second summaries class beside TTestSites, so that the list offers two names. The drilldown
// goes by "ChoiceAgents", without the leading T.
class TChoiceAgents : public TTestSites {
  SUMMARIES_CLASS(TChoiceAgents, TTestSites)
};

class SummaryChoicesTest : public ::testing::Test {
 protected:
  // The image number rises by one per drilldown, so TestSites gets image 3 and ChoiceAgents 4,
  // which is why the tests expect 3 plus the summary index. The order is set after the increment
  // and becomes 4, then 5.
  SummaryChoicesTest() {
    RegisterAllClasses();
    int32_t image = 3;
    for (TSummariesClass summaries : {&TTestSites::SummariesClass(), &TChoiceAgents::SummariesClass()}) {
      auto drilldown = MakeRef<TDrilldown>();
      drilldown->SetSummaryClass(summaries);
      drilldown->SetImageIndex(image++);
      drilldown->SetOrder(image);
      drilldowns_->Add(drilldown.release());
    }
    // Neither group includes TestSites, so no alias can apply to it.
    for (const char* name : {"Sitenames", "Owners"}) {
      static_cast<TGroupAliases*>(catalogue_->ForceGroupPlain(name))->Drilldowns().Include("ChoiceAgents");
    }
  }

  TRecordingContext context_;
  TRef<TDrilldowns> drilldowns_ = MakeRef<TDrilldowns>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
};

TEST_F(SummaryChoicesTest, ChoosesTheSummaryAndTheApplyingGroup) {
  struct Case {
    const char* summary;
    const char* alias;
    bool ticked;
    int32_t summary_index;
    const char* alias_name;
    bool aliases_enabled;
    bool alias_list_enabled;
  };
  // An unknown summary falls back to index 0, TestSites, where even an existing alias such as
  // Owners gives no name. With ChoiceAgents the name is kept when unticked, but the list is
  // disabled. "Gone" is no group, so Sitenames takes its place.
  const Case cases[] = {
      {"NoSuchSummary", "", true, 0, "", false, false},  // the first; no group applies
      {"TestSites", "Owners", true, 0, "", false, false},
      {"ChoiceAgents", "Owners", true, 1, "Owners", true, true},
      {"ChoiceAgents", "Owners", false, 1, "Owners", true, false},
      {"ChoiceAgents", "Gone", true, 1, "Sitenames", true, true},  // else the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.summary) + " " + c.alias);
    const TSummaryChoice choice =
        ChooseSummary(drilldowns_.get(), catalogue_.get(), c.summary, c.alias, c.ticked);
    EXPECT_EQ(choice.summaries, (std::vector<std::string>{"TestSites", "ChoiceAgents"}));
    EXPECT_EQ(choice.summary_index, c.summary_index);
    EXPECT_EQ(choice.summary_name, choice.summaries[static_cast<std::size_t>(c.summary_index)]);
    EXPECT_EQ(choice.summary_image, 3 + c.summary_index);
    EXPECT_EQ(choice.alias_name, c.alias_name);
    EXPECT_EQ(choice.aliases_enabled, c.aliases_enabled);
    EXPECT_EQ(choice.alias_list_enabled, c.alias_list_enabled);
  }
  // Without drilldowns and catalogue nothing can be chosen: the index is -1 and the name empty,
  // even though a summary was asked for.
  const TSummaryChoice none = ChooseSummary(nullptr, nullptr, "TestSites", "", true);
  EXPECT_EQ(none.summary_index, -1);
  EXPECT_EQ(none.summary_name, "");
  EXPECT_TRUE(AliasAppliesTo(catalogue_.get(), "ChoiceAgents", "Owners"));
  EXPECT_FALSE(AliasAppliesTo(catalogue_.get(), "TestSites", "Owners"));
  EXPECT_FALSE(AliasAppliesTo(catalogue_.get(), "ChoiceAgents", ""));
}

TEST_F(SummaryChoicesTest, TogglingTwiceLeavesADrilldownUnchosen) {
  auto chosen = MakeRef<TStringSet>();
  EXPECT_FALSE(AnyChosenDrilldownAvailable(*drilldowns_, *chosen));
  // The index picks the drilldown, but the set stores its name: index 1 puts in "ChoiceAgents",
  // and the same call again takes it out.
  EXPECT_TRUE(ToggleChosenDrilldown(*drilldowns_, 1, *chosen));
  EXPECT_TRUE(chosen->Exists("ChoiceAgents"));
  EXPECT_TRUE(AnyChosenDrilldownAvailable(*drilldowns_, *chosen));
  EXPECT_TRUE(ToggleChosenDrilldown(*drilldowns_, 1, *chosen));
  EXPECT_EQ(chosen->Count(), 0);
  // The list has indexes 0 and 1, so 2 is one past the end. Both bad indexes are answered with
  // false.
  EXPECT_FALSE(ToggleChosenDrilldown(*drilldowns_, 2, *chosen));
  EXPECT_FALSE(ToggleChosenDrilldown(*drilldowns_, -1, *chosen));
  chosen->Include("Retired");  // a name no drilldown has
  EXPECT_FALSE(AnyChosenDrilldownAvailable(*drilldowns_, *chosen));
  chosen->Include("TestSites");  // one of them is enough
  EXPECT_TRUE(AnyChosenDrilldownAvailable(*drilldowns_, *chosen));
}

}  // namespace
