// The summaries dock walked offscreen over a fixture storage: the message
// and the switch to Storages without a storage; the analysis wizard, the
// analysis, the overview, a double click into a table, a drill with Enter,
// back to the parent level from the drop-down with the drilled rows
// selected, and the individual hits. Pictures of the guide, the overview,
// the table with its chart and the hits.

#include "views/summaries/SummariesDocks.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/Guides.h"
#include "app/modules/ResolveModules.h"
#include "app/content/ContentActions.h"
#include "app/Settings.h"
#include "controls/LifeCycles.h"
#include "controls/QelActions.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "controls/ComboBoxes.h"
#include "controls/ComboItems.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/inputs/GenericFiles.h"
#include "model/selection/Catalogues.h"
#include "model/selection/Profiles.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringSets.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/Storages.h"
#include "model/storage/StorageNames.h"
#include "model/summaries/Levels.h"
#include "model/summaries/Locations.h"
#include "model/summaries/SummaryViews.h"
#include "reports/charts/Charts.h"
#include "reports/engines/SummaryActions.h"
#include "reports/tasks/ExportModules.h"
#include "reports/tasks/Paths.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/ReportModules.h"
#include "reports/templates/Styles.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/ShellTesting.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/reports/engines/EngineTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/summaries/RecordingBrowses.h"
#include "views/analysis/AnalysisWizards.h"
#include "views/docks/DesktopOpeners.h"
#include "views/docks/DockNavigators.h"
#include "views/home/HomeDocks.h"
#include "views/import/StorageFrames.h"
#include "views/summaries/ChartFrames.h"
#include "views/summaries/HitFrames.h"
#include "views/summaries/OverviewFrames.h"
#include "views/summaries/ReportFrames.h"
#include "views/summaries/ResolveIPsDialogs.h"
#include "views/reports/ExportWizards.h"
#include "views/summaries/ViewFrames.h"

namespace {

constexpr QSize kSummariesDockSize(1024, 700);
constexpr uint32_t kSummariesChartColour = 0x3080C0;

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
    module_->SetContentEngine(MakeRef<TContentEngine>());
    settings_->ProgramPaths().SetMatch("Temp", temp_.Path());
    dock_ = CreateInitialised<TdckSummaries>();
    dock_->ReportModuleSource = [this] { return module_.get(); };
    dock_->DrilldownModuleSource = [this] { return drilldowns_.get(); };
    TDockContext context;
    context.settings = settings_.get();
    context.history = history_.get();
    context.guides = guides_.get();
    context.owner = &owner_;
    context.colour_pale = 0xF5F3F3;
    context.colour_normal = kSummariesChartColour;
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

  // A storage of 60 hits (the first with captured content) analysed with
  // the first style: the overview shows.
  void Analysed() {
    TRef<TStorage> storage = WriteStorage("A.Storage", {{45000, 0, 60}}, 45000);
    storage->Open();
    open_->Add(AdvLink(storage.get()));
    task_->StorageNames().AddNew(storage->Path(), false);
    ASSERT_TRUE(dock_->RunAnalysis());
    ASSERT_TRUE(dock_->Shown().overview);
  }
  TQelGroup& PadGroup(const char* name) {
    TQelGroups& groups = dock_->padTasks->Groups();
    for (int32_t i = 0; i < groups.Count(); ++i) {
      if (groups.GetItem(i)->Name == name) return *groups.GetItem(i);
    }
    ADD_FAILURE() << "no group " << name;
    return *groups.GetItem(0);
  }
  // The overview row of the first level's summary of that name.
  void OpenSummary(const char* name) {
    const TLevel* first = module_->Levels().GetFirst();
    for (int32_t row = 0; row < first->CountNonEmpty(); ++row) {
      if (first->GetSummary(first->IndexOfNonEmpty(row))->GetName() == name) {
        dock_->fmeOverviewOpenRow(row);
        ASSERT_TRUE(dock_->Shown().table);
        return;
      }
    }
    FAIL() << "no summary " << name;
  }
  TQelView& Table() { return *dock_->fmeReports->fmeViews->vewViews; }
  void SelectRows(int32_t first, int32_t last) {
    Table().ClearSelection(true);
    dock_->fmeReports->FocusRow(first);
    Table().SelectRange(first, last);
    dock_->RefreshTaskpad();
  }

