// The summaries dock walked offscreen over a fixture storage: the message
// and the switch to Storages without a storage; the analysis wizard, the
// analysis, the overview, a double click into a table, a drill with Enter,
// back to the parent level from the drop-down with the drilled rows
// selected, and the individual hits. Pictures of the guide, the overview,
// the table with its chart and the hits.

#include "views/summaries/SummariesDocks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/Guides.h"
#include "app/Settings.h"
#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "controls/ComboBoxes.h"
#include "controls/ComboItems.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/inputs/GenericFiles.h"
#include "model/selection/Catalogues.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/Storages.h"
#include "model/storage/StorageNames.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Locations.h"
#include "reports/engines/SummaryActions.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/ReportModules.h"
#include "reports/templates/Styles.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/reports/engines/EngineTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/analysis/AnalysisWizards.h"
#include "views/docks/DockNavigators.h"
#include "views/import/StorageFrames.h"
#include "views/summaries/HitFrames.h"
#include "views/summaries/OverviewFrames.h"
#include "views/summaries/ReportFrames.h"
#include "views/summaries/ViewFrames.h"

namespace {

constexpr QSize kSummariesDockSize(1024, 700);

class TSummariesDockTestOwner final : public TDockOwner {
 public:
  TDockNavigator* ActiveNavigator() override { return active; }
  TDockNavigator* SwitchToDockName(std::string_view name) override {
    switched.emplace_back(name);
    return active;
  }
  void SelectDockInHome(std::string_view) override {}
  void SetChromeEnabled(bool) override {}
  void RefreshDockNamed(std::string_view) override {}

  TDockNavigator* active = nullptr;
  std::vector<std::string> switched;
};

class SummariesDock : public engine_testing::EngineFixture {
 protected:
  SummariesDock() {
    view_testing::UseScreenshotFont();
    drilldowns_->Reset();
    task_->Style().Assign(drilldowns_->Styles().GetStyle(0));
    module_->SetTask(task_.get());
    module_->SetDrilldownModule(drilldowns_.get());
    module_->SetStorages(open_.get());
    module_->SetCatalogue(catalogue_.get());
    module_->SummaryEngine().SetSleepInterval(1);
    dock_ = CreateInitialised<TdckSummaries>();
    dock_->ReportModuleSource = [this] { return module_.get(); };
    dock_->DrilldownModuleSource = [this] { return drilldowns_.get(); };
    TDockContext context;
    context.settings = settings_.get();
    context.history = history_.get();
    context.guides = guides_.get();
    context.owner = &owner_;
    context.colour_pale = 0xF5F3F3;
    context.colour_taskpad_back = 0xC56A31;
    context.colour_taskpad_header = 0x7F3F00;
    dock_->SetContext(context);
    owner_.active = &dock_->Navigator();
    dock_->LoadControls();
    dock_->resize(kSummariesDockSize);
    dock_->show();
    dock_->Activate();
  }
  ~SummariesDock() override { ClearModalScripts(); }

  void Shot(const std::string& name) {
    EXPECT_FALSE(view_testing::SaveScreenshot(*dock_, "summaries", name, kSummariesDockSize).empty());
  }

  support_testing::TRecordingUiServices ui_;
  TRef<TDrilldownModule> drilldowns_ = MakeRef<TDrilldownModule>();
  TRef<TDrilldownTask> task_ = TDrilldownTask::CreateNamed("Test");
  TRef<TStorages> open_ = MakeRef<TStorages>();
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TReportModule> module_ = MakeRef<TReportModule>();
  TRef<TSettings> settings_{new TSettings()};
  TRef<THistory> history_{new THistory()};
  TRef<TGuides> guides_{new TGuides()};
  TSummariesDockTestOwner owner_;
  TLifePtr<TdckSummaries> dock_;
};

TEST_F(SummariesDock, WithoutAStorageTheAnalysisSendsTheUserToStorages) {
  dock_->DoDefaultAction();
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message,
            "You must have at least one storage open before you can conduct an analysis.");
  EXPECT_EQ(owner_.switched, std::vector<std::string>{"Storages"});
  EXPECT_EQ(PendingModalScripts(), 0);
  dock_->UpdateControls();
  EXPECT_TRUE(dock_->Shown().guide);
  EXPECT_FALSE(dock_->Pad().run_analysis);
  EXPECT_FALSE(dock_->Pad().run_last);
  EXPECT_FALSE(dock_->btnDown->isEnabled());
  EXPECT_EQ(dock_->objectName().toStdString(), "dckSummaries");
  EXPECT_EQ(view_testing::UnnamedControls(*dock_), std::vector<std::string>{});
  Shot("SummariesGuide");
}

