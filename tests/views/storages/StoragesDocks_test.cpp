// The storages dock in the main window on the offscreen platform, over the
// real loader library and the program's own modules: the panel each
// location gives, closing storages an analysis used, dropped storage files,
// imports on the input module's worker with progress, Stop and the nested
// answers of the inputs summary, the loader check, the keys and names.

#include "views/storages/StoragesDocks.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/imports/LoaderActions.h"
#include "app/modules/InputModules.h"
#include "app/modules/StoragesModules.h"
#include "app/modules/UpgradeActions.h"
#include "model/ModelContext.h"
#include "controls/ComboBoxes.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/support/AdvPaths.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/loaders/LoaderClasses.h"
#include "model/loaders/Loaders.h"
#include "model/storage/StorageInputs.h"
#include "model/storage/StorageLists.h"
#include "model/storage/StorageNames.h"
#include "model/storage/Storages.h"
#include "model/summaries/Levels.h"
#include "reports/tasks/DrilldownTasks.h"
#include "reports/tasks/ReportModules.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/views/import/ImportViewTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/docks/GuideFrames.h"
#include "views/home/HomeDocks.h"
#include "views/import/InputsFrames.h"
#include "views/import/StorageFrames.h"
#include "views/main/MainWindows.h"
#include "views/storages/InputsDialogs.h"
#include "views/storages/IssueDialogs.h"
#include "views/storages/PurgeDialogs.h"
#include "views/storages/StorageDialogs.h"
#include "views/storages/StorageUpgradeRunners.h"

namespace {

namespace fs = std::filesystem;
using import_testing::SquidLinesWithBadOnes;

class StoragesDockTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    view_testing::UseScreenshotFont();
    app_->Settings().Active = "Storages";
    folder_ = (home_.Root() / "work").string();
    fs::create_directories(folder_ + "/loaders");
    fs::create_directories(folder_ + "/logs");
    fs::create_directories(folder_ + "/storages");
    fs::copy_file(TALLADOR_LOADER_LIBRARY, folder_ + "/loaders/libloader.so");
    Storages().Storages().SetFolder(folder_ + "/storages");
    Storages().LoaderEngine().SetLibraryFolder(folder_ + "/loaders");
  }
  void TearDown() override {
    ClearModalScripts();
    TdckStorages::WizardHook() = nullptr;
    hooks_.FreeMainWindow();
    MainWindowTest::TearDown();
  }

  TStoragesModule& Storages() {
    return *AdvCast<TStoragesModule>(app_->Module(TModuleKind::Storages));
  }
  TInputModule& Inputs() { return *AdvCast<TInputModule>(app_->Module(TModuleKind::Input)); }
  void BindLoaders() {
    Storages().Load();
    ASSERT_GT(Storages().LoaderEngine().Registry().Count(), 0);
  }

  std::string WriteLog(const std::string& name, const std::string& text) {
    const std::string path = folder_ + "/logs/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A new open storage of the Squid loader, with the log as its input.
  TStorage* NewStorage(const std::string& name, const std::string& log = {}) {
    TStorage* storage = Storages().CreateStorage(Storages().Storages().Path(name));
    EXPECT_NE(storage, nullptr) << name;
    if (!storage) return nullptr;
    storage->SetLoader(Storages().LoaderEngine().LoaderFor("Squid Proxy").release());
    if (!log.empty()) storage->Inputs()->AddFile(log);
    return storage;
  }

  TdckStorages& Dock() {
    if (!hooks_.MainWindowExists()) {
      EXPECT_TRUE(hooks_.CreateMainWindow(*app_, true));
      hooks_.MainWindow()->ShowMain();
    }
    auto* dock = dynamic_cast<TdckStorages*>(hooks_.MainWindow()->ActiveTalladorDock());
    EXPECT_NE(dock, nullptr);
    return *dock;
  }
  // The task pad's action by caption ("" for none shown).
  static bool PadShows(TdckStorages& dock, int32_t group, int32_t action) {
    dock.RefreshTaskpad();
    return dock.Pad().Shown(group, action);
  }
  static void Focus(TQelView& view, int32_t row, std::initializer_list<int32_t> selected) {
    view.ClearSelection(true);
    view.SetItemIndex(row);
    view.ClearSelection(true);
    for (int32_t each : selected) view.Select(each);
  }

  std::string folder_;
};