  support_testing::TTempFolder temp_;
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


// Down and the overview's "Drilldown" open the selected row's summary, as a
// double click does, not the summary that happened to be current.
TEST_F(SummariesDock, DownFromTheOverviewOpensTheSelectedRow) {
  Analysed();
  TLevel* first = module_->Levels().GetFirst();
  ASSERT_GE(first->CountNonEmpty(), 3);
  // The summary current before Down, if any.
  const TSummaries* before = first->GetCurrentSummaries();
  const std::string current = before ? std::string(before->GetName()) : std::string();
  TQelView& overview = *dock_->fmeOverview->vewOverview;
  struct TDownCase {
    const char* how;
    std::function<void()> go_down;
  };
  const TDownCase cases[] = {
      {"Down button", [this] { dock_->btnDown->trigger(); }},
      {"overview popup", [this] { dock_->mnuOverviewDown->trigger(); }},
  };
  for (const TDownCase& c : cases) {
    SCOPED_TRACE(c.how);
    dock_->GoToRoot();
    ASSERT_TRUE(dock_->Shown().overview);
    // The last row, whose summary is not the current one.
    int32_t row = first->CountNonEmpty() - 1;
    while (row > 0 && std::string(first->GetSummary(first->IndexOfNonEmpty(row))->GetName()) == current)
      --row;
    const std::string wanted(first->GetSummary(first->IndexOfNonEmpty(row))->GetName());
    ASSERT_NE(wanted, current);
    overview.ClearSelection(true);
    overview.SetItemIndex(row);
    overview.Select(row);
    dock_->RefreshTaskpad();
    ASSERT_TRUE(dock_->btnDown->isEnabled());
    c.go_down();
    ASSERT_TRUE(dock_->Shown().table);
    EXPECT_EQ(std::string(first->GetCurrentSummaries()->GetName()), wanted);
    first->SetCurrent(first->IndexOfName(current));
  }
  // Nothing selected: the overview stays.
  dock_->GoToRoot();
  overview.ClearSelection(true);
  dock_->btnDownClick();
  EXPECT_TRUE(dock_->Shown().overview);
}

// Each summary of the first analysis shows its column headers whole, the
// sort column's beside its arrow, also after a click sorts by another
// column; a width the user gave a column stays through a refresh.
TEST_F(SummariesDock, EverySummaryTableShowsItsHeadersWhole) {
  Analysed();
  const TLevel* first = module_->Levels().GetFirst();
  for (int32_t row = 0; row < first->CountNonEmpty(); ++row) {
    const std::string name(first->GetSummary(first->IndexOfNonEmpty(row))->GetName());
    SCOPED_TRACE(name);
    dock_->GoToRoot();
    dock_->fmeOverviewOpenRow(row);
    ASSERT_TRUE(dock_->Shown().table);
    EXPECT_EQ(view_testing::SqueezedColumns(*dock_), std::vector<std::string>{});
    const TQelColumns& columns = *Table().Columns();
    int32_t other = columns.Count() - 1;
    while (other > 0 && (!columns.GetColumn(other)->Visible ||
                         other == dock_->fmeReports->fmeViews->GetSortColumn()))
      --other;
    Table().OnColumnClick(&Table(), columns.GetColumn(other));
    EXPECT_EQ(view_testing::SqueezedColumns(*dock_), std::vector<std::string>{})
        << "sorted by column " << other;
  }
  Shot("SummariesTableHeaders");

  view_testing::DragColumnEdge(Table(), TSummaryView::kNameColumn, 60);
  const TQelColumn& dragged = *Table().Columns()->GetColumn(TSummaryView::kNameColumn);
  const int32_t width = dragged.Width;
  dock_->UpdateControls();
  EXPECT_EQ(dragged.Width, width);
}

// The URLs of a site that share a long beginning are told apart: below
// the site the URLs summary shows each whole, and the other columns' texts,
// with room to spare on a desktop's screen; so do the site's individual
// hits.
TEST_F(SummariesDock, TheUrlsAndHitsOfASiteShowTheirTextsWhole) {
  const char* const pages[] = {"installing", "configuring-the-proxy", "reports-and-schedules",
                               "troubleshooting"};
  TRef<TStorage> storage =
      WriteStorageWith("Urls.Storage", [&](TStorage&, THitStore& store, THit& hit) {
        for (int n = 0; n < 40; ++n) {
          storage_testing::FillHit(hit, n);
          hit.ApplyURL("http://docs.example.net/manual/administration/" + std::string(pages[n % 4]) +
                       "/page-" + std::to_string(n % 10) + ".html");
          store.SelectDay(45000);
          store.WriteHit(hit);
        }
      });
  storage->Open();
  open_->Add(AdvLink(storage.get()));
  task_->StorageNames().AddNew(storage->Path(), false);
  ASSERT_TRUE(dock_->RunAnalysis());
  dock_->resize(view_testing::kDesktopScreen);
  OpenSummary("Sites");
  dock_->fmeReports->FocusRow(0);
  Table().setFocus();
  QTest::keyClick(&Table(), Qt::Key_Return);
  const TLevel* site = module_->Levels().GetCurrent();
  ASSERT_EQ(module_->Levels().Current(), 1);
  int32_t urls = -1;
  for (int32_t row = 0; row < site->CountNonEmpty(); ++row) {
    if (site->GetSummary(site->IndexOfNonEmpty(row))->GetName() == "URLs") urls = row;
  }
  ASSERT_GE(urls, 0);
  dock_->fmeOverviewOpenRow(urls);
  ASSERT_TRUE(dock_->Shown().table);
  QApplication::processEvents();
  EXPECT_GT(Table().ItemCount(), 10);
  EXPECT_EQ(view_testing::SqueezedColumns(*dock_), std::vector<std::string>{});
  EXPECT_EQ(view_testing::CutCells(*dock_), std::vector<std::string>{});
  EXPECT_LE(Table().TotalWidth(), Table().viewport()->width());
  EXPECT_FALSE(view_testing::SaveScreenshot(*dock_, "summaries", "SummariesUrls",
                                            view_testing::kDesktopScreen)
                   .empty());

  dock_->LocationSelected(dock_->cboLocations->Items()->Count() - 3);
  ASSERT_TRUE(dock_->Shown().hits);
  QApplication::processEvents();
  EXPECT_EQ(view_testing::SqueezedColumns(*dock_), std::vector<std::string>{});
  EXPECT_EQ(view_testing::CutCells(*dock_), std::vector<std::string>{});
  EXPECT_FALSE(view_testing::SaveScreenshot(*dock_, "summaries", "SummariesSiteHits",
                                            view_testing::kDesktopScreen)
                   .empty());
}

TEST_F(SummariesDock, TaskPadAliasesCopiesAndTheDrilldownSubmenu) {
  Analysed();
  OpenSummary("Users");
  const TSummaries* users = module_->Levels().GetCurrent()->GetCurrentSummaries();
  ASSERT_EQ(std::string(users->GetName()), "Users");

  // Groups in their order; what the table shows decides which are shown.
  std::vector<std::string> names;
  for (int32_t i = 0; i < dock_->padTasks->Groups().Count(); ++i)
    names.push_back(dock_->padTasks->Groups().GetItem(i)->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Summaries", "Aliases", "Profiles", "Advanced", "Details"}));
  EXPECT_TRUE(PadGroup("Advanced").Visible);
  EXPECT_FALSE(PadGroup("Aliases").Visible);  // no alias group applies to users yet
  EXPECT_FALSE(PadGroup("Profiles").Visible);
  EXPECT_TRUE(PadGroup("Details").Visible);
  EXPECT_NE(PadGroup("Details").Description.find("<b>Storages: </b>"), std::string::npos);

  // An alias group for users, its name holding "&": "None" first, marked
  // while nothing groups the table; a click groups the table by it.
  auto* staff = AdvCast<TGroupAliases>(catalogue_->ForceGroup("Staff & Guests"));
  ASSERT_NE(staff, nullptr);
  staff->Drilldowns().Include("Users");
  dock_->RefreshTaskpad();
  TQelGroup& aliases = PadGroup("Aliases");
  ASSERT_TRUE(aliases.Visible);
  ASSERT_EQ(aliases.Actions.Count(), 2);
  EXPECT_EQ(aliases.Actions.GetItem(0)->Name, "None");
  EXPECT_EQ(aliases.Actions.GetItem(1)->Name, "Staff && Guests");
  EXPECT_EQ(aliases.Actions.GetItem(0)->Image, 5);
  EXPECT_EQ(aliases.Actions.GetItem(1)->Image, 4);
  aliases.Actions.GetItem(1)->Click();
  EXPECT_EQ(dock_->fmeReports->GetAliasName(), "Staff & Guests");
  EXPECT_EQ(PadGroup("Aliases").Actions.GetItem(1)->Image, 5);
  EXPECT_EQ(PadGroup("Aliases").Actions.GetItem(0)->Image, 4);
  EXPECT_EQ(PadGroup("Advanced").Actions.GetItem(1)->Name, "Resolve Staff && Guests");
  PadGroup("Aliases").Actions.GetItem(0)->Click();
  EXPECT_EQ(dock_->fmeReports->GetAliasName(), "");
  EXPECT_EQ(PadGroup("Advanced").Actions.GetItem(0)->Name, "Resolve User IPs");

  // "&Copy": one CR LF line per selected row, its visible cells joined by
  // ", "; "C&opy %s": the names, the caption singular under two rows.
  ASSERT_GE(Table().ItemCount(), 4);
  SelectRows(1, 3);
  dock_->pmReportsPopup();
  EXPECT_TRUE(dock_->mnuCopy->isEnabled());
  EXPECT_EQ(dock_->mnuCopySpecific->text().toStdString(), "C&opy Users");
  dock_->mnuCopyClick();
  const std::string copied = QApplication::clipboard()->text().toStdString();
  int32_t visible = 0;
  for (int32_t c = 0; c < Table().Columns()->Count(); ++c) visible += Table().Columns()->GetColumn(c)->Visible;
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = copied.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(copied.substr(at, end - at));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(copied.size(), copied.rfind("\r\n") + 2);
  for (const std::string& line : lines) {
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), visible - 1) << line;
    EXPECT_NE(line.find("user"), std::string::npos) << line;
  }
  dock_->mnuCopySpecificClick();
  const std::string named = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(std::count(named.begin(), named.end(), '\n'), 3);
  EXPECT_EQ(named.substr(0, 4), "user");
  SelectRows(2, 2);
  dock_->pmReportsPopup();
  EXPECT_EQ(dock_->mnuCopySpecific->text().toStdString(), "C&opy User");

