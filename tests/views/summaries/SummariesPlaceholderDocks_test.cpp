/*
 * Moves one placeholder dock through its three states and checks which part shows in each: the
 * label while no summaries are current, the report frame once there are some, and the overview
 * frame while OverviewLevel returns a level. The dock asks for both through callbacks that capture
 * local variables by reference, so the test changes a variable and then calls UpdateControls to
 * make the dock look again. The context, the drilldowns and the controls are set up in that order
 * before the dock is shown and activated.
 */
#include "views/summaries/SummariesPlaceholderDocks.h"

#include <string>
#include <string_view>

#include <QLabel>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/TotalViews.h"
#include "app/Guides.h"
#include "model/summaries/Locations.h"
#include "tests/model/summaries/SummaryTesting.h"
#include "tests/reports/ReportTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/docks/DockNavigators.h"
#include "model/summaries/Levels.h"
#include "views/summaries/OverviewFrames.h"
#include "views/summaries/ReportFrames.h"
#include "views/summaries/ViewFrames.h"

namespace {

// Answers both navigator questions with the one pointer the test sets and ignores the other
// requests, so the dock can run without a main window.
class TSummariesDockOwner final : public TDockOwner {
 public:
  TDockNavigator* ActiveNavigator() override { return active; }
  TDockNavigator* SwitchToDockName(std::string_view) override { return active; }
  void SelectDockInHome(std::string_view) override {}
  void SetChromeEnabled(bool) override {}
  void RefreshDockNamed(std::string_view) override {}

  TDockNavigator* active = nullptr;
};

TEST(SummariesPlaceholderDocks, ShowTheCurrentSummaryOfTheAnalysis) {
  RegisterAllClasses();
  TRef<TTestSites> sites = MakeRef<TTestSites>();
  FeedHits(*sites, {{"u", "alpha.example", 0, 10, 1, 1, 1}, {"u", "beta.example", 0, 20, 1, 1, 1}});
  TRef<TDrilldowns> drilldowns = MakeRef<TDrilldowns>();
  auto drilldown = MakeRef<TDrilldown>();
  drilldown->SetSummaryClass(&TTestSites::SummariesClass());
  drilldown->SetViewClass(&TTotalView::ClassInfo());
  drilldowns->Add(drilldown.release());
  TRef<TSettings> settings(new TSettings());
  TRef<THistory> history(new THistory());
  TRef<TGuides> guides(new TGuides());
  TSummariesDockOwner owner;

  auto dock = CreateInitialised<TdckSummariesPlaceholder>();
  TSummaries* current = nullptr;
  dock->CurrentSummaries = [&current] { return current; };
  TDockContext context;
  // These are plain pointers. The objects behind them are declared before the dock, so they are
  // destroyed after it and the pointers hold for the dock's whole life.
  context.settings = settings.get();
  context.history = history.get();
  context.guides = guides.get();
  context.owner = &owner;
  context.colour_pale = 0xF5F3F3;
  context.colour_taskpad_back = 0xC56A31;
  context.colour_taskpad_header = 0x7F3F00;
  dock->SetContext(context);
  owner.active = &dock->Navigator();
  dock->fmeReports->SetDrilldowns(drilldowns.get());
  dock->LoadControls();
  dock->resize(1024, 700);
  dock->show();
  dock->Activate();
  dock->btnInformationClick();  // away from the guide
  dock->UpdateControls();
  EXPECT_FALSE(dock->fmeReports->isVisible());  // no analysis yet
  EXPECT_TRUE(dock->lblPlaceholder->isVisible());

  current = sites.get();
  dock->UpdateControls();
  EXPECT_TRUE(dock->fmeReports->isVisible());
  EXPECT_FALSE(dock->lblPlaceholder->isVisible());
  EXPECT_EQ(dock->fmeReports->fmeViews->vewViews->ItemCount(), 2);
  EXPECT_TRUE(dock->fmeReports->isEnabled());
  view_testing::SaveScreenshot(*dock, "summaries", "summaries-dock", QSize(1024, 700));

  // The first level showing its overview: the overview, not the table.
  TRef<TLevel> first = MakeRef<TLevel>();
  // The level holds the same sites the dock already shows, so what changes below is the frame and
  // not the data.
  first->AddSummaries(*sites);
  first->SetCurrent(TLevel::kShowHits);
  // A separate pointer, so that it can be set to null later while first still keeps the level
  // alive.
  TLevel* overview = first.get();
  dock->OverviewLevel = [&overview] { return overview; };
  dock->UpdateControls();
  EXPECT_TRUE(dock->fmeOverview->isVisible());
  EXPECT_FALSE(dock->fmeReports->isVisible());
  EXPECT_EQ(dock->fmeOverview->vewOverview->ItemCount(), 1);
  view_testing::SaveScreenshot(*dock, "summaries", "summaries-dock-overview", QSize(1024, 700));
  overview = nullptr;
  dock->UpdateControls();
  EXPECT_FALSE(dock->fmeOverview->isVisible());
  EXPECT_TRUE(dock->fmeReports->isVisible());

  // The way back to the start: the report frame has been visible by now, so this shows that it is
  // hidden again and not merely hidden at first.
  current = nullptr;
  dock->UpdateControls();
  EXPECT_FALSE(dock->fmeReports->isVisible());
  EXPECT_TRUE(dock->lblPlaceholder->isVisible());
}

}  // namespace
