// The import wizard road as the main window's storages dock runs it,
// offscreen over the real loader library: the dock's commands and Tools |
// Import Wizard open the scripted wizard, the dock shows the new storage,
// imports on the input module's worker with its progress, shows the inputs
// summary and the issues, and moves to the summaries after an analysis.

#include "views/storages/StoragesDockWizards.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/AnalysisModules.h"
#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "model/selection/Synopses.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/Storages.h"
#include "reports/tasks/DrilldownModules.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/Paths.h"
#include "reports/tasks/ReportModules.h"
#include "reports/templates/Styles.h"
#include "tests/foundation/compression/CompressionSamples.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/views/storages/WizardPrograms.h"
#include "tests/views/storages/WizardWalks.h"
#include "views/main/MainWindows.h"
#include "views/storages/InputsDialogs.h"
#include "views/storages/IssueDialogs.h"
#include "views/storages/IssueFrames.h"
#include "views/storages/StoragesDocks.h"

namespace {

namespace fs = std::filesystem;
using import_testing::SquidLinesWithBadOnes;
using storages_testing::TWizardWalk;
using storages_testing::Walk;
using storages_testing::WizardOf;

// Gives each test a prepared program, a shown main window and its storages dock. The dialogs are
// modal, so a test pushes one script per expected window before it starts the command; the scripts
// are used up in the order they were pushed, and the command returns after the dialogs have
// closed.
class StoragesDockWizardTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    view_testing::UseScreenshotFont();
    // The program has to be prepared before the window is created, and the pointers below are
    // borrowed from it, so nothing here deletes them.
    ASSERT_TRUE(program_.Prepare(*app_));
    storages_ = program_.storages;
    input_ = program_.input;
    folder_ = program_.folder;
    ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
    window_ = hooks_.MainWindow();
    // After the window, whose own message boxes it stands in for.
    ui_ = std::make_unique<support_testing::TRecordingUiServices>();
    window_->resize(900, 600);
    window_->show();
    window_->SelectDock(window_->IndexOfDockName("Storages"));
    // The cast gives null if another dock is active, and the assertion then stops the test before
    // its body can use dock_.
    dock_ = dynamic_cast<TdckStorages*>(window_->ActiveTalladorDock());
    ASSERT_NE(dock_, nullptr);
  }
  void TearDown() override {
    // Scripts left over, such as those meant never to run, are dropped first so they cannot answer
    // a dialog of the next test. The recorder goes after the window, so it still stands in for
    // message boxes while the window is being freed.
    ClearModalScripts();
    hooks_.FreeMainWindow();
    ui_.reset();
    MainWindowTest::TearDown();
  }
  // Kept out of SetUp because one test needs the program without any loader classes.
  void BindLoaders() { program_.BindLoaders(); }
  std::string WriteLog(const std::string& name, const std::string& text) {
    return program_.WriteLog(name, text);
  }
  std::string ActiveDockName() const {
    TdckTallador* dock = window_->ActiveTalladorDock();
    return dock ? dock->DockName() : std::string();
  }

  storages_testing::TWizardProgram program_;
  std::unique_ptr<support_testing::TRecordingUiServices> ui_;
  TStoragesModule* storages_ = nullptr;
  TInputModule* input_ = nullptr;
  std::string folder_;
  TfrmTallador* window_ = nullptr;
  TdckStorages* dock_ = nullptr;
};

TEST_F(StoragesDockWizardTest, ImportLogFilesMakesProxyAndShowsTheSummaryAndIssues) {
  BindLoaders();
  const std::string text = SquidLinesWithBadOnes(7, {1, 3, 5});
  // The same text is written plain and compressed, so one import reads both kinds of file. The bad
  // lines are what gives the issues window rows to show.
  const std::vector<std::string> logs = {WriteLog("proxy.log", text),
                                         WriteLog("proxy.log.gz", samples::GzipMember(text))};
  // Each script adds its name here, so the final comparison checks the order of the windows as
  // well as their number.
  std::string road;
  PushModalScript([&](QDialog& shown) {
    road += "wizard ";
    Walk(WizardOf(shown), {"Proxy", logs, true, false});
  });
  PushModalScript([&](QDialog& shown) {
    road += "summary ";
    auto& summary = dynamic_cast<TdlgInputs&>(shown);
    EXPECT_TRUE(summary.btnContinue->isVisible());
    // The dock stays busy while the summary is open: the import run counts as finished once that
    // window has been closed.
    EXPECT_TRUE(dock_->IsBusy());
    summary.btnReview->click();
  });
  PushModalScript([&](QDialog& shown) {
    road += "issues ";
    auto& issues = dynamic_cast<TdlgIssues&>(shown);
    EXPECT_GT(issues.fmeIssues->Rows().Count(), 0);
    issues.btnCancel->click();
  });
  // Leaving the issues brings the summary up again, and that second showing needs a script of its
  // own.
  PushModalScript([&](QDialog& shown) {
    road += "summary ";
    dynamic_cast<TdlgInputs&>(shown).btnClose->click();
  });
  // This returns after all four windows have closed, so the checks below see the finished import.
  dock_->mnuImportClick();
  EXPECT_EQ(road, "wizard summary issues summary ");
  // Nothing pending means that each script met its window. The depth back at zero shows that the
  // nested endings of the import were all unwound.
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_FALSE(dock_->IsBusy());
  EXPECT_EQ(dock_->EndDepth(), 0);

  const std::string path = folder_ + "Proxy.Storage";
  EXPECT_TRUE(fs::exists(path));
  ASSERT_NE(dock_->CurrentStorage(), nullptr);
  EXPECT_EQ(dock_->CurrentStorage()->Path(), path);
  EXPECT_EQ(dock_->GetLocationText(), "Storages | Proxy");
  EXPECT_GT(dock_->CurrentStorage()->GetHits(), 0u);
  EXPECT_EQ(app_->Settings().Loader, "Squid Proxy");
  // This follows the last value of the walk, false here. The test that imports "Busy" passes true
  // and expects the setting to be true.
  EXPECT_FALSE(app_->Settings().QuickAnalysis);
  EXPECT_EQ(app_->Settings().LastStorage, path);
  EXPECT_FALSE(app_->SettingsMissing());
}