  // The Drilldown submenu: every drilldown, then the hits and page views;
  // an item drills into the summary of its drilldown.
  const TDrilldowns& drilldowns = drilldowns_->Drilldowns();
  const QList<QAction*> items = dock_->pmDrilldowns->actions();
  ASSERT_EQ(items.size(), drilldowns.Count() + 2);
  EXPECT_EQ(items[drilldowns.Count()]->text().toStdString(), "Individual hits");
  EXPECT_EQ(items[drilldowns.Count() + 1]->text().toStdString(), "Page Views");
  EXPECT_TRUE(items[drilldowns.Count()]->isVisible());
  EXPECT_TRUE(dock_->pmDrilldowns->menuAction()->isEnabled());
  int32_t sites = -1;
  for (int32_t i = 0; i < drilldowns.Count(); ++i) {
    if (drilldowns.GetDrilldown(i)->GetName() == "Sites" && items[i]->isVisible()) sites = i;
  }
  ASSERT_GE(sites, 0);
  items[sites]->trigger();
  ASSERT_EQ(module_->Levels().Current(), 1);
  EXPECT_EQ(std::string(module_->Levels().GetCurrent()->GetCurrentSummaries()->GetName()), "Sites");
  EXPECT_TRUE(dock_->Shown().table);
}