// Which view each location shows, the drop-down's item and text, and
// btnDown on the list for a locked and an unlocked storage.
TEST_F(StoragesDockTest, EachLocationShowsItsPanelAndALockedStorageCannotBeEntered) {
  BindLoaders();
  NewStorage("Web", WriteLog("web.log", SquidLinesWithBadOnes(3, {})));
  TStorage* locked = NewStorage("Locked");
  locked->Open();
  locked->SetLocked(true);
  locked->Close();
  TdckStorages& dock = Dock();
  // The drop-down: Home, Storages, the open storages in list order (-1:
  // the storage's place + 2), Guide.
  struct {
    const char* location;
    const char* panel;
    int32_t item;
    const char* text;
  } const kCases[] = {
      {"Storages", "list", 1, "Storages"},
      {"Storages | Web", "inputs", -1, "Storages | Web"},
      {"Storages | Locked", "locked", -1, "Storages | Locked"},
      {"Storages | Gone", "list", 1, "Storages"},  // no longer open
      {"Storages | Guide", "guide", 4, "Storages | Guide"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.location);
    dock.Navigator().GoToPath(c.location);
    const std::string panel = dock.fmeGuide->isVisibleTo(&dock)      ? "guide"
                              : dock.fmeStorages->isVisibleTo(&dock) ? "list"
                              : dock.fmeInputs->isVisibleTo(&dock)   ? "inputs"
                              : dock.pnlLocked->isVisibleTo(&dock)   ? "locked"
                                                                     : "none";
    EXPECT_EQ(panel, c.panel);
    EXPECT_EQ(dock.cboLocations->Items()->Count(), 5);
    const int32_t item =
        c.item >= 0 ? c.item : 2 + Storages().Storages().IndexOfStorage(dock.CurrentStorage());
    EXPECT_EQ(dock.GetLocationIndex(), item);
    if (c.item < 0) {
      // The item named as the storage ("Storages | " is 11 characters).
      EXPECT_EQ(dock.cboLocations->Items()->Item(item)->Name(), std::string(c.text).substr(11));
    }
    EXPECT_EQ(dock.GetLocationText(), c.text);
    if (panel == "locked") {
      EXPECT_EQ(dock.CurrentStorage(), locked);
      view_testing::SaveScreenshot(*dock.window(), "storages", "locked-panel");
    }
  }
  dock.Navigator().GoToPath("Storages");
  TQelView& list = *dock.fmeStorages->vewStorages;
  const int32_t locked_row = Storages().Storages().IndexOfStorage(locked);
  Focus(list, locked_row, {locked_row});
  dock.RefreshTaskpad();
  EXPECT_FALSE(dock.btnDown->isEnabled());
  EXPECT_NE(dock.padTasks->Groups().GetItem(kStoragesDetails)->Description.find("Locked - Read Only"),
            std::string::npos);
  Focus(list, 1 - locked_row, {1 - locked_row});
  dock.RefreshTaskpad();
  EXPECT_TRUE(dock.btnDown->isEnabled());
  view_testing::SaveScreenshot(*dock.window(), "storages", "storage-list");
  dock.btnDown->trigger();
  EXPECT_EQ(dock.Location().GetText(), "Storages | Web");
}

// Closing three selected storages of which the last analysis used two asks
// once; the answer holds for both, the third closes either way.
// A task run closes every open storage while the dock shows one: the dock
// lets go of it rather than read it on its next refresh.
TEST_F(StoragesDockTest, AStorageClosedElsewhereIsLetGoOfByTheDockShowingIt) {
  BindLoaders();
  TStorage* web = NewStorage("Web", WriteLog("web.log", SquidLinesWithBadOnes(3, {})));
  TdckStorages& dock = Dock();
  dock.Navigator().GoToPath("Storages | Web");
  ASSERT_EQ(dock.CurrentStorage(), web);
  ASSERT_GT(dock.fmeInputs->RowCount(), 0);
  Storages().CloseStorage(web);
  EXPECT_EQ(dock.CurrentStorage(), nullptr);
  dock.RefreshTaskpad();  // reads the storage shown, if any
  QCoreApplication::processEvents();
  EXPECT_EQ(dock.fmeInputs->RowCount(), 0) << "its inputs' rows went too";
  dock.UpdateControls();
  EXPECT_TRUE(dock.fmeStorages->isVisibleTo(&dock)) << "the storage is gone: the list shows";
}

