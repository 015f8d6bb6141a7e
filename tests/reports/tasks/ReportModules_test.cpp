// The report module over storages written through the model: a new
// analysis and its period, storages that are not open, drilling down and
// coming back, and the memory question before individual hits.

#include "reports/tasks/ReportModules.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/UiServices.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageNames.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Totals.h"
#include "model/summaries/Users.h"
#include "reports/engines/SummaryActions.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/templates/Styles.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/reports/engines/EngineTesting.h"

namespace {

class ReportModule : public engine_testing::EngineFixture {
 protected:
  ReportModule() {
    drilldowns_->Reset();
    task_->Style().Add("Users");
    task_->Style().Add("Sites");
    module_->SetTask(task_.get());
    module_->SetDrilldownModule(drilldowns_.get());
    module_->SetStorages(open_.get());
    module_->SetCatalogue(catalogue_.get());
    module_->SummaryEngine().SetSleepInterval(1);
  }

  // Opens the storage in the workspace and names it in the task.
  void Use(TStorage& storage) {
    open_->Add(AdvLink(&storage));
    task_->StorageNames().AddNew(storage.Path(), false);
  }

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const TSynopsis& synopsis = module_->Synopsis();
    for (int32_t i = 0; i < synopsis.Count(); ++i) lines.push_back(synopsis.GetChild(i)->Name());
    return lines;
  }

  // Call it after a successful NewAnalysis: it takes for granted that level 0 exists and holds a
  // collection named Users, and checks neither.
  TUsers& FirstUsers() const {
    TLevel& level = *module_->Levels().GetLevel(0);
    return *static_cast<TUsers*>(level.GetSummariesByName("Users"));
  }

  // Members are destroyed in reverse order, so module_ goes first, while the task, storages,
  // catalogue and drilldowns handed to it as plain pointers are still held by the fixture.
  TRecordingContext context_;
  TRef<TDrilldownModule> drilldowns_ = MakeRef<TDrilldownModule>();
  TRef<TDrilldownTask> task_ = TDrilldownTask::CreateNamed("Test");
  TRef<TStorages> open_ = MakeRef<TStorages>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TReportModule> module_ = MakeRef<TReportModule>();
};

}  // namespace

TEST_F(ReportModule, StoragesThatAreNotOpenAreNamedEscapedAndAddNothing) {
  // Each half is present, but for different storages: this one is open and not named, the other is
  // named and not open. The open one must not step in for the missing one.
  TRef<TStorage> other = WriteStorage("Open.Storage", {{45000, 0, 5}});
  open_->Add(AdvLink(other.get()));
  // The angle brackets are there to be escaped: the synopsis line is markup, so the name must
  // appear in it as &lt;Gone&gt;.
  task_->StorageNames().AddNew(folder_ / "<Gone>.Storage", false);
  module_->Reset();
  EXPECT_FALSE(module_->CanAnalyse());
  EXPECT_FALSE(module_->NewAnalysis());
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_NE(Lines()[0].find("The storages selected for analysis were not found <b>("),
            std::string::npos);
  EXPECT_NE(Lines()[0].find("&lt;Gone&gt;"), std::string::npos) << Lines()[0];
  EXPECT_EQ(module_->Levels().GetCount(), 0);
}

TEST_F(ReportModule, ANewAnalysisDescribesItsPeriod) {
  struct {
    int days;
    // A single day shows just its date. Several show the count and both ends: 31 days from 45000
    // end at 45000 + 30 = 45030.
    std::string period;
  } const kCases[] = {
      {1, DateFormatShort(45000)},
      {31, "31 days<br/>" + DateFormatShort(45000) + " - " + DateFormatShort(45030)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.days);
    std::vector<engine_testing::TDaySpec> days;
    for (int d = 0; d < c.days; ++d) days.push_back({45000 + d, d * 10, 10});
    TRef<TStorage> storage = WriteStorage("Days" + std::to_string(c.days) + ".Storage", days);
    // Both lists are emptied, or the second round would also analyse the storage of the first and
    // its period would no longer come from its own days alone.
    open_->Clear();
    task_->StorageNames().Clear();
    Use(*storage);
    module_->Clear();
    module_->Reset();
    ASSERT_TRUE(module_->CanAnalyse());
    // On failure the first synopsis line is printed as the reason, with a guard for an empty
    // synopsis.
    ASSERT_TRUE(module_->NewAnalysis()) << (Lines().empty() ? "" : Lines()[0]);
    EXPECT_EQ(module_->PeriodText(), c.period);
    EXPECT_EQ(module_->Levels().GetCount(), 1);
    EXPECT_EQ(module_->Levels().GetLevel(0)->Name(), "Organization");
    std::string description;
    module_->Describe(description);
    EXPECT_NE(description.find("<br/><b>Period: </b>" + c.period), std::string::npos);
  }
}