TEST_F(StoragesDockWizardTest, WithoutLoaderClassesTheBoxShowsAndNothingStarts) {
  storages_->Load();  // an empty loader folder
  ASSERT_EQ(storages_->LoaderEngine().Registry().Count(), 0);
  storages_->Synopsis().Clear();  // what the load found is not the point
  // This script is a tripwire: it fails the test if a dialog opens. It should still be pending at
  // the end, which is why one remaining script is expected below.
  PushModalScript([](QDialog& shown) {
    ADD_FAILURE() << "no window was to show: " << shown.metaObject()->className() << " "
                  << shown.windowTitle().toStdString();
  });
  dock_->mnuImportClick();
  window_->mnuImportWizard->trigger();
  // One box for each of the two commands. The assertion comes before the loop, which would
  // otherwise pass without checking anything if no box had been recorded.
  ASSERT_EQ(ui_->boxes.size(), 2u);
  // Both roads tell where the libraries are looked for.
  for (const auto& box : ui_->boxes) {
    EXPECT_EQ(box.message, storages_->LoaderEngine().NoLoadersMessage());
    EXPECT_NE(box.message.find(PathIncludeTrailingDelimiter(
                  storages_->LoaderEngine().LibraryFolder())),
              std::string::npos);
  }
  EXPECT_EQ(PendingModalScripts(), 1);
  EXPECT_EQ(storages_->Storages().Count(), 0);
}

TEST_F(StoragesDockWizardTest, ToolsImportWizardImportsWithProgressThenShowsTheSummaries) {
  BindLoaders();
  TDrilldownModule* drilldowns = DrilldownModuleOf(*app_);
  ASSERT_NE(drilldowns, nullptr);
  drilldowns->Reset();  // the analysis styles, as the program loads them
  // Enough lines that the import is seen running.
  const std::string log = WriteLog("busy.log", SquidLinesWithBadOnes(120000, {}));
  // Starting from another dock proves that the menu command itself switches to the storages, which
  // the wizard's script checks as it opens.
  window_->SelectDock(window_->IndexOfDockName("Home"));
  PushModalScript([&](QDialog& shown) {
    EXPECT_EQ(ActiveDockName(), "Storages");
    Walk(WizardOf(shown), {"Busy", {log}, true, true});
  });
  // A second tripwire. An import that goes on to an analysis should skip the inputs summary, so
  // this script has to be left over.
  PushModalScript([](QDialog&) { ADD_FAILURE() << "no inputs summary before the analysis"; });
  bool seen_running = false;
  std::set<std::string> statuses;
  QTimer watch;
  // With an interval of zero the timer fires whenever the event loop is idle. It is the test's way
  // in while the menu command is still running and has not returned.
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (seen_running || !dock_->IsBusy()) return;
    // What the status line shows at the progress frame's next refresh.
    statuses.insert(input_->Status());
    // Both conditions are needed: the status text shows that hits are being read into this
    // storage, and the progress shows that the reading has moved on. Until then each tick just
    // records the status and leaves.
    if (input_->Status().find("Importing hits from new files into <b>Busy</b>") ==
        std::string::npos ||
        input_->Progress() < 0.05) {
      return;
    }
    // Set before the checks and the screenshot, so a tick that arrives during them returns at once
    // and the checks run a single time.
    seen_running = true;
    // As the progress frame's next refresh (at most once a second) does.
    dock_->ProgressUpdated();
    // While the import runs, refreshing is blocked and stopping is possible.
    EXPECT_FALSE(dock_->btnRefresh->isEnabled());
    EXPECT_TRUE(dock_->btnStop->isEnabled());
    EXPECT_FALSE(view_testing::SaveScreenshot(*window_, "storages", "import-progress",
                                              QSize(900, 600))
                     .empty());
  });
  // The timer must be running before the trigger, because the import is over by the time that call
  // returns.
  watch.start();
  window_->mnuImportWizard->trigger();
  watch.stop();
  // On failure the collected statuses are printed, which tells an import that never started from
  // one that ended too quickly to be seen.
  EXPECT_TRUE(seen_running) << testing::PrintToString(statuses);
  EXPECT_EQ(PendingModalScripts(), 1);
  ClearModalScripts();
  TStorage* storage = storages_->Storages().Find(folder_ + "Busy.Storage");
  ASSERT_NE(storage, nullptr);
  // No bad lines were written, so the hits equal the number of lines.
  EXPECT_EQ(storage->GetHits(), 120000u);
  EXPECT_TRUE(app_->Settings().QuickAnalysis);
  TReportModule* report = ReportModuleOf(*app_);
  ASSERT_NE(report, nullptr);
  // A ready report and the switch to the summaries show that the analysis followed the import
  // without a further command.
  EXPECT_TRUE(report->Ready());
  EXPECT_EQ(report->Task()->Style().Name(), "Ambertin Analysis");
  EXPECT_EQ(ActiveDockName(), "Summaries");
}