TEST_F(StoragesDockTest, ClosingStoragesTheAnalysisUsedAsksOnceForAllOfThem) {
  BindLoaders();
  struct {
    bool yes;
    std::vector<std::string> left_open;
  } const kCases[] = {{true, {}}, {false, {"A", "B"}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.yes);
    for (const char* name : {"A", "B", "C"}) NewStorage(name);
    auto& report = *AdvCast<TReportModule>(app_->Module(TModuleKind::Report));
    TRef<TDrilldownTask> task = MakeRef<TDrilldownTask>();
    if (!report.Task()) report.SetTask(task.get());
    report.Task()->StorageNames().Clear();
    report.Task()->StorageNames().AddNew("A", false);
    report.Task()->StorageNames().AddNew("B", false);
    TRef<TLevel> level = MakeRef<TLevel>();
    report.Levels().AddLevel(*level);
    TdckStorages& dock = Dock();
    dock.Navigator().GoToPath("Storages");
    Focus(*dock.fmeStorages->vewStorages, 0, {0, 1, 2});
    int questions = 0;
    PushModalScript([](QDialog& shown) {
      auto& purge = dynamic_cast<TdlgPurge&>(shown);
      EXPECT_FALSE(purge.chkPurge->isChecked());
      purge.btnOk->click();
    });
    PushModalScript([&](QDialog& shown) {
      auto* box = qobject_cast<QMessageBox*>(&shown);
      ASSERT_NE(box, nullptr);
      ++questions;
      EXPECT_EQ(box->text(), QStringLiteral(
                                 "Some of these storages were used by the last analysis. Closing "
                                 "them will clear your current analysis. Would you like to proceed?"));
      box->button(c.yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    dock.mnuPurgeClick();
    EXPECT_EQ(PendingModalScripts(), 0);
    EXPECT_EQ(questions, 1);
    std::vector<std::string> open;
    for (int32_t i = 0; i < Storages().Storages().Count(); ++i) {
      open.push_back(PathTitle(Storages().Storages().GetStorage(i)->Path()));
    }
    EXPECT_EQ(open, c.left_open);
    EXPECT_EQ(report.Ready(), !c.yes);  // the analysis cleared with its storages
    EXPECT_EQ(dock.Location().GetText(), "Storages");
    while (Storages().Storages().Count() > 0) {
      Storages().CloseStorage(Storages().Storages().GetStorage(0));
    }
    report.Clear();
    if (report.Task() == task.get()) report.SetTask(nullptr);
  }
}

// "Permanently delete" removes the file as it closes the storage.
TEST_F(StoragesDockTest, PermanentlyDeletingRemovesTheStorageFile) {
  BindLoaders();
  TStorage* storage = NewStorage("Gone");
  const std::string path = storage->Path();
  ASSERT_TRUE(fs::exists(path));
  TdckStorages& dock = Dock();
  dock.Navigator().GoToPath("Storages | Gone");
  PushModalScript([](QDialog& shown) {
    auto& purge = dynamic_cast<TdlgPurge&>(shown);
    purge.chkPurge->setChecked(true);
    purge.btnOk->click();
  });
  dock.mnuPurgeClick();
  EXPECT_EQ(Storages().Storages().Count(), 0);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(dock.Location().GetText(), "Storages");
}

// Storage files dropped on the list open: several go back to the list, one
// is selected. Files dropped on the input tree go to the wizard.
TEST_F(StoragesDockTest, DroppedFilesOpenStoragesOrStartTheWizardWithThem) {
  BindLoaders();
  std::vector<std::string> paths;
  for (const char* name : {"One", "Two", "Three"}) {
    TStorage* storage = NewStorage(name);
    paths.push_back(storage->Path());
    Storages().CloseStorage(storage);
  }
  TdckStorages& dock = Dock();
  dock.Navigator().GoToPath("Storages | Guide");
  auto drop = [](TQelView& view, const std::vector<std::string>& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& file : files) urls.push_back(QUrl::fromLocalFile(ToQString(file)));
    data.setUrls(urls);
    view.OnDropFiles(&view, reinterpret_cast<TDropHandle>(&data));
  };
  drop(*dock.fmeStorages->vewStorages, {paths[0], paths[1]});
  EXPECT_EQ(Storages().Storages().Count(), 2);
  EXPECT_EQ(dock.Location().GetText(), "Storages");
  drop(*dock.fmeStorages->vewStorages, {paths[2]});
  EXPECT_EQ(Storages().Storages().Count(), 3);
  EXPECT_EQ(dock.Location().GetText(), "Storages | Three");
  EXPECT_FALSE(dock.IsBusy());
  // A file that is no storage: nothing opens, and the reason shows at once.
  std::string shown;
  PushModalScript([&](QDialog& dialog) {
    shown = ToStdString(dialog.objectName());
    dialog.reject();
  });
  drop(*dock.fmeStorages->vewStorages, {WriteLog("not-a-storage.log", "x")});
  EXPECT_EQ(shown, "dlgSynopsis");
  EXPECT_EQ(Storages().Storages().Count(), 3);
  EXPECT_EQ(Storages().Synopsis().Count(), 0);

  std::vector<std::string> handed;
  bool database = true;
  TdckStorages::WizardHook() = [&](TdckStorages&, bool db, const std::vector<std::string>& files) {
    database = db;
    handed = files;
    return true;
  };
  const std::string log = WriteLog("dropped.log", SquidLinesWithBadOnes(2, {}));
  drop(*dock.fmeInputs->vewInputs, {log});
  EXPECT_EQ(handed, std::vector<std::string>{log});
  EXPECT_FALSE(database);
  // Home's "Import log files" runs the same road from the storages dock.
  handed.clear();
  ASSERT_TRUE(TdckHome::StoragesImportCommand());
  TdckHome::StoragesImportCommand()();
  EXPECT_TRUE(handed.empty());
  EXPECT_FALSE(database);
}

// An import on the worker stopped by the issue limit: the summary's issues,
// back to the summary, Continue ignoring further issues (a new action inside
// the ending one), then Close. The dock stays one busy level deep until the
// outermost import ends; "Review log file issues" shows only with issues.
TEST_F(StoragesDockTest, TheSummaryAnswersNestImportsAndBusyEndsWithTheOutermost) {
  BindLoaders();
  Inputs().SetIssueLimit(2);
  NewStorage("Proxy", WriteLog("proxy.log", SquidLinesWithBadOnes(7, {1, 3, 5})));
  TdckStorages& dock = Dock();
  dock.Navigator().GoToPath("Storages | Proxy");
  EXPECT_TRUE(PadShows(dock, kStoragesFiles, kStoragesImportNew));
  EXPECT_FALSE(PadShows(dock, kStoragesFiles, kStoragesReview));
  std::string road;
  std::vector<int32_t> levels;
  auto summary = [&](bool resume, int answer) {
    PushModalScript([&, resume, answer](QDialog& shown) {
      auto& dialog = dynamic_cast<TdlgInputs&>(shown);
      road += "summary" + std::to_string(dock.EndDepth()) + " ";
      levels.push_back(dock.BusyLevel());
      EXPECT_EQ(dialog.btnContinue->isVisible(), resume);
      if (answer == 1) dialog.btnReview->click();
      if (answer == 5) {
        dialog.chkIgnore->setChecked(true);
        dialog.btnContinue->click();
      }
      if (answer == 2) dialog.btnClose->click();
    });
  };
  summary(true, 1);
  PushModalScript([&](QDialog& shown) {
    road += "issues ";
    levels.push_back(dock.BusyLevel());
    dynamic_cast<TdlgIssues&>(shown).btnCancel->click();
  });
  summary(true, 5);
  summary(false, 2);
  dock.mnuCheckAllClick();
  EXPECT_EQ(road, "summary1 issues summary1 summary2 ");
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_FALSE(dock.IsBusy());
  EXPECT_EQ(dock.EndDepth(), 0);
  EXPECT_FALSE(dock.btnStop->isEnabled());
  EXPECT_TRUE(PadShows(dock, kStoragesFiles, kStoragesReview));
  EXPECT_EQ(dock.CurrentStorage()->GetHits(), 4u);
}

// A long import: the input tree shows the engine's counters at each tick,
// Stop ends it, and the dock leaves its busy state.
TEST_F(StoragesDockTest, TheInputTreeFollowsTheRunAndStopEndsIt) {
  BindLoaders();
  NewStorage("Large", WriteLog("large.log", SquidLinesWithBadOnes(300000, {})));
  TdckStorages& dock = Dock();
  dock.Navigator().GoToPath("Storages | Large");
  std::string caption;
  bool stopped = false;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (stopped || !dock.IsBusy() || !dock.fmeInputs->Running()) return;
    const std::string footer = dock.fmeInputs->vewInputs->Columns()->GetColumn(0)->Footer;
    if (footer.rfind("Reading", 0) != 0) return;
    caption = footer;
    // Busy: the list is locked, the tree has no popup, only Stop works.
    EXPECT_FALSE(dock.fmeStorages->isEnabled());
    EXPECT_EQ(dock.fmeInputs->vewInputs->PopupMenu(), nullptr);
    EXPECT_TRUE(dock.pnlMiddle->isEnabled());
    EXPECT_TRUE(dock.btnStop->isEnabled());
    view_testing::SaveScreenshot(*dock.window(), "storages", "input-tree-mid-import");
    stopped = true;
    dock.btnStop->trigger();
  });
  tick.start();
  PushModalScript([](QDialog& shown) { dynamic_cast<TdlgInputs&>(shown).btnClose->click(); });
  dock.mnuCheckAllClick();
  tick.stop();
  ClearModalScripts();  // the summary shows only when the run reported something
  EXPECT_TRUE(stopped);
  EXPECT_NE(caption.find("Reading input 1 of 1: "), std::string::npos) << caption;
  EXPECT_FALSE(dock.IsBusy());
  EXPECT_FALSE(dock.fmeInputs->Running());
  EXPECT_EQ(dock.fmeInputs->vewInputs->PopupMenu(), dock.pmDocument);
  EXPECT_EQ(dock.StatusText().rfind("Interrupted after", 0), 0u) << dock.StatusText();
  EXPECT_LT(dock.CurrentStorage()->GetHits(), 300000u);
}