TEST_F(SummariesDock, ChartClicksAndBlockLists) {
  Analysed();
  OpenSummary("Users");

  // A right click on a bar pops the table's menu at the mouse; a left one
  // drills into the bar's row.
  dock_->fmeReportschReportClick(Qt::RightButton, 2, dock_->mapToGlobal(QPoint(200, 300)));
  EXPECT_TRUE(dock_->pmReports->isVisible());
  EXPECT_EQ(Table().ItemIndex(), 2);
  dock_->pmReports->close();
  EXPECT_EQ(module_->Levels().GetCount(), 1);
  dock_->fmeReportschReportClick(Qt::LeftButton, 2, QPoint());
  ASSERT_EQ(module_->Levels().GetCount(), 2);
  EXPECT_EQ(module_->Levels().Current(), 1);

  // A link in a name cell drills into its row.
  dock_->GoUp();
  ASSERT_EQ(module_->Levels().Current(), 0);
  SelectRows(3, 3);
  Table().OnLink(&Table(), 3, "item");
  EXPECT_EQ(module_->Levels().Current(), 1);

  // Up from a drilled level: its parent's table with the drilled row.
  const std::string drilled(module_->Levels().GetLevel(1)->Name());
  dock_->GoUp();
  EXPECT_EQ(module_->Levels().Current(), 0);
  EXPECT_TRUE(dock_->Shown().table);
  ASSERT_NE(dock_->fmeReports->GetFocusedItem(), nullptr);
  EXPECT_EQ(std::string(dock_->fmeReports->GetFocusedItem()->GetName()), drilled);

  // The hosts file: Cancel at the address writes nothing; OK maps every
  // selected name to the address, and the row without a name is left out
  // and told.
  const std::string hosts = temp_.Path() + "blocked-hosts";
  const auto choose_file = [hosts](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    ASSERT_NE(files, nullptr);
    files->selectFile(QString::fromStdString(hosts));
    dialog.accept();
  };
  SelectRows(0, 2);
  PushModalScript(choose_file);
  std::string preset;
  PushModalScript([&preset](QDialog& dialog) {
    auto* prompt = qobject_cast<QInputDialog*>(&dialog);
    ASSERT_NE(prompt, nullptr);
    preset = prompt->textValue().toStdString();
    prompt->reject();
  });
  dock_->mnuHostsFileClick();
  EXPECT_EQ(preset, "0.0.0.0");
  EXPECT_FALSE(std::filesystem::exists(hosts));
  EXPECT_EQ(PendingModalScripts(), 0);

  PushModalScript(choose_file);
  PushModalScript([](QDialog& dialog) { qobject_cast<QInputDialog*>(&dialog)->accept(); });
  std::string told;
  PushModalScript([&told, this](QDialog& dialog) {
    if (module_->Synopsis().Count() > 0) told = module_->Synopsis().GetChild(0)->Name();
    dialog.reject();
  });
  dock_->mnuHostsFileClick();
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_EQ(told.substr(0, 40), "1 items that are not host names were lef");
  const std::string written = support_testing::ReadWholeFile(hosts);
  // One of the three rows is the hits without a user: its name is no host.
  const std::vector<std::string> names = dock_->fmeReports->fmeViews->GetSelectedNames();
  ASSERT_EQ(names.size(), 3u);
  int32_t mapped = 0;
  for (const std::string& name : names) {
    if (name.rfind("user", 0) != 0) continue;
    ++mapped;
    EXPECT_NE(written.find("0.0.0.0\t" + name + "\r\n"), std::string::npos) << name;
  }
  EXPECT_EQ(mapped, 2);
}

