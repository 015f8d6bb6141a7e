// The Profiles dock inside the program's main window: the modules it works
// on and "Apply profiles" reaching the Summaries dock.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/modules/ProfilesModules.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/selection/Profiles.h"
#include "model/summaries/Categories.h"
#include "model/summaries/Levels.h"
#include "reports/tasks/ReportModules.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/main/MainWindows.h"
#include "views/profiles/ProfilesDocks.h"
#include "views/summaries/SummariesDockStates.h"
#include "views/summaries/SummariesDocks.h"

namespace {

class ProfilesDockInWindowTest : public MainWindowTest {
 protected:
  void TearDown() override {
    ClearModalScripts();
    hooks_.FreeMainWindow();
    MainWindowTest::TearDown();
  }
};

TEST_F(ProfilesDockInWindowTest, ApplyProfilesAnalysesAgainWithoutTheSummariesQuestion) {
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  TfrmTallador& window = *hooks_.MainWindow();
  window.ShowMain();
  // Made after the program, whose start puts in the platform's own.
  support_testing::TRecordingUiServices ui;
  window.SelectDock(window.IndexOfDockName("Profiles"));
  auto* dock = dynamic_cast<TdckProfiles*>(window.ActiveDock());
  ASSERT_NE(dock, nullptr) << "the real dock, not a placeholder";
  EXPECT_EQ(dock->ProfilesModule(), app_->Module(TModuleKind::Profiles));

  // An analysis older than the profiles, with their summary in its first
  // level: the Summaries dock would ask on activation.
  auto* report = AdvCast<TReportModule>(app_->Module(TModuleKind::Report));
  ASSERT_NE(report, nullptr);
  TRef<TLevel> level = MakeRef<TLevel>();
  level->AddSummaries(*MakeRef<TCategories>());
  report->Levels().AddLevel(*level);
  TProfiles& profiles = dock->ProfilesModule()->Profiles();
  profiles.SetModified(report->AnalysedAt() + 1);
  report->SetProfiles(&profiles);  // as a run's loading binds them
  app_->SetAskToApplyProfiles(true);
  dock->UpdateControls();
  ASSERT_TRUE(dock->RerunShown());

  dock->mnuRunAnalysis();
  EXPECT_NE(dynamic_cast<TdckSummaries*>(window.ActiveDock()), nullptr);
  EXPECT_TRUE(std::none_of(ui.boxes.begin(), ui.boxes.end(), [](const auto& box) {
    return box.message == kApplyProfilesQuestion;
  })) << "the question stays off while the profiles are applied";
  EXPECT_TRUE(app_->AskToApplyProfiles()) << "and is on again after";
  EXPECT_GE(report->AnalysedAt(), profiles.Modified()) << "the analysis ran again";
  EXPECT_FALSE(dock->ApplyingProfiles());
}

}  // namespace