// Storage work holds a worker, never the window: while it runs the dock is
// busy with the work's status, its lists show their rows as they were, the
// timers of the window's thread fire, and Stop is offered only to work
// that can stop, which then hears of it.
TEST_F(StoragesDockTest, StorageWorkHoldsAWorkerWhileTheWindowAnswers) {
  BindLoaders();
  NewStorage("Web");
  NewStorage("Mail");
  TdckStorages& dock = Dock();
  dock.Navigator().GoToPath("Storages");
  const std::thread::id gui = std::this_thread::get_id();
  for (const bool stoppable : {true, false}) {
    SCOPED_TRACE(stoppable);
    std::atomic<bool> release{false};
    std::atomic<bool> on_worker{false};
    int ticks = 0;
    bool seen = false;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      ++ticks;
      if (seen || !on_worker) return;
      seen = true;
      EXPECT_TRUE(dock.IsBusy());
      EXPECT_TRUE(dock.fmeStorages->Running());
      EXPECT_EQ(dock.fmeStorages->vewStorages->ItemCount(), 2);
      EXPECT_FALSE(dock.pnlMiddle->isEnabled() && dock.fmeStorages->isEnabled());
      EXPECT_EQ(dock.btnStop->isEnabled(), stoppable);
      EXPECT_NE(dock.StatusText().find("Clearing the slow disk"), std::string::npos)
          << dock.StatusText();
      if (stoppable) {
        view_testing::SaveScreenshot(*dock.window(), "storages", "storage-work-mid-run");
        dock.btnStop->trigger();
      } else {
        view_testing::SaveScreenshot(*dock.window(), "storages", "storage-work-no-stop");
      }
      release = true;
    });
    tick.start();
    bool heard_stop = false;
    dock.RunStorageWork(
        "Clearing the slow disk ...",
        [&](TWorkAction& action) {
          on_worker = std::this_thread::get_id() != gui;
          // Bounded: work wrongly run on the window's thread would wait
          // for ever.
          const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          while (!release && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
          heard_stop = action.Stopped();
        },
        stoppable);
    tick.stop();
    // Only the window's timer releases the work: its end shows that the
    // timer fired while the worker was held.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(on_worker);
    EXPECT_GE(ticks, 1);
    EXPECT_EQ(heard_stop, stoppable);
    EXPECT_FALSE(dock.IsBusy());
    EXPECT_FALSE(dock.fmeStorages->Running());
    EXPECT_FALSE(dock.btnStop->isEnabled());
    EXPECT_EQ(dock.StatusText().rfind(stoppable ? "Interrupted after" : "Completed after", 0), 0u)
        << dock.StatusText();
  }
}