// The table's chart is drawn in the settings' "ColourNormal".
TEST_F(SummariesDock, TheChartTakesTheNormalColour) {
  Analysed();
  OpenSummary("Users");
  EXPECT_EQ(static_cast<uint32_t>(dock_->fmeReports->fmeChart->Chart()->Colour), kSummariesChartColour);
}

// The hits' column headers follow the analysis: a web-only style names the
// user "User", a mixed one "User / Sender".
TEST_F(SummariesDock, HitHeadersFollowTheAnalysisStyle) {
  struct TCaptionCase {
    std::vector<std::string_view> summaries;
    const char* user_header;
  };
  const TCaptionCase cases[] = {
      {{"Users", "Sites"}, "User"},
      {{"Users", "Sites", "Senders"}, "User / Sender"},
  };
  for (const TCaptionCase& c : cases) {
    SCOPED_TRACE(c.user_header);
    TStyle& style = task_->Style();
    style.Clear();
    style.IncludeArray(c.summaries);
    if (module_->Levels().GetCount() == 0) {
      Analysed();
    } else {
      // From the overview: the hits frame lets go of the hits first.
      dock_->GoToRoot();
      ASSERT_TRUE(dock_->RunAnalysis());
    }
    OpenSummary("Users");
    dock_->fmeReports->FocusRow(1);
    dock_->RefreshTaskpad();
    dock_->mnuHitsClick();
    ASSERT_TRUE(dock_->Shown().hits);
    std::vector<std::string> headers;
    const TQelColumns& columns = *dock_->fmeHits->vewHits->Columns();
    for (int32_t i = 0; i < columns.Count(); ++i) {
      if (columns.GetColumn(i)->Visible) headers.push_back(columns.GetColumn(i)->Header);
    }
    EXPECT_NE(std::find(headers.begin(), headers.end(), c.user_header), headers.end());
  }
}

// The dock hands the browse module to the hits: a double click or
// "Browse..." opens the hit's address; a browser that cannot be started is
// told in the window.
TEST_F(SummariesDock, HitsBrowseThroughTheBrowseModule) {
  TRef<TRecordingBrowse> browse(new TRecordingBrowse());
  dock_->BrowseModuleSource = [&browse] { return browse.get(); };
  Analysed();
  OpenSummary("Sites");
  dock_->fmeReports->SelectByName("host0.example");
  dock_->RefreshTaskpad();
  dock_->mnuHitsClick();
  ASSERT_TRUE(dock_->Shown().hits);
  dock_->fmeHits->FocusFirstRow();
  const std::string url = dock_->fmeHits->GetFocusedURL();
  ASSERT_EQ(url.rfind("http://host0.example/", 0), 0u) << url;

  TQelView* hits = dock_->fmeHits->vewHits;
  hits->OnDblClick(hits);
  dock_->fmeHits->mnuBrowse->trigger();
  EXPECT_EQ(browse->opened, (std::vector<std::string>{url, url}));
  EXPECT_TRUE(ui_.boxes.empty());

  browse->starts = false;
  dock_->fmeHits->mnuBrowse->trigger();
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_NE(ui_.boxes[0].message.find(url), std::string::npos);
  EXPECT_NE(ui_.boxes[0].message.find("could not be opened"), std::string::npos);
}