// Going back and drilling into the same user again moves forward to the
// level already made, without a new run.
TEST_F(ReportModule, DrillingIntoTheSameSelectionAfterGoingBackReusesTheLevel) {
  TRef<TStorage> storage = WriteStorage("A.Storage", {{45000, 0, 60}});
  Use(*storage);
  module_->Reset();
  ASSERT_TRUE(module_->NewAnalysis());
  TUsers& users = FirstUsers();
  auto selected = MakeRef<TAdvList>();
  selected->Add(AdvLink(users.Get("user1")));
  ASSERT_TRUE(module_->Drilldown(users, *selected, false, false));
  ASSERT_EQ(module_->Levels().GetCount(), 2);
  // Kept to check later that the very same level object is used again, not an equal one made anew.
  TLevel* drilled = module_->Levels().GetLevel(1);
  EXPECT_EQ(drilled->Name(), "user1");
  EXPECT_EQ(module_->Status(), "Drilling down <b>user1</b> ...");
  std::string path;
  module_->GetPathText(" | ", path);
  // The path names the drilled level and leaves out Organization; the separator also follows the
  // last name.
  EXPECT_EQ(path, "user1 | ");

  module_->Levels().Back();
  // Emptying the status makes a run visible: drilling down writes "Drilling down ..." there, so a
  // status still empty after the second call means that nothing ran.
  module_->SetStatus("");
  ASSERT_TRUE(module_->Drilldown(users, *selected, false, false));
  EXPECT_EQ(module_->Levels().GetCount(), 2);
  EXPECT_EQ(module_->Levels().Current(), 1);
  EXPECT_EQ(module_->Levels().GetLevel(1), drilled);
  EXPECT_EQ(module_->Status(), "") << "no run for a level already made";
}

TEST_F(ReportModule, IndividualHitsBeyondPhysicalMemoryAskFirst) {
  TRef<TLevel> level = MakeRef<TLevel>();
  TRef<TTotal> huge = MakeRef<TTotal>();
  huge->SetName("everyone");
  // 2^50 hits, about 10^15, exceed physical memory even at one byte each. The uint64_t is needed
  // because an int cannot be shifted that far.
  huge->SetHits(uint64_t{1} << 50);
  level->Selected().Add(huge.release());
  EXPECT_FALSE(module_->CheckMemory(*level)) << "the headless answer is No";

  // Created after the first call, so the single recorded box belongs to the second one, which is
  // answered with Yes.
  support_testing::TRecordingUiServices ui;
  ui.answer = TModalResult::Yes;
  EXPECT_TRUE(module_->CheckMemory(*level));
  ASSERT_EQ(ui.boxes.size(), 1u);
  // The two literals have 73 + 15 = 88 characters, so just the opening is compared and the wording
  // of the question after "Do " is left open.
  EXPECT_EQ(ui.boxes[0].message.substr(0, 88),
            "The drilldown to individual hits will use more memory than is physically "
            "available.\r\rDo ");
}

// A level whose collections stay empty shows its individual hits instead;
// its caption, a log value, is escaped in the status lines.
TEST_F(ReportModule, ALevelWithoutSummariesShowsItsHitsAndItsCaptionIsEscaped) {
  TRef<TStorage> storage = WriteStorage("A.Storage", {{45000, 0, 30}});
  Use(*storage);
  module_->Reset();
  ASSERT_TRUE(module_->NewAnalysis());
  std::vector<std::string> statuses;
  // Samples the status while the run is under way. By the end, "Retrieving ..." has replaced the
  // drilling line, which could then no longer be checked.
  module_->SetOnIdle([&] { statuses.push_back(module_->Status()); });
  // Made here and not taken from the storage, so none of its hits belong to this user and the
  // drilled collections stay empty.
  TRef<TUser> nobody = MakeRef<TUser>();
  nobody->SetName("<i>&nobody");
  auto selected = MakeRef<TAdvList>();
  selected->Add(nobody.release());
  ASSERT_TRUE(module_->Drilldown(FirstUsers(), *selected, false, false));

  ASSERT_EQ(module_->Levels().GetCount(), 2);
  TLevel& level = *module_->Levels().GetCurrent();
  // The level keeps the raw name; escaping happens when the status text is built.
  EXPECT_EQ(level.Name(), "<i>&nobody");
  EXPECT_TRUE(level.ShowHits());
  EXPECT_EQ(level.Current(), TLevel::kShowHits);
  // Searches all samples, since how often the idle callback runs, and at which point, is not
  // fixed.
  EXPECT_NE(std::find(statuses.begin(), statuses.end(),
                      "Drilling down <b>&lt;i&gt;&amp;nobody</b> ..."),
            statuses.end());
  EXPECT_EQ(module_->Status(), "Retrieving <b>individual hits</b> ...");
}