// Clearing, deleting days and opening go through the storages module's
// work: while each runs, the module has work on its worker.
TEST_F(StoragesDockTest, ClearingAndOpeningRunAsTheStoragesModulesWork) {
  BindLoaders();
  TStorage* web = NewStorage("Web", WriteLog("web.log", SquidLinesWithBadOnes(5, {})));
  NewStorage("Mail", WriteLog("mail.log", SquidLinesWithBadOnes(3, {})));
  TdckStorages& dock = Dock();
  dock.Navigator().GoToPath("Storages | Web");
  PushModalScript([](QDialog& shown) { shown.reject(); });  // the summary, when shown
  dock.mnuCheckAllClick();
  ClearModalScripts();
  ASSERT_GT(web->GetHits(), 0u);
  bool working = false;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    if (Storages().CurrentWork()) working = true;
  });
  tick.start();
  PushModalScript([](QDialog& shown) {
    auto* box = qobject_cast<QMessageBox*>(&shown);
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::Yes)->click();
  });
  dock.ClearSelected();
  EXPECT_TRUE(working);
  EXPECT_EQ(web->GetHits(), 0u);
  EXPECT_EQ(dock.StatusText().rfind("Completed after", 0), 0u) << dock.StatusText();

  dock.Navigator().GoToPath("Storages");
  // The list's order is not the order of creation: find the mail storage
  // as the one that is not the web storage.
  TStorages& open_storages = Storages().Storages();
  TStorage* mail_storage =
      open_storages.GetStorage(0) == web ? open_storages.GetStorage(1) : open_storages.GetStorage(0);
  const std::string mail = mail_storage->Path();
  Storages().CloseStorage(mail_storage);
  Storages().CloseStorage(web);
  working = false;
  std::string reported;
  PushModalScript([&](QDialog& shown) {
    reported = shown.objectName().toStdString();
    shown.reject();
  });
  EXPECT_TRUE(dock.OpenFiles({mail, folder_ + "/storages/Web.Storage", folder_ + "/gone.Storage"}));
  ClearModalScripts();
  tick.stop();
  EXPECT_TRUE(working);
  EXPECT_EQ(Storages().Storages().Count(), 2);
  EXPECT_FALSE(reported.empty()) << "the missing file is reported";
  EXPECT_EQ(dock.Location().GetText(), "Storages");
}