TEST_F(SummariesDock, HitsContentPageViewsAndTheDropDown) {
  Analysed();
  OpenSummary("Sites");
  dock_->fmeReports->SelectByName("host0.example");  // its first hit holds content
  dock_->RefreshTaskpad();
  dock_->btnDownClick();
  ASSERT_EQ(std::string(module_->Levels().GetCurrent()->Name()), "host0.example");
  ASSERT_EQ(module_->Levels().Current(), 1);

  // The drop-down open below the first level: parents, summaries, hits,
  // page views, guide.
  dock_->cboLocations->showPopup();
  QWidget* popup = dock_->cboLocations->view()->window();
  ASSERT_TRUE(popup->isVisible());
  EXPECT_FALSE(view_testing::SaveScreenshot(*popup, "summaries", "SummariesDropDown", popup->size()).empty());
  dock_->cboLocations->hidePopup();

  // The individual hits with the captured content of the first one.
  const int32_t count = dock_->cboLocations->Items()->Count();
  dock_->LocationSelected(count - 3);
  ASSERT_TRUE(dock_->Shown().hits);
  dock_->fmeHits->FocusFirstRow();
  int32_t with_content = -1;
  for (int32_t row = 0; row < dock_->fmeHits->vewHits->ItemCount() && with_content < 0; ++row) {
    dock_->fmeHits->vewHits->SetItemIndex(row);
    if (dock_->fmeHits->FocusedHitHasContent()) with_content = row;
  }
  ASSERT_GE(with_content, 0);
  dock_->PreviewContent();
  const std::string preview = dock_->ContentPreviewPath();
  EXPECT_EQ(preview.substr(0, temp_.Path().size() + 7), temp_.Path() + "Content");
  EXPECT_EQ(preview.substr(preview.size() - 6), "/Index");
  EXPECT_EQ(std::filesystem::status(std::filesystem::path(preview).parent_path()).permissions() &
                std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  ASSERT_TRUE(std::filesystem::exists(preview));
  dock_->RefreshTaskpad();
  EXPECT_TRUE(dock_->Pad().save_content);
  Shot("SummariesHitsContent");

  // The same hit again: the preview is not written again.
  std::filesystem::remove(preview);
  std::ofstream(preview) << "kept";
  dock_->PreviewContent();
  EXPECT_EQ(support_testing::ReadWholeFile(preview), "kept");

  // "Save selected content": the dialog offers the raw content's name.
  const std::string saved = temp_.Path() + "saved-content";
  PushModalScript([saved](QDialog& dialog) {
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->objectName().toStdString(), "sdContent");
    files->selectFile(QString::fromStdString(saved));
    dialog.accept();
  });
  dock_->mnuContentClick();
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_TRUE(std::filesystem::exists(saved) || std::filesystem::exists(saved + ".html"));

  // The page views, then Up to the level's parent.
  dock_->LocationSelected(count - 2);
  ASSERT_TRUE(dock_->Shown().pages);
  EXPECT_EQ(dock_->GetLocationText(), "Summaries | " + std::string(module_->Levels().GetCurrent()->Name()) + " | Page Views");
  Shot("SummariesPageViews");
  dock_->GoUp();
  EXPECT_EQ(module_->Levels().Current(), 0);
  dock_->GoUp();  // the first level's table: the overview
  EXPECT_TRUE(dock_->Shown().overview);
}

TEST_F(SummariesDock, ApplyProfilesAfterAUsersHitsLetsGoOfTheFreedPath) {
  Analysed();
  OpenSummary("Users");
  dock_->fmeReports->FocusRow(1);  // the first row holds the hits without a user
  dock_->RefreshTaskpad();
  // Right-click, Drilldown, Individual hits.
  dock_->pmReportsPopup();
  const QList<QAction*> items = dock_->pmDrilldowns->actions();
  const int32_t hits_item = drilldowns_->Drilldowns().Count();
  ASSERT_GT(items.size(), hits_item);
  ASSERT_EQ(items[hits_item]->text().toStdString(), "Individual hits");
  items[hits_item]->trigger();
  ASSERT_TRUE(dock_->Shown().hits);
  dock_->fmeHits->FocusFirstRow();
  ASSERT_GT(dock_->fmeHits->vewHits->ItemCount(), 0);
  dock_->RefreshTaskpad();

  // "Apply profiles": the new analysis frees the levels the hits came from
  // while the dock is busy; the frames let go before the pad is refreshed.
  dock_->mnuApplyProfiles();
  EXPECT_FALSE(dock_->IsBusy());
  EXPECT_TRUE(dock_->Shown().overview);
  EXPECT_EQ(module_->Levels().GetCount(), 1);
  EXPECT_EQ(dock_->fmeHits->View().GetHitCount(), 0);
  EXPECT_GT(dock_->fmeOverview->vewOverview->ItemCount(), 0);
}