TEST_F(SummariesDock, AnalysisOverviewTableDrillAndHits) {
  TRef<TStorage> storage = WriteStorage("A.Storage", {{45000, 0, 60}});
  storage->Open();
  // As after an import: its input counted the hits, so the wizard offers it.
  storage->Inputs()->AddInput(storage->Path() + ".log", TGenericFile::ClassInfo())->SetHits(60);
  open_->Add(AdvLink(storage.get()));
  task_->StorageNames().AddNew(storage->Path(), false);

  // The wizard, cancelled: nothing runs.
  dock_->DoDefaultAction();
  EXPECT_EQ(module_->Levels().GetCount(), 0);

  // The wizard walked to Finish with "Start analysis immediately." ticked.
  bool walked = false;
  PushModalScript([&walked, this](QDialog& dialog) {
    auto* wizard = qobject_cast<TwizSummaries*>(&dialog);
    if (!wizard) wizard = dialog.findChild<TwizSummaries*>();
    if (!wizard) FAIL() << dialog.metaObject()->className() << " " << dialog.objectName().toStdString();
    ASSERT_NE(wizard, nullptr);
    wizard->Next();
    wizard->Next();
    ASSERT_EQ(wizard->Current()->objectName().toStdString(), "pgStorages");
    wizard->fmeStorages->btnAllClick();
    for (int step = 0; step < 6 && wizard->Current() != wizard->pgLast; ++step) wizard->Next();
    ASSERT_EQ(wizard->Current(), wizard->pgLast) << wizard->Current()->objectName().toStdString() << " "
                                                << (ui_.boxes.empty() ? "" : ui_.boxes.back().message);
    ASSERT_TRUE(wizard->StartAnalysis());
    wizard->btnFinish->click();
    walked = true;
  });
  dock_->DoDefaultAction();
  ASSERT_TRUE(walked);
  ASSERT_GE(module_->Levels().GetCount(), 1);
  EXPECT_FALSE(dock_->IsBusy());
  EXPECT_TRUE(dock_->Shown().overview);
  EXPECT_TRUE(dock_->fmeOverview->isVisible());
  ASSERT_GT(dock_->fmeOverview->vewOverview->ItemCount(), 0);
  EXPECT_EQ(dock_->GetLocationText(), "Summaries");
  EXPECT_EQ(dock_->cboLocations->currentIndex(), 1);
  Shot("SummariesOverview");

  // A double click on the first overview row: its summary as a table.
  dock_->fmeOverviewOpenRow(0);
  EXPECT_TRUE(dock_->Shown().table);
  EXPECT_TRUE(dock_->fmeReports->isVisible());
  TLevel* first = module_->Levels().GetLevel(0);
  const int32_t rows = dock_->fmeReports->fmeViews->vewViews->ItemCount();
  ASSERT_GT(rows, 0);
  EXPECT_EQ(dock_->cboLocations->currentIndex(), 2);
  EXPECT_EQ(dock_->GetLocationText(),
            "Summaries | " + std::string(first->GetCurrentSummaries()->GetCaption()));
  EXPECT_TRUE(dock_->btnOverview->isEnabled());
  EXPECT_TRUE(dock_->Pad().run_analysis);
  EXPECT_TRUE(dock_->Pad().run_last);
  EXPECT_TRUE(dock_->Pad().apply_filter);
  EXPECT_EQ(view_testing::UnnamedControls(*dock_), std::vector<std::string>{});
  {
    const std::vector<std::string> order = view_testing::TabOrder(*dock_->cboLocations);
    EXPECT_NE(std::find(order.begin(), order.end(), "vewViews"), order.end());
  }
  Shot("SummariesTable");

  // Enter on a selected row drills into it.
  std::vector<TRef<TSummary>> items;
  TQelView* table = dock_->fmeReports->fmeViews->vewViews;
  dock_->fmeReports->FocusRow(1);  // the first row holds the hits without a user
  dock_->fmeReports->GetSelectedItems(items);
  ASSERT_EQ(items.size(), 1u);
  const std::string drilled(items[0]->GetName());
  table->setFocus();
  QTest::keyClick(table, Qt::Key_Return);
  ASSERT_EQ(module_->Levels().GetCount(), 2);
  EXPECT_EQ(module_->Levels().Current(), 1);
  EXPECT_EQ(module_->Levels().GetLevel(1)->Name(), drilled);
  EXPECT_FALSE(dock_->Shown().overview);

  // The same drill again from the first level reuses the level.
  TLevel* second = module_->Levels().GetLevel(1);
  dock_->LocationSelected(2);  // the first level's entry
  EXPECT_EQ(module_->Levels().Current(), 0);
  EXPECT_TRUE(dock_->Shown().table);
  items.clear();
  dock_->fmeReports->GetSelectedItems(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(std::string(items[0]->GetName()), drilled);
  dock_->btnDownClick();
  EXPECT_EQ(module_->Levels().GetCount(), 2);
  EXPECT_EQ(module_->Levels().GetLevel(1), second);
  EXPECT_EQ(module_->Levels().Current(), 1);

  // Individual hits from the drop-down, third from last.
  const int32_t count = dock_->cboLocations->Items()->Count();
  dock_->LocationSelected(count - 3);
  EXPECT_TRUE(dock_->Shown().hits);
  EXPECT_TRUE(dock_->fmeHits->isVisible());
  EXPECT_EQ(dock_->GetLocationText(), "Summaries | " + drilled + " | Individual hits");
  EXPECT_EQ(dock_->cboLocations->currentIndex(), count - 3);
  Shot("SummariesHits");

  // The storage closed: a refresh drops the levels and shows the guide.
  open_->Clear();
  dock_->UpdateControls();
  EXPECT_EQ(module_->Levels().GetCount(), 0);
  EXPECT_TRUE(dock_->Shown().guide);
}

}  // namespace