// Without a loader class every command that needs one shows where loaders
// are set, and nothing starts.
TEST_F(StoragesDockTest, WithoutLoadersTheCommandsSayWhereLoadersAreSet) {
  TdckStorages& dock = Dock();
  int wizard_runs = 0;
  TdckStorages::WizardHook() = [&](TdckStorages&, bool, const std::vector<std::string>&) {
    ++wizard_runs;
    return false;
  };
  const std::pair<const char*, void (TdckStorages::*)()> kCommands[] = {
      {"import", &TdckStorages::mnuImportClick},
      {"database", &TdckStorages::mnuImportSQL},
      {"new hits", &TdckStorages::mnuCheckAllClick},
      {"reload", &TdckStorages::mnuReloadAllClick},
      {"new storage", &TdckStorages::mnuSaveClick},
  };
  for (const auto& [name, command] : kCommands) {
    SCOPED_TRACE(name);
    bool shown = false;
    PushModalScript([&](QDialog& dialog) {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      ASSERT_NE(box, nullptr);
      shown = true;
      EXPECT_TRUE(box->text().startsWith(QStringLiteral("Unable to locate any Loaders.")));
      box->accept();
    });
    (dock.*command)();
    EXPECT_TRUE(shown);
    EXPECT_EQ(PendingModalScripts(), 0);
  }
  EXPECT_EQ(wizard_runs, 0);
  // No database loader: its import is not offered.
  EXPECT_FALSE(PadShows(dock, kStoragesFiles, kStoragesImportDatabase));
  EXPECT_TRUE(PadShows(dock, kStoragesFiles, kStoragesImportLogs));
}

// Insert, F2 and Delete on the storage list open New, Edit and Close; the
// views are reached by Tab and every control has a name.
TEST_F(StoragesDockTest, TheListsKeysOpenTheirDialogsAndEveryControlIsNamed) {
  BindLoaders();
  NewStorage("Keys");
  TdckStorages& dock = Dock();
  dock.Navigator().GoToPath("Storages");
  TQelView& list = *dock.fmeStorages->vewStorages;
  Focus(list, 0, {0});
  dock.RefreshTaskpad();
  std::vector<std::string> opened;
  const std::pair<Qt::Key, const char*> kKeys[] = {
      {Qt::Key_Insert, "sdDocument"}, {Qt::Key_F2, "dlgStorage"}, {Qt::Key_Delete, "dlgPurge"}};
  for (const auto& [key, expected] : kKeys) {
    SCOPED_TRACE(expected);
    PushModalScript([&](QDialog& shown) {
      opened.push_back(ToStdString(shown.objectName()));
      shown.reject();
    });
    list.setFocus();
    QTest::keyClick(&list, key);
    EXPECT_EQ(PendingModalScripts(), 0);
  }
  EXPECT_EQ(opened, (std::vector<std::string>{"sdDocument", "dlgStorage", "dlgPurge"}));
  EXPECT_EQ(Storages().Storages().Count(), 1);  // every dialog cancelled
  const std::vector<std::string> order = view_testing::TabOrder(list);
  EXPECT_NE(std::find(order.begin(), order.end(), "vewStorages"), order.end());
  EXPECT_NE(std::find(order.begin(), order.end(), "padTasks"), order.end());
  EXPECT_EQ(view_testing::UnnamedControls(*dock.window()), std::vector<std::string>{});
  dock.Navigator().GoToPath("Storages | Keys");
  EXPECT_EQ(view_testing::UnnamedControls(*dock.window()), std::vector<std::string>{});
}

}  // namespace