TEST_F(SummariesDock, GuideLinksAndTheProfilesQuestion) {
  // Nothing open: the guide's commands say why they cannot run.
  dock_->DoGuideLink("lastAnalysis");
  dock_->DoGuideLink("hideguide");
  ASSERT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(ui_.boxes[0].message,
            "There is no existing analysis to re-run. You must conduct a new analysis");
  EXPECT_EQ(ui_.boxes[1].message, "There is no data available. Please open a Storage.");
  dock_->DoGuideLink("Aliases");
  EXPECT_EQ(owner_.switched, std::vector<std::string>{"Aliases"});

  // "Import log files" runs the storages' import once that dock is active.
  TDockNavigator storages("Storages");
  owner_.active = &storages;
  int32_t imports = 0;
  std::function<void()> previous = TdckHome::StoragesImportCommand();
  TdckHome::StoragesImportCommand() = [&imports] { ++imports; };
  dock_->btnImportLogs();
  TdckHome::StoragesImportCommand() = previous;
  owner_.active = &dock_->Navigator();
  EXPECT_EQ(owner_.switched.back(), "Storages");
  EXPECT_EQ(imports, 1);

  // Profiles changed after an analysis that computes them: asked once
  // activated, and Yes runs the analysis again.
  for (int32_t i = 0; i < drilldowns_->Styles().Count(); ++i) {
    const TStyle* style = drilldowns_->Styles().GetStyle(i);
    if (style->IndexOf("Profiles") >= 0) task_->Style().Assign(style);
  }
  Analysed();
  ASSERT_NE(module_->Levels().GetFirst()->GetSummariesByName("Profiles"), nullptr);
  // With an analysis the guide's own link hides it.
  dock_->Navigator().ShowGuide();
  ASSERT_TRUE(dock_->Shown().guide);
  dock_->DoGuideLink("hideguide");
  EXPECT_TRUE(dock_->Shown().overview);
  TRef<TProfiles> profiles = MakeRef<TProfiles>();
  module_->SetProfiles(profiles.get());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // a later clock reading
  profiles->AddInclude("News", "news");
  ASSERT_GT(profiles->Modified(), module_->AnalysedAt());
  dock_->RefreshTaskpad();
  EXPECT_TRUE(PadGroup("Profiles").Visible);
  bool allowed = false;
  dock_->AskToApplyProfilesSource = [&allowed] { return allowed; };
  ui_.boxes.clear();
  dock_->Activate();
  EXPECT_TRUE(ui_.boxes.empty());
  allowed = true;
  ui_.answers.push_back(TModalResult::No);
  dock_->Activate();
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, kApplyProfilesQuestion);
  const TDateTime before = module_->AnalysedAt();
  EXPECT_EQ(module_->AnalysedAt(), before);
  ui_.answers.push_back(TModalResult::Yes);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  dock_->Activate();
  EXPECT_GT(module_->AnalysedAt(), before);
  ui_.boxes.clear();
  dock_->Activate();  // applied: not asked again
  EXPECT_TRUE(ui_.boxes.empty());
}