TEST_F(StoragesDockWizardTest, FilesDroppedOnTheInputsStartTheWizardWithThem) {
  BindLoaders();
  const std::string first = WriteLog("first.log", SquidLinesWithBadOnes(3, {}));
  const std::string dropped = WriteLog("dropped.log", SquidLinesWithBadOnes(4, {}));
  PushModalScript([&](QDialog& shown) { Walk(WizardOf(shown), {"Dropped", {first}, true, false}); });
  dock_->mnuImportClick();
  ASSERT_NE(dock_->CurrentStorage(), nullptr);
  // With the storage in view the wizard starts on it and its locations hold
  // the dropped file.
  ui_->dropped = {dropped};
  PushModalScript([&](QDialog& shown) {
    TwizInput& w = WizardOf(shown);
    EXPECT_EQ(w.StoragePath, folder_ + "Dropped.Storage");
    // One input means that the list holds the dropped file without the one imported earlier.
    ASSERT_EQ(w.Inputs().Count(), 1);
    // The empty name and list leave in place the storage and the file that the wizard already
    // holds.
    Walk(w, {"", {}, true, false});
  });
  EXPECT_TRUE(dock_->ImportDroppedFiles(support_testing::TRecordingUiServices::kDrop));
  EXPECT_EQ(PendingModalScripts(), 0);
  // The new hits are added to the old ones: 3 from the first file and 4 from the dropped one make
  // 7.
  EXPECT_EQ(dock_->CurrentStorage()->GetHits(), 7u);
}

}  // namespace

namespace {

TEST_F(StoragesDockWizardTest, StopEndsTheImportAndTheBusyState) {
  BindLoaders();
  // A long file keeps the import running well past the small progress the timer waits for, so
  // there is still something left to stop.
  const std::string log = WriteLog("long.log", SquidLinesWithBadOnes(300000, {}));
  PushModalScript([&](QDialog& shown) { Walk(WizardOf(shown), {"Long", {log}, true, false}); });
  bool stopped = false;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // The flag lets the stop button be pressed once, and the progress limit makes sure that the
    // import is really under way by then.
    if (stopped || !dock_->IsBusy() || input_->Progress() < 0.02) return;
    stopped = true;
    EXPECT_TRUE(dock_->btnStop->isEnabled());
    dock_->btnStop->trigger();
  });
  watch.start();
  // The stop is pressed from inside this call, which has to come back by itself once the import
  // has ended.
  dock_->mnuImportClick();
  watch.stop();
  ClearModalScripts();  // a summary of the stopped import closes by itself
  // Checked first, because the results below say nothing about stopping if the import ran to its
  // end.
  ASSERT_TRUE(stopped);
  TStorage* storage = storages_->Storages().Find(folder_ + "Long.Storage");
  ASSERT_NE(storage, nullptr);
  // The storage stays on the list after a stop, with fewer hits than the file has lines. How many
  // were read depends on timing, so no exact number can be expected.
  EXPECT_LT(storage->GetHits(), 300000u);
  EXPECT_FALSE(dock_->IsBusy());
  EXPECT_EQ(dock_->EndDepth(), 0);
  // A stopped import still leaves its storage remembered as the last one, as a complete import
  // does.
  EXPECT_EQ(app_->Settings().LastStorage, folder_ + "Long.Storage");
}

}  // namespace