namespace {

// Writes a new, empty storage at the target while the dock shows it busy;
// refuses sources named "bad.dat".
class TDockTestUpgrade : public TUpgradeAction {
  ADV_CLASS(TDockTestUpgrade, TUpgradeAction)
 public:
  static inline TdckStorages* dock = nullptr;
  static inline bool busy_while_running = false;
  void Initialise() override {
    inherited::Initialise();
    busy_while_running = dock && dock->IsBusy();
    if (SourcePath().ends_with("bad.dat")) {
      SetOutcome(false, "The file <b>bad.dat</b> is not an old storage.");
      return;
    }
    import_testing::WriteEmptyStorage(TargetPath());
    SetOutcome(true, "");
  }
};

// The runner the open storages ask for an old storage exists only while the
// dock does and an upgrade class is registered; it runs the upgrade as a
// storage action and answers its outcome.
TEST_F(StoragesDockTest, TheUpgradeRunnerIsInstalledWithItsClassesAndRunsAsAnAction) {
  BindLoaders();
  {
    TdckStorages& dock = Dock();
    EXPECT_EQ(ModelContext().StorageUpgradeRunner(), nullptr);  // no class: fails unasked
    EXPECT_FALSE(PadShows(dock, kStoragesUpgrade, kStoragesImportOld));
    hooks_.FreeMainWindow();
  }
  StorageUpgradeClasses().storage = &TDockTestUpgrade::ClassInfo();
  StorageUpgradeClasses().data_file = &TDockTestUpgrade::ClassInfo();
  struct TForget {
    ~TForget() { StorageUpgradeClasses() = TStorageUpgradeClasses(); }
  } forget;
  TdckStorages& dock = Dock();
  TDockTestUpgrade::dock = &dock;
  EXPECT_TRUE(PadShows(dock, kStoragesUpgrade, kStoragesImportOld));
  EXPECT_TRUE(PadShows(dock, kStoragesUpgrade, kStoragesImportData));
  TStorageUpgradeRunner* runner = ModelContext().StorageUpgradeRunner();
  ASSERT_NE(runner, nullptr);
  struct {
    const char* source;
    bool result;
    const char* error;
  } const kCases[] = {
      {"old.Storage", true, ""},
      {"bad.dat", false, "The file <b>bad.dat</b> is not an old storage."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.source);
    std::unique_ptr<TStorageUpgrade> upgrade = runner->NewUpgrade();
    ASSERT_NE(upgrade, nullptr);
    upgrade->SetSourcePath(folder_ + "/" + c.source);
    upgrade->SetTargetPath(folder_ + "/storages/new.Storage.~Upgrading");
    TDockTestUpgrade::busy_while_running = false;
    // Asked while a storage opens: inside the opening command's busy level,
    // which stays; the module's own idle callback comes back.
    int idles = 0;
    Storages().SetOnIdle([&idles] { ++idles; });
    dock.SetBusy(true);
    EXPECT_EQ(runner->UpgradeStorage(*upgrade), c.result);
    EXPECT_EQ(dock.BusyLevel(), 1);
    dock.SetBusy(false);
    Storages().OnIdle()();
    EXPECT_EQ(idles, 1);
    EXPECT_TRUE(TDockTestUpgrade::busy_while_running);
    EXPECT_FALSE(dock.IsBusy());
    EXPECT_EQ(upgrade->LastError(), c.error);
    fs::remove(folder_ + "/storages/new.Storage.~Upgrading");
  }
  TDockTestUpgrade::dock = nullptr;
  hooks_.FreeMainWindow();
  EXPECT_EQ(ModelContext().StorageUpgradeRunner(), nullptr);
}

// The program's own conversions: with them registered the Upgrade group
// shows both commands and the runner is installed; the module converts an
// old storage into a new open one and reports a data file it cannot read.
TEST_F(StoragesDockTest, TheProgramsConversionsShowTheUpgradeGroupAndRunThroughTheModule) {
  BindLoaders();
  RegisterStorageUpgradeClasses();
  struct TForget {
    ~TForget() { StorageUpgradeClasses() = TStorageUpgradeClasses(); }
  } forget;
  TdckStorages& dock = Dock();
  EXPECT_TRUE(PadShows(dock, kStoragesUpgrade, kStoragesImportOld));
  EXPECT_TRUE(PadShows(dock, kStoragesUpgrade, kStoragesImportData));
  EXPECT_NE(ModelContext().StorageUpgradeRunner(), nullptr);
  EXPECT_EQ(view_testing::UnnamedControls(*dock.window()), std::vector<std::string>{});
  view_testing::SaveScreenshot(*dock.window(), "storages", "upgrade-group");

  const std::string old_storage = folder_ + "/logs/older.Storage";
  import_testing::WriteEmptyStorage(old_storage);
  Storages().Reset();
  EXPECT_TRUE(Storages().UpgradeFile(old_storage, StorageUpgradeClasses().storage));
  EXPECT_EQ(import_testing::LinesOf(Storages()), std::vector<std::string>{});
  EXPECT_NE(Storages().Storages().Find(folder_ + "/storages/Upgraded older.Storage"), nullptr);
  EXPECT_EQ(Storages().CurrentUpgrade(), nullptr);

  const std::string data_file = WriteLog("bad.data", "not a data file");
  Storages().Reset();
  EXPECT_TRUE(Storages().UpgradeFile(data_file, StorageUpgradeClasses().data_file));
  const std::vector<std::string> lines = import_testing::LinesOf(Storages());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("1: The data file <b>bad</b> could not be upgraded. <i>", 0), 0u)
      << lines[0];
  EXPECT_FALSE(fs::exists(folder_ + "/storages/Upgraded bad.Storage"));
  hooks_.FreeMainWindow();
}

// "Start a new storage": the name gets ".Storage" unless it has it in any
// case, the storage is selected, and the first run ends.
TEST_F(StoragesDockTest, ANewStorageGetsItsExtensionIsSelectedAndEndsTheFirstRun) {
  app_->Load();  // no settings file yet: the first run
  ASSERT_TRUE(app_->SettingsMissing());
  Storages().Storages().SetFolder(folder_ + "/storages");
  Storages().LoaderEngine().SetLibraryFolder(folder_ + "/loaders");
  BindLoaders();
  TdckStorages& dock = Dock();
  struct {
    const char* typed;
    const char* file;
  } const kCases[] = {{"Proxy", "Proxy.Storage"}, {"Mail.STORAGE", "Mail.STORAGE"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(dock.SaveFile(folder_ + "/storages/" + c.typed));
    EXPECT_TRUE(fs::exists(folder_ + "/storages/" + c.file));
    EXPECT_EQ(dock.Location().GetText(), "Storages | " + PathTitle(c.file));
    EXPECT_FALSE(app_->SettingsMissing());
  }
  EXPECT_EQ(Storages().Storages().Count(), 2);
}

}  // namespace