TEST_F(SummariesDock, ResolveExportAndTheKeptSettings) {
  Analysed();
  OpenSummary("Users");
  auto* staff = AdvCast<TGroupAliases>(catalogue_->ForceGroup("Staff"));
  staff->Drilldowns().Include("Users");

  // Resolve IP addresses: the dialog offers the groups for users; after OK
  // the chosen one also applies to users and the module runs on them.
  TRef<TResolveModule> resolve = MakeRef<TResolveModule>();
  resolve->SetCatalogue(catalogue_.get());
  dock_->ResolveModuleSource = [&resolve] { return resolve.get(); };
  dock_->RefreshTaskpad();
  EXPECT_TRUE(dock_->Pad().resolve_ips);
  std::string offered;
  PushModalScript([&offered](QDialog& dialog) {
    auto* resolve_dialog = qobject_cast<TdlgResolveIPs*>(&dialog);
    ASSERT_NE(resolve_dialog, nullptr);
    offered = resolve_dialog->cboAliases->currentText().toStdString();
    resolve_dialog->cboAliases->setEditable(true);
    resolve_dialog->cboAliases->setEditText(QStringLiteral("Resolved hosts"));
    dialog.accept();
  });
  std::string told;
  PushModalScript([&told, &resolve](QDialog& dialog) {
    if (resolve->Synopsis().Count() > 0) told = resolve->Synopsis().GetChild(0)->Name();
    dialog.reject();
  });
  dock_->mnuResolveClick();
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_EQ(offered, "Staff");
  auto* resolved = AdvCast<TGroupAliases>(catalogue_->FindGroup("Resolved hosts"));
  ASSERT_NE(resolved, nullptr);
  EXPECT_TRUE(resolved->Drilldowns().Exists("Users"));
  EXPECT_FALSE(told.empty());
  EXPECT_EQ(resolve->Summaries(), nullptr);  // the table's collection is not kept
  EXPECT_FALSE(dock_->IsBusy());

  // Export: shown with an export module; the wizard is titled after the
  // view, and Cancel exports nothing.
  TRef<TExportModule> exporter = MakeRef<TExportModule>();
  TRef<TPublishTask> publish = MakeRef<TPublishTask>();
  exporter->SetPublishTask(publish.get());
  dock_->ExportModuleSource = [&exporter] { return exporter.get(); };
  dock_->RefreshTaskpad();
  EXPECT_TRUE(dock_->Pad().export_all);
  EXPECT_TRUE(dock_->Pad().export_current);
  std::string title;
  PushModalScript([&title](QDialog& dialog) {
    auto* wizard = qobject_cast<TwizExport*>(&dialog);
    if (!wizard) wizard = dialog.findChild<TwizExport*>();
    ASSERT_NE(wizard, nullptr);
    title = wizard->DocumentName();
    dialog.reject();
  });
  dock_->mnuExportClick();
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_EQ(title, "Users Export");
  EXPECT_EQ(exporter->Title(), "");

  // Up through the tool bar: from the table to the overview, then home.
  dock_->btnUp->trigger();
  EXPECT_TRUE(dock_->Shown().overview);

  // "ShowContent" is loaded into the hits and saved back.
  settings_->ShowContent = false;
  dock_->LoadControls();
  EXPECT_FALSE(dock_->fmeHits->ShowContent());
  dock_->fmeHits->btnToggleContent->click();
  settings_->ShowContent = false;
  dock_->SaveControls();
  EXPECT_TRUE(settings_->ShowContent);
}


// An export shown in the desktop's viewer, as the wizard offers by default:
// a viewer that cannot show it is told, by the report's file, once the
// export has ended.
TEST_F(SummariesDock, AnExportTheDesktopCannotShowIsTold) {
  support_testing::TTempFolder session;
  support_testing::TRecordingOpener opener;
  support_testing::TEnvironmentScope desktop{{"XDG_CONFIG_HOME", session.Path() + "config"},
                                             {"DISPLAY", ":99"},
                                             {"OPENER_EXIT", "3"}};
  volumes_testing::RegisterReportViewer(REPORT_VIEWER_LIBRARY);
  TDesktopOpenerWatch watch(dock_.get());
  Analysed();
  OpenSummary("Users");
  TRef<TExportModule> exporter = MakeRef<TExportModule>();
  TRef<TPublishTask> publish = MakeRef<TPublishTask>();
  publish->Format = 0;
  publish->Prefix = false;
  publish->Display().SetEnabled(true);
  exporter->SetPublishTask(publish.get());
  exporter->SetReportsFolder(session.Path() + "Reports");
  dock_->ExportModuleSource = [&exporter] { return exporter.get(); };
  PushModalScript([](QDialog& dialog) { dialog.accept(); });
  dock_->mnuExportClick();
  const std::string report = session.Path() + "Reports/Users Export.vxr";
  ASSERT_TRUE(std::filesystem::exists(report));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ui_.boxes.empty() && std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "\"" + report +
                                      "\" could not be opened: no program is set to open it "
                                      "(xdg-open found none).");
  EXPECT_EQ(opener.Runs(), (support_testing::TOpenerRuns{{"vorlex:" + report}}));
}

TEST_F(SummariesDock, StopEndsARunningAnalysis) {
  TRef<TStorage> storage = WriteStorage("A.Storage", {{45000, 0, 60}, {45001, 0, 60}});
  storage->Open();
  open_->Add(AdvLink(storage.get()));
  task_->StorageNames().AddNew(storage->Path(), false);
  module_->SummaryEngine().SetSleepInterval(50);
  // Stop pressed while the analysis runs (the action pumps the events).
  bool stop_enabled = false;
  QTimer::singleShot(0, dock_.get(), [this, &stop_enabled] {
    stop_enabled = dock_->btnStop->isEnabled();
    dock_->btnStop->trigger();
  });
  dock_->mnuRerunClick();
  EXPECT_TRUE(stop_enabled);
  EXPECT_FALSE(dock_->IsBusy());
  EXPECT_FALSE(dock_->btnStop->isEnabled());
  EXPECT_EQ(dock_->StatusText().rfind("Interrupted after", 0), 0u) << dock_->StatusText();
}

}  // namespace