namespace {

// Deleting an input runs inside the input module's bracket, so the storage
// is saved without it; "Reload all hits" asks first and does nothing on No.
TEST_F(StoragesDockTest, InputChangesAreSavedAndReloadingAsksFirst) {
  BindLoaders();
  TStorage* storage = NewStorage("Edit", WriteLog("a.log", SquidLinesWithBadOnes(3, {})));
  storage->Inputs()->AddFile(WriteLog("b.log", SquidLinesWithBadOnes(2, {})));
  TdckStorages& dock = Dock();
  dock.Navigator().GoToPath("Storages | Edit");
  ASSERT_EQ(dock.fmeInputs->RowCount(), 3);  // the folder, then its two files
  Focus(*dock.fmeInputs->vewInputs, 1, {1});
  PushModalScript([](QDialog& shown) {
    auto* box = qobject_cast<QMessageBox*>(&shown);
    ASSERT_NE(box, nullptr);
    box->button(QMessageBox::Yes)->click();
  });
  dock.mnuDeleteClick();
  EXPECT_EQ(PendingModalScripts(), 0);
  auto saved = MakeRef<TStorage>();
  saved->SetPath(storage->Path());
  saved->SetVolume(TStorage::NewVolumeFor(storage->Path(), nullptr).release());
  saved->Open();
  saved->Load();
  EXPECT_EQ(saved->Inputs()->GetFileCount(), 1);
  saved->Close();

  struct {
    bool yes;
    uint64_t hits;
  } const kAnswers[] = {{false, 0}, {true, 1}};
  for (const auto& c : kAnswers) {
    SCOPED_TRACE(c.yes);
    std::string question;
    PushModalScript([&](QDialog& shown) {
      auto* box = qobject_cast<QMessageBox*>(&shown);
      ASSERT_NE(box, nullptr);
      question = ToStdString(box->text());
      box->button(c.yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    PushModalScript([](QDialog& shown) { shown.reject(); });  // the summary, when shown
    dock.mnuReloadAllClick();
    ClearModalScripts();
    EXPECT_EQ(question,
              "Are you sure you want to clear all data from this storage and reload from the "
              "original log files?");
    EXPECT_EQ(dock.CurrentStorage()->GetHits() > 0, c.hits > 0);
    EXPECT_FALSE(dock.IsBusy());
  }
}

// Each guide link runs exactly one thing.
TEST_F(StoragesDockTest, EachGuideLinkRunsItsOwnCommand) {
  BindLoaders();
  TdckStorages& dock = Dock();
  int wizard_runs = 0;
  TdckStorages::WizardHook() = [&](TdckStorages&, bool, const std::vector<std::string>&) {
    ++wizard_runs;
    return false;
  };
  struct {
    const char* link;
    const char* dock;
    const char* location;
    int wizard_runs;
  } const kCases[] = {
      {"newStorage", "Storages", "Storages | Guide", 0},
      {"IMPORT1", "Storages", "Storages", 1},
      {"hideGuide", "Storages", "Storages", 0},
      {"summaries", "Summaries", "Storages | Guide", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.link);
    hooks_.MainWindow()->SelectDock(hooks_.MainWindow()->IndexOfDockName("Storages"));
    dock.Navigator().ShowGuide();
    wizard_runs = 0;
    dock.DoGuideLink(c.link);
    EXPECT_EQ(hooks_.ActiveDockName(), c.dock);
    EXPECT_EQ(dock.Location().GetText(), c.location);
    EXPECT_EQ(wizard_runs, c.wizard_runs);
  }
}

}  // namespace

namespace {

// With a database loader registered (the library has two) the database
// import is offered and runs the wizard in database mode.
TEST_F(StoragesDockTest, ADatabaseLoaderOffersTheDatabaseImport) {
  BindLoaders();
  TdckStorages& dock = Dock();
  ASSERT_TRUE(PadShows(dock, kStoragesFiles, kStoragesImportDatabase));
  std::vector<bool> modes;
  TdckStorages::WizardHook() = [&](TdckStorages&, bool database, const std::vector<std::string>&) {
    modes.push_back(database);
    return false;
  };
  dock.padTasks->Groups().GetItem(kStoragesFiles)->Actions.GetItem(kStoragesImportDatabase)->Click();
  dock.padTasks->Groups().GetItem(kStoragesFiles)->Actions.GetItem(kStoragesImportLogs)->Click();
  EXPECT_EQ(modes, (std::vector<bool>{true, false}));
}

}  // namespace
