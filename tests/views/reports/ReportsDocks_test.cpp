// The Reports dock in the main window on the offscreen platform: the listed
// kinds, sorting by the header, deleting and opening with the keys and the
// questions, type-to-find, publishing and packaging report containers, the
// reports folder, generating without a storage, the keys and names.

#include "views/reports/ReportsDocks.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/AnalysisModules.h"
#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/modules/StoragesModules.h"
#include "controls/QelColumns.h"
#include "controls/QelItems.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/support/AdvFileSupport.h"
#include "foundation/volumes/VXRVolumes.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/storage/StorageNames.h"
#include "reports/tasks/PublishTasks.h"
#include "reports/tasks/ReportModules.h"
#include "reports/tasks/ReportTasks.h"
#include "reports/tasks/TemplateModules.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "reports/templates/TemplatesModules.h"
#include "tests/foundation/support/ShellTesting.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/docks/SynopsisDialogs.h"
#include "views/main/MainWindows.h"
#include "views/reports/ReportFrames.h"
#include "views/reports/TemplateWizards.h"
#include "views/summaries/SummariesDocks.h"
#include "views/templates/TemplatesDocks.h"
#include "views/templates/MinorTemplateSynopsisDialogs.h"

namespace {

namespace fs = std::filesystem;

// One file of each kind, with its size.
const std::vector<std::pair<std::string, int>> kReportOfEveryKind = {
    {"Weekly Summary.vxr", 0}, {"Weekly Summary.vxe", 2100}, {"Departments.html", 3300},
    {"Top Users.doc", 54000},  {"Top Sites.rtf", 41000},     {"Traffic.csv", 1200},
    {"Traffic.xls", 23000},    {"Notes.txt", 300},           {"Monthly.exe", 250000},
    {"Archive.mht", 98000},    {"Bundle.zip", 150000},       {"Readme", 10}};

// Runs the dock inside a real main window over the application's reports folder. A modal dialog
// holds up the command that opens it, so a test queues a script for each expected dialog, through
// Answer, ReadSynopsis or PushModalScript, before it starts the command. Scripts are used up in
// the order they were queued.
class ReportsDockTest : public MainWindowTest {
 protected:
  // The base set-up comes first because it provides app_. "Reports" is made the active dock before
  // a window exists, since Dock() expects to find that dock active. The folder is created here so
  // that tests can write files before the window is built.
  void SetUp() override {
    MainWindowTest::SetUp();
    view_testing::UseScreenshotFont();
    app_->Settings().Active = "Reports";
    folder_ = app_->UserFolderOf("Reports");
    fs::create_directories(folder_);
  }
  // The hooks are static and outlive a test, while the functions stored in them often refer to its
  // local variables, so they are emptied first. The window was built on app_ and has to go before
  // the base class tears down.
  void TearDown() override {
    ClearModalScripts();
    TdckReportMgmt::WizardHook() = nullptr;
    TdckReportMgmt::MailHook() = nullptr;
    TdckReportMgmt::ValidationHook() = nullptr;
    TdckSummaries::ReportHook() = nullptr;
    TdckTemplates::ReportWizard() = nullptr;
    hooks_.FreeMainWindow();
    MainWindowTest::TearDown();
  }

  // Writes `size` bytes, replacing a file of the same name, and sets its modification time
  // `days_old` days back. The name may contain a sub-folder, which must already exist. The
  // returned full path is what the opener and mail tests compare with.
  std::string Write(const std::string& name, int size, double days_old = 0) {
    const std::string path = (fs::path(folder_) / name).string();
    std::ofstream(path, std::ios::binary) << std::string(static_cast<std::size_t>(size), 'r');
    // A day has 86,400 seconds, so an age of 2 gives 172,800. The explicit cast is needed because
    // seconds held as a double do not convert to the file clock's duration by themselves.
    fs::last_write_time(path, fs::file_time_type::clock::now() -
                                  std::chrono::duration_cast<fs::file_time_type::duration>(
                                      std::chrono::duration<double>(days_old * 86400)));
    return path;
  }
  // A report container with a start page and an image.
  std::string WriteContainer(const std::string& name) {
    const std::string path = (fs::path(folder_) / name).string();
    auto volume = TTalladorVolume::CreateNamed(path);
    // The mode has to be set before Open. The volume is closed before the path is returned, so
    // that tests measure and publish a finished file.
    volume->SetMode(kAfsModeCreate);
    volume->Open();
    volume->SaveIndex("frame.html");
    volumes_testing::WriteWholeEntity(volume.get(), "frame.html", "<frameset/>");
    volumes_testing::WriteWholeEntity(volume.get(), "images/chart.gif", "GIF89a");
    volume->Close();
    return path;
  }

  // A viewer whose stub is 1,024 bytes, registered for self-viewing reports.
  void RegisterStubViewer() {
    // The viewer lies beside the reports folder and not in it, so its files never turn up in the
    // list.
    const std::string viewer = (fs::path(folder_).parent_path() / "viewer").string();
    fs::create_directories(viewer);
    std::ofstream(viewer + "/libVxReportBho.so") << "library";
    // The stub is filler that carries its own length, 1024, in the four bytes at
    // kBaseOffsetPosition. The packaging test relies on this size when it checks the length of the
    // finished program.
    std::string stub(1024, '\x90');
    stub.replace(TVXRVolume::kBaseOffsetPosition, 4, volumes_testing::Int32(1024));
    std::ofstream(viewer + "/VxReportStub", std::ios::binary) << stub;
    // A file written through a stream gets no execute permission by itself.
    fs::permissions(viewer + "/VxReportStub", fs::perms::owner_all);
    volumes_testing::RegisterReportViewer(viewer + "/libVxReportBho.so");
  }

  // The first call builds and shows the window, and later calls reuse it, so files written before
  // the first call are there when the dock appears. It works only while the Reports dock is
  // active: after a switch to another dock, go through hooks_.MainWindow() instead.
  TdckReportMgmt& Dock() {
    if (!hooks_.MainWindowExists()) {
      EXPECT_TRUE(hooks_.CreateMainWindow(*app_, true));
      hooks_.MainWindow()->ShowMain();
    }
    auto* dock = dynamic_cast<TdckReportMgmt*>(hooks_.MainWindow()->ActiveTalladorDock());
    EXPECT_NE(dock, nullptr);
    return *dock;
  }
  TQelView& List() { return *Dock().fmeReportMgmt->hvFiles; }

  // Reads the first column in the order shown. It holds titles, so "A-newest.vxr" appears as
  // "A-newest".
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (int32_t row = 0; row < List().ItemCount(); ++row) {
      titles.push_back(List().GetItem(row).Captions()->GetString(0));
    }
    return titles;
  }
  // The position in Files() is used as the row in the list, which holds only as long as both have
  // the same order. The result is -1 for a file that is not listed, and tests also use that to
  // show that a file is missing.
  int32_t RowOf(const std::string& file) {
    const auto& files = Dock().fmeReportMgmt->Files();
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (fs::path(files[i].path).filename() == file) return static_cast<int32_t>(i);
    }
    return -1;
  }
  // Leaves exactly the named files selected, with the focus on the first of them. Setting the
  // focus may change the selection, hence the second clearing before the rows are added. The files
  // must be listed, because RowOf would otherwise pass on -1.
  void Select(std::initializer_list<std::string> files) {
    List().ClearSelection(true);
    bool first = true;
    for (const std::string& file : files) {
      if (first) List().SetItemIndex(RowOf(file));
      first = false;
    }
    List().ClearSelection(true);
    for (const std::string& file : files) List().Select(RowOf(file));
    Dock().RefreshTaskpad();
  }
  // The pad is brought up to date first, because tests change hooks without telling the dock. The
  // action constants serve directly as indexes into the pad's first group.
  bool Shown(int32_t action) {
    Dock().RefreshTaskpad();
    return Dock().padTasks->Groups().GetItem(0)->Actions.GetItem(action)->Visible;
  }
  // The event goes straight to the list and is handled before this returns, including any dialog
  // it opens. The answers must therefore be queued beforehand.
  void Press(int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&List(), &press);
  }
  // Answers the next message box with `button` and records its text.
  void Answer(QMessageBox::StandardButton button, std::vector<std::string>& asked) {
    // The vector is held by reference and must live until the box has been shown. Clicking the
    // button closes the box and lets the waiting command go on.
    PushModalScript([button, &asked](QDialog& shown) {
      auto* box = qobject_cast<QMessageBox*>(&shown);
      ASSERT_NE(box, nullptr);
      asked.push_back(ToStdString(box->text()));
      box->button(button)->click();
    });
  }
  // Closes the next synopsis and records its rows.
  void ReadSynopsis(std::vector<std::string>& rows) {
    PushModalScript([&rows](QDialog& shown) {
      auto* dialog = dynamic_cast<TdlgSynopsis*>(&shown);
      ASSERT_NE(dialog, nullptr);
      TQelView& view = *dialog->fmeSynopsis->vewSynopsis;
      // The rows are copied before the dialog is rejected, while its view is certain to exist.
      for (int32_t row = 0; row < view.ItemCount(); ++row) {
        rows.push_back(view.GetItem(row).Captions()->GetString(0));
      }
      dialog->reject();
    });
  }

  // Opens the storage "Web" and adds the template "Weekly", the template
  // and report modules bound to them as the program binds them; the
  // storage's path. UnbindReportModules undoes the binding.
  std::string BindWebStorageAndWeeklyTemplate() {
    auto* storages = AdvCast<TStoragesModule>(app_->Module(TModuleKind::Storages));
    auto* templates = AdvCast<TTemplatesModule>(app_->Module(TModuleKind::Templates));
    TTemplateModule* template_module = TemplateModuleOf(*app_);
    TReportModule* report_module = ReportModuleOf(*app_);
    // A missing module is reported as a failure and gives an empty path. Callers can test for that
    // and stop before they use the binding.
    if (!storages || !templates || !template_module || !report_module) {
      ADD_FAILURE() << "a module is missing";
      return {};
    }
    fs::create_directories(home_.Root() / "storages");
    const std::string path = (home_.Root() / "storages" / "Web.storage").string();
    EXPECT_NE(storages->CreateStorage(path), nullptr);
    templates->Templates().Force("Weekly");
    // Both modules are given pointers to collections that belong to other modules, which is why a
    // test has to undo this before it ends.
    template_module->SetTemplates(&templates->Templates());
    report_module->SetStorages(&storages->Storages());
    return path;
  }
  // Undoes only the two pointers. The storage stays open and the template stays in the catalogue.
  void UnbindReportModules() {
    TemplateModuleOf(*app_)->SetTemplates(nullptr);
    ReportModuleOf(*app_)->SetStorages(nullptr);
  }

  std::string folder_;
};

// Looks for a part of a line, because synopsis lines can carry markup or further text around the
// message.
bool ReportLinesContain(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts) {
    if (text.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST_F(ReportsDockTest, ListsEveryKindButHiddenFilesAndFolders) {
  for (const auto& [name, size] : kReportOfEveryKind) Write(name, size);
  Write(".draft.vxr", 10);
  fs::create_directories(fs::path(folder_) / "Old" / "Inner");
  Write("Old/Inner.vxr", 10);
  TdckReportMgmt& dock = Dock();
  dock.Navigator().GoToPath("Reports");
  EXPECT_TRUE(dock.fmeReportMgmt->isVisibleTo(&dock));
  // Fourteen files have been written by now, but the hidden one and the one in the sub-folder do
  // not count, which leaves the twelve of the table.
  EXPECT_EQ(List().ItemCount(), static_cast<int32_t>(kReportOfEveryKind.size()));
  TQelColumns& columns = *List().Columns();
  EXPECT_EQ(columns.GetColumn(0)->Footer, "Total: 12");
  EXPECT_FALSE(columns.GetColumn(1)->Footer.empty());

  const int32_t html = RowOf("Departments.html");
  TQelItem& item = List().GetItem(html);
  EXPECT_EQ(item.Image, 3);
  EXPECT_EQ(item.Captions()->GetString(0), "Departments");
  EXPECT_EQ(item.Captions()->GetString(2), "HTML Report");
  EXPECT_EQ(List().GetItem(RowOf("Bundle.zip")).Captions()->GetString(2), "Compressed Report");

  // Sorted by type, a container selected: the pad offers publishing.
  List().Columns()->SortByColumn(kReportTypeColumn, TQelSortOrder::Ascending);
  // Sorting can move the rows, so the row number taken above must not be used any more. Select
  // looks the file up again.
  dock.fmeReportMgmt->Refresh();
  Select({"Departments.html"});
  EXPECT_TRUE(Shown(kReportsPublish));
  EXPECT_TRUE(Shown(kReportsExecutable));
  view_testing::SaveScreenshot(*dock.window(), "reports", "every-kind");
  // Covers the whole window and not just the dock: a new control without a name makes this fail.
  // The location box must also be reachable with the Tab key from the list.
  EXPECT_TRUE(view_testing::UnnamedControls(*dock.window()).empty());
  const std::vector<std::string> order = view_testing::TabOrder(List());
  EXPECT_NE(std::find(order.begin(), order.end(), "cboLocations"), order.end());

  dock.Navigator().GoToPath("Reports | Guide");
  // isVisibleTo asks whether the list would show if the dock did, so the answer does not depend on
  // the state of the window around it.
  EXPECT_FALSE(dock.fmeReportMgmt->isVisibleTo(&dock));
  view_testing::SaveScreenshot(*dock.window(), "reports", "guide");
}

TEST_F(ReportsDockTest, HeaderClicksSortAndTheColumnIsKeptOnRefresh) {
  // Ages and sizes are chosen so that the orders differ: by age, newest first, it is A, b, c, but
  // by size A (100), c (200), b (300).
  Write("b-middle.txt", 300, 2);
  Write("A-newest.vxr", 100, 0);
  Write("c-oldest.csv", 200, 9);
  Dock().Navigator().GoToPath("Reports");
  TQelColumns& columns = *List().Columns();
  // Calls the handler with the column, as a click on the header would.
  auto click = [&](int32_t column) {
    Dock().fmeReportMgmt->hvFilesColumnClick(columns.GetColumn(column));
  };

  click(kReportModifiedColumn);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"c-oldest", "b-middle", "A-newest"}));
  // A second click on the same column turns the order round.
  click(kReportModifiedColumn);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"A-newest", "b-middle", "c-oldest"}));
  // A click on another column starts ascending again. Had the descending order been kept,
  // "c-oldest" would come first.
  click(kReportNameColumn);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"A-newest", "b-middle", "c-oldest"}));
  click(kReportSizeColumn);
  // The file appears only after the sort was chosen. Its 5,000 bytes put it last, and "c-oldest"
  // before "b-middle" shows that the list is still in order of size, not of name.
  Write("d-huge.zip", 5000, 1);
  Dock().UpdateControls();  // a new file comes in sorted
  EXPECT_EQ(Titles(), (std::vector<std::string>{"A-newest", "c-oldest", "b-middle", "d-huge"}));
}

TEST_F(ReportsDockTest, DelAsksAndDeletesAndARemainingFileIsReported) {
  Write("One.vxr", 10);
  Write("Two.txt", 10);
  Write("Three.csv", 10);
  Dock().Navigator().GoToPath("Reports");
  std::vector<std::string> asked;

  // No selection: nothing is asked or deleted.
  List().ClearSelection(true);
  // No answer is queued here, because no question may appear.
  Dock().mnuDelete();
  EXPECT_EQ(List().ItemCount(), 3);

  Select({"One.vxr"});
  Answer(QMessageBox::No, asked);
  Press(Qt::Key_Delete);
  EXPECT_EQ(List().ItemCount(), 3) << "No keeps the file";

  // Two selected; one of them is no longer a file that can be removed.
  Select({"Two.txt", "Three.csv"});
  // Once the file is selected, a folder with content takes its place under the same name. A plain
  // removal refuses a folder that is not empty, so this deletion fails while the other succeeds.
  fs::remove(fs::path(folder_) / "Three.csv");
  fs::create_directories(fs::path(folder_) / "Three.csv" / "kept");
  Answer(QMessageBox::Yes, asked);
  std::vector<std::string> synopsis;
  // Queued after the answer because the question comes first and the report of the failure second.
  ReadSynopsis(synopsis);
  Press(Qt::Key_Delete);
  // A script left over would mean that one of the expected dialogs never appeared.
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_EQ(asked,
            (std::vector<std::string>{"Are you sure you want to delete the selected report?",
                                      "Are you sure you want to delete the 2 selected reports?"}));
  EXPECT_TRUE(ReportLinesContain(synopsis, "Failed to delete one or more selected reports."));
  EXPECT_FALSE(fs::exists(fs::path(folder_) / "Two.txt"));
  // "Three.csv" still exists on disk, but it is now a folder and so drops out of the list.
  EXPECT_EQ(Titles(), (std::vector<std::string>{"One"}));
  EXPECT_EQ(Dock().fmeReportMgmt->SelectedCount(), 0);

  Answer(QMessageBox::Yes, asked);
  // Deleting everything has its own question and needs no selection, which is empty at this point.
  // With no rows left, the pad then hides the command.
  Dock().mnuDeleteAllClick();
  EXPECT_EQ(asked.back(), "Are you sure you want to delete all reports?");
  EXPECT_EQ(List().ItemCount(), 0);
  EXPECT_FALSE(Shown(kReportsDeleteAll));
}

TEST_F(ReportsDockTest, EnterOpensTheSelectedReportsThroughTheDesktop) {
  // Must exist before the first report is opened. It keeps the arguments of each run, so the test
  // can compare the paths handed over.
  support_testing::TRecordingOpener opener;
  const std::string first = Write("Alpha.vxr", 10);
  const std::string second = Write("Beta.html", 10);
  Dock().Navigator().GoToPath("Reports");
  List().Columns()->SortByColumn(kReportNameColumn, TQelSortOrder::Ascending);
  Dock().fmeReportMgmt->Refresh();
  std::vector<std::string> asked;

  Select({"Alpha.vxr", "Beta.html"});
  Answer(QMessageBox::No, asked);
  Press(Qt::Key_Return);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0],
            "Are you sure you want to open the 2 selected reports?\n"
            "(It may take some time to open multiple reports)");

  // Answering No left the selection alone, so the same key asks about the same two reports again.
  Answer(QMessageBox::Yes, asked);
  Press(Qt::Key_Return);
  const support_testing::TOpenerRuns runs = opener.WaitForRuns(2);
  ASSERT_EQ(runs.size(), 2u) << "No opened nothing; Yes opened both";
  // The highest row first (the two openers may finish in either order).
  EXPECT_TRUE(
      (runs[0] == std::vector<std::string>{second} && runs[1] == std::vector<std::string>{first}) ||
      (runs[0] == std::vector<std::string>{first} && runs[1] == std::vector<std::string>{second}));

  Dock().mnuManageReports();
  // The two earlier runs still count, so the test waits for three and looks at the last. Managing
  // reports opens the folder itself.
  EXPECT_EQ(opener.WaitForRuns(3).back(), (std::vector<std::string>{folder_}));
}

TEST_F(ReportsDockTest, TypingFindsAReportByItsName) {
  Write("Alpha.vxr", 10);
  Write("Gamma Week.txt", 10);
  Write("gateway.csv", 10);
  Dock().Navigator().GoToPath("Reports");
  List().Columns()->SortByColumn(kReportNameColumn, TQelSortOrder::Ascending);
  Dock().fmeReportMgmt->Refresh();
  List().SetItemIndex(0);
  List().setFocus();
  // "ga" fits both "Gamma Week" and "gateway", and the "m" leaves only the first. The typed small
  // letters match the capital in the title.
  QTest::keyClicks(&List(), QStringLiteral("gam"));
  EXPECT_EQ(List().ItemIndex(), RowOf("Gamma Week.txt"));
}

TEST_F(ReportsDockTest, PublishesAndPackagesContainersAndReportsTheVolumeError) {
  const std::string container = WriteContainer("Week.vxr");
  Write("Loose.html", 40);
  Dock().Navigator().GoToPath("Reports");

  // Publish to web: the chosen folder gets the container's files.
  const std::string target = (fs::path(folder_).parent_path() / "Published").string();
  {
    // While it is in scope, this object answers the request for a folder with chosen_folder and
    // records it, so no dialog needs a script.
    support_testing::TRecordingUiServices ui;
    ui.chosen_folder = target;
    Select({"Week.vxr"});
    Dock().mnuPublishToWeb();
    ASSERT_EQ(ui.browse_requests.size(), 1u);
  }
  EXPECT_TRUE(fs::exists(fs::path(target) / "frame.html"));
  // The path inside the container becomes folders on disk: "images/chart.gif" lands in "images"
  // below the target, which did not exist before.
  EXPECT_TRUE(fs::exists(fs::path(target) / "images" / "chart.gif"));

  // Create executable: the stub and the container, listed at once.
  RegisterStubViewer();
  Select({"Week.vxr"});
  Dock().mnuCreateExecutable();
  EXPECT_NE(RowOf("Week.exe"), -1);
  // The program is the stub followed by the whole container with nothing added: 1,024 bytes plus
  // the container's size.
  EXPECT_EQ(fs::file_size(fs::path(folder_) / "Week.exe"), 1024 + fs::file_size(container));

  // An ".html" file is offered too, and fails with the volume's error.
  std::vector<std::string> errors;
  // The failing commands are started through their menu actions below, so that their exceptions
  // reach this handler instead of the test. The handler in use before is kept and put back
  // afterwards.
  TQtExceptionHandler previous =
      SetQtExceptionHandler([&errors](const char*, const std::exception* error) {
        errors.push_back(error ? error->what() : "?");
      });
  Select({"Loose.html"});
  EXPECT_TRUE(Shown(kReportsExecutable));
  EXPECT_TRUE(Shown(kReportsPublish));
  Dock().mnuExecutable->trigger();
  {
    support_testing::TRecordingUiServices ui;
    // A folder of its own, so the "frame.html" published above cannot be mistaken for a result of
    // this attempt.
    ui.chosen_folder = target + "-html";
    Dock().mnuPublish->trigger();
  }
  // Put back before the test ends, because the temporary handler writes to a local vector.
  SetQtExceptionHandler(std::move(previous));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], errors[1]) << "both the volume's error";
  EXPECT_EQ(RowOf("Loose.exe"), -1) << "no program is left from a failure";
  EXPECT_FALSE(fs::exists(target + "-html/frame.html"));
  Select({"Loose.html", "Week.vxr"});
  EXPECT_FALSE(Shown(kReportsPublish)) << "one report only";
  // The list's popup follows the pad.
  EXPECT_FALSE(Dock().mnuPublish->isEnabled());
  EXPECT_FALSE(Dock().mnuExecutable->isEnabled());
  EXPECT_TRUE(Dock().mnuOpen->isEnabled());
  EXPECT_TRUE(Dock().mnuDeleteReport->isEnabled());
  EXPECT_EQ(List().PopupMenu(), Dock().pmReports);
  // The program was made from a container, but its own kind is not one, so neither command applies
  // to it.
  Select({"Week.exe"});
  EXPECT_FALSE(Shown(kReportsPublish)) << "a program is no container";
  EXPECT_FALSE(Dock().mnuPublish->isEnabled());
  Select({"Week.vxr"});
  EXPECT_TRUE(Dock().mnuPublish->isEnabled());
  EXPECT_TRUE(Dock().mnuExecutable->isEnabled());
}

// Both run as the dock's action on a worker: while they run, the window
// answers (the event loop turns), is locked and says what it does.
TEST_F(ReportsDockTest, PublishingAndPackagingRunAsTheDocksActionOnAWorker) {
  WriteContainer("Week.vxr");
  Dock().Navigator().GoToPath("Reports");
  RegisterStubViewer();
  struct TSeen {
    bool busy = false;
    std::string status;
  };
  // A timer of zero fires at the next turn of the event loop. It is set before the command, which
  // returns only when the work is done, so the look happens midway only if the command keeps the
  // loop turning. `seen` must outlive that moment.
  const auto look_while_running = [this](TSeen& seen) {
    QTimer::singleShot(0, &Dock(), [this, &seen] {
      seen.busy = Dock().IsBusy();
      seen.status = Dock().StatusText();
    });
  };
  const std::string target = (fs::path(folder_).parent_path() / "Published").string();
  TSeen publishing;
  {
    support_testing::TRecordingUiServices ui;
    ui.chosen_folder = target;
    Select({"Week.vxr"});
    look_while_running(publishing);
    Dock().mnuPublishToWeb();
  }
  // Busy at the look and no longer busy after the call: the command waits for its worker before it
  // returns.
  EXPECT_TRUE(publishing.busy);
  EXPECT_EQ(publishing.status, "Publishing <b>Week.vxr</b> ...");
  EXPECT_TRUE(fs::exists(fs::path(target) / "frame.html"));
  EXPECT_FALSE(Dock().IsBusy());

  // A second record, so that what was seen while publishing cannot pass for the state while
  // packaging.
  TSeen packaging;
  Select({"Week.vxr"});
  look_while_running(packaging);
  Dock().mnuCreateExecutable();
  EXPECT_TRUE(packaging.busy);
  EXPECT_EQ(packaging.status, "Creating the executable of <b>Week.vxr</b> ...");
  EXPECT_NE(RowOf("Week.exe"), -1);
  EXPECT_FALSE(Dock().IsBusy());
}

TEST_F(ReportsDockTest, GeneratingNeedsAnOpenStorageAndAWizard) {
  Dock().Navigator().GoToPath("Reports");
  EXPECT_TRUE(Shown(kReportsGenerate)) << "the main window installs the report wizard";
  // The pad offers the command only while a wizard is installed, so emptying the hook is enough to
  // hide it.
  TdckReportMgmt::WizardHook() = nullptr;
  EXPECT_FALSE(Shown(kReportsGenerate)) << "hidden without a report wizard";
  int wizards = 0;
  TdckReportMgmt::WizardHook() = [&wizards](TdckReportMgmt&, TReportTask&) {
    ++wizards;
    return false;
  };
  EXPECT_TRUE(Shown(kReportsGenerate));
  EXPECT_TRUE(Shown(kReportsManage));
  EXPECT_FALSE(Shown(kReportsOpenTemplates));
  std::vector<std::string> synopsis;
  ReadSynopsis(synopsis);
  // The check for an open storage comes before the wizard: the synopsis gives the reason and the
  // counter stays at 0.
  EXPECT_FALSE(Dock().NewReport());
  EXPECT_EQ(wizards, 0);
  EXPECT_TRUE(
      ReportLinesContain(synopsis, "You need to have a storage open to generate a new report."));
}

}  // namespace

namespace {

TEST_F(ReportsDockTest, SendingByMailHandsTheFocusedReportToTheSendDialog) {
  const std::string path = Write("Week <1>.html", 10);
  Dock().Navigator().GoToPath("Reports");
  Select({"Week <1>.html"});
  // The caption holds the title with its angle brackets escaped, so they are not read as markup.
  EXPECT_EQ(List().GetItem(0).Captions()->GetString(0), "Week &lt;1&gt;");
  EXPECT_TRUE(Shown(kReportsSendEmail)) << "the main window installs the send dialog";
  TdckReportMgmt::MailHook() = nullptr;
  EXPECT_FALSE(Shown(kReportsSendEmail)) << "hidden without a send dialog";
  EXPECT_FALSE(Dock().mnuEmail->isVisible());
  std::vector<std::string> sent;
  // The subject gets the title as plain text, while the description is markup and has it escaped.
  // The attachment is the full path of the file. The outcome returned here is what the synopsis
  // reports afterwards.
  TdckReportMgmt::MailHook() = [&sent](TdckReportMgmt&, const std::string& subject,
                                       const std::string& description,
                                       const std::string& attachment) {
    sent = {subject, description, attachment};
    return TReportMailOutcome::Cancelled;
  };
  EXPECT_TRUE(Shown(kReportsSendEmail));
  std::vector<std::string> synopsis;
  ReadSynopsis(synopsis);
  Dock().mnuSendEmail();
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "Week <1>", "Send the report \"<b>Week &lt;1&gt;</b>\" via e-mail", path}));
  EXPECT_EQ(synopsis, (std::vector<std::string>{"<b>Email cancelled by the user."}));
}

}  // namespace

namespace {

// With a storage open, the wizard works on a template-report copy of the
// last report task; Cancel runs nothing, Finish hands the copy over and
// runs the template module as the dock's long action.
TEST_F(ReportsDockTest, TheWizardWorksOnACopyAndFinishRunsTheTemplateModule) {
  auto* storages = AdvCast<TStoragesModule>(app_->Module(TModuleKind::Storages));
  auto* module = AdvCast<TTemplateModule>(app_->Module(TModuleKind::Template));
  ASSERT_NE(storages, nullptr);
  ASSERT_NE(module, nullptr);
  fs::create_directories(home_.Root() / "storages");
  ASSERT_NE(storages->CreateStorage((home_.Root() / "storages" / "Web.storage").string()), nullptr);
  // Two values that tell what the copy takes over: the name arrives in the wizard as "Before", but
  // the report type 2 arrives as 0.
  app_->Settings().LastReport().TemplateName = "Before";
  app_->Settings().LastReport().ReportType = 2;
  Dock().Navigator().GoToPath("Reports");

  bool finish = false;
  std::vector<std::string> seen;
  // Writes "Chosen" into its task on every run, even when it then cancels. The next run shows
  // whether that change reached the stored task.
  TdckReportMgmt::WizardHook() = [&](TdckReportMgmt&, TReportTask& task) {
    seen.push_back(task.TemplateName + " " + std::to_string(task.ReportType));
    EXPECT_NE(&task, &app_->Settings().LastReport());
    task.TemplateName = "Chosen";
    return finish;
  };
  EXPECT_FALSE(Dock().NewReport());
  EXPECT_EQ(app_->Settings().LastReport().TemplateName, "Before") << "Cancel changes nothing";

  finish = true;
  // A refused check runs nothing.
  TdckReportMgmt::ValidationHook() = [](TdckReportMgmt&) { return false; };
  EXPECT_FALSE(Dock().NewReport());
  EXPECT_TRUE(Dock().StatusText().empty()) << "no long action";
  TdckReportMgmt::ValidationHook() = [](TdckReportMgmt&) { return true; };
  std::vector<std::string> synopsis;
  ReadSynopsis(synopsis);
  Dock().NewReport();  // no such template: the module says why
  ClearModalScripts();
  // The first run sees "Before" and is cancelled, so the second sees "Before" again. The second
  // finishes, so the third sees "Chosen" although the check refused the second.
  EXPECT_EQ(seen, (std::vector<std::string>{"Before 0", "Before 0", "Chosen 0"}))
      << "a refused check still hands the task over";
  EXPECT_EQ(module->ReportTask().TemplateName, "Chosen");
  EXPECT_EQ(app_->Settings().LastReport().TemplateName, "Chosen");
  EXPECT_FALSE(Dock().IsBusy());
  EXPECT_FALSE(Dock().StatusText().empty()) << "the long action's ending";
}

// The template module writes the document as it finishes, after the long
// action's end; its synopsis follows. A report that is in the folder once
// the synopsis shows (written here as the module's finish writes it) is
// listed when the command returns.
TEST_F(ReportsDockTest, ANewReportIsListedOnceTheModuleHasFinished) {
  const std::string storage = BindWebStorageAndWeeklyTemplate();
  ASSERT_FALSE(storage.empty());
  Dock().Navigator().GoToPath("Reports");
  // The folder must be empty here, so that the "Weekly" found at the end can only be the file
  // written below.
  ASSERT_EQ(List().ItemCount(), 0);
  TdckReportMgmt::WizardHook() = [&storage](TdckReportMgmt&, TReportTask& task) {
    task.TemplateName = "Weekly";
    task.StorageNames().Clear();
    task.StorageNames().AddNew(storage, false);
    task.Publish().Display().SetEnabled(false);
    return true;
  };
  TdckReportMgmt::ValidationHook() = [](TdckReportMgmt&) { return true; };
  bool shown = false;
  // The file is written while the synopsis is open. A refresh at the end of the long action would
  // come too early to find it, so the list has to be read again after this dialog closes.
  PushModalScript([this, &shown](QDialog& dialog) {
    shown = dynamic_cast<TdlgSynopsis*>(&dialog) != nullptr;
    Write("Weekly.txt", 10);
    dialog.reject();
  });
  Dock().NewReport();
  ClearModalScripts();
  EXPECT_TRUE(shown) << "the module's synopsis";
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Weekly"}));
  // Takes back the pointers before the storages and templates they lead to are torn down.
  UnbindReportModules();
}

TEST_F(ReportsDockTest, TheDefaultActionAndTheGuideLinks) {
  Dock().Navigator().GoToPath("Reports");
  std::vector<std::string> asked;
  // With no analysis to report on, the link ends in a message box instead of the wizard, so one
  // answer is queued.
  Answer(QMessageBox::Ok, asked);
  Dock().DoGuideLink("NewReport");
  EXPECT_EQ(asked,
            (std::vector<std::string>{
                "There is no existing analysis to report on. You must conduct a new analysis"}));

  // The drop-down: the guide is its last item; the first goes home.
  Dock().Navigator().ShowGuide();
  EXPECT_EQ(Dock().GetLocationIndex(), 2);
  Dock().DoGuideLink("hideguide");
  EXPECT_FALSE(Dock().Navigator().IsGuideLocation());
  EXPECT_EQ(Dock().GetLocationIndex(), 1);
  Dock().LocationSelected(0);
  EXPECT_EQ(hooks_.MainWindow()->ActiveDock()->DockName(), "Home");
  // Going home made another dock active, and Dock() would no longer find the Reports dock. It is
  // selected again before the next call.
  hooks_.MainWindow()->SelectDock(3);

  // Comes last because this link also leaves the Reports dock.
  Dock().DoGuideLink("storages");
  EXPECT_EQ(hooks_.MainWindow()->ActiveDock()->DockName(), "Storages");
}

}  // namespace

namespace {

// "Open templates" (never on the pad): an empty catalogue is replaced
// without a question; a filled one asks to merge, and Cancel keeps it.
TEST_F(ReportsDockTest, OpeningATemplatesFileAsksToMergeIntoAFilledCatalogue) {
  auto* templates = AdvCast<TTemplatesModule>(app_->Module(TModuleKind::Templates));
  ASSERT_NE(templates, nullptr);
  const std::string file = (home_.Root() / "Other.Templates").string();
  // Loading is meant to fail, since the test is about the questions on the way there. The file's
  // name in the synopsis shows that the chosen file was really tried.
  std::ofstream(file) << "not a templates file";
  Dock().Navigator().GoToPath("Reports");
  auto choose = [&file](QDialog& shown) {
    auto* dialog = qobject_cast<QFileDialog*>(&shown);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Open Templates"));
    EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("Templates"));
    dialog->selectFile(ToQString(file));
    // QFileDialog keeps its own accept protected. Called through the base class it is public, and
    // being virtual it still runs the file dialog's version.
    static_cast<QDialog*>(dialog)->accept();
  };
  std::vector<std::string> asked;
  std::vector<std::string> synopsis;
  templates->Templates().Clear();
  // Only the file dialog and the synopsis are scripted. A merge question would meet the synopsis
  // script and fail its type check.
  PushModalScript(choose);
  ReadSynopsis(synopsis);
  Dock().btnOpenTemplate();
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(ReportLinesContain(synopsis, "Other.Templates")) << "the unreadable file is reported";
  EXPECT_FALSE(Dock().IsBusy());

  // One template is enough to make the catalogue count as filled. After Cancel the count is still
  // 1, so nothing was merged or replaced.
  templates->Templates().Force("Weekly");
  PushModalScript(choose);
  Answer(QMessageBox::Cancel, asked);
  Dock().btnOpenTemplate();
  EXPECT_EQ(
      asked,
      (std::vector<std::string>{"Would you like to merge the following file into your existing "
                                "templates?\n\n" +
                                file}));
  EXPECT_EQ(templates->Templates().Count(), 1);
}

}  // namespace

namespace {

// Tools | Report Wizard goes through the Summaries dock's report command to
// the Reports dock, which says why it cannot start without a storage.
TEST_F(ReportsDockTest, ToolsReportWizardReachesTheReportsDockThroughTheSummaries) {
  // Called only to create and show the window.
  Dock();
  TfrmTallador& window = *hooks_.MainWindow();
  EXPECT_TRUE(window.mnuReportWizard->isVisible());
  // Starting from another dock shows that the command itself brings up the Reports dock.
  window.SwitchToDockName("Summaries");
  std::vector<std::string> synopsis;
  ReadSynopsis(synopsis);
  window.mnuReportWizard->trigger();
  ASSERT_NE(window.ActiveDock(), nullptr);
  EXPECT_EQ(window.ActiveDock()->DockName(), "Reports");
  EXPECT_TRUE(
      ReportLinesContain(synopsis, "You need to have a storage open to generate a new report."));
}

}  // namespace

namespace {

// The road the main window installs: the real report wizard, interactive and
// without a preselected template, and the template check's dialog.
TEST_F(ReportsDockTest, TheInstalledRoadOpensTheReportWizardAndTheTemplateCheck) {
  auto* storages = AdvCast<TStoragesModule>(app_->Module(TModuleKind::Storages));
  ASSERT_NE(storages, nullptr);
  fs::create_directories(home_.Root() / "storages");
  ASSERT_NE(storages->CreateStorage((home_.Root() / "storages" / "Web.storage").string()), nullptr);
  Dock().Navigator().GoToPath("Reports");
  // Each window installs the hook anew, because the tear-down of every test empties it. The window
  // must therefore exist before this line.
  ASSERT_TRUE(TdckReportMgmt::WizardHook());
  std::string title;
  PushModalScript([&title](QDialog& shown) {
    // The wizard sits inside the dialog, so it is looked up as a child instead of casting the
    // dialog itself.
    auto* wizard = shown.findChild<TwizTemplate*>();
    ASSERT_NE(wizard, nullptr);
    title = wizard->GetTitle();
    EXPECT_TRUE(wizard->Interactive);
    EXPECT_EQ(wizard->Preselected, -1);
    EXPECT_EQ(wizard->Current(), wizard->pgFirst);
    shown.reject();
  });
  EXPECT_FALSE(Dock().NewReport()) << "cancelled";
  EXPECT_EQ(title, "Report Wizard");

  // An element grouped by an alias group that names nobody: the check
  // asks first.
  auto* module = AdvCast<TTemplateModule>(app_->Module(TModuleKind::Template));
  ASSERT_NE(module, nullptr);
  // The module's catalogue is exchanged for a local one and put back at the end. The module must
  // not keep a pointer to an object that this test owns.
  TCatalogue* kept = module->Catalogue();
  TRef<TCatalogue> catalogue = MakeRef<TCatalogue>();
  module->SetCatalogue(catalogue.get());
  catalogue->AddGroup("Teams");
  auto* teams = AdvCast<TGroupAliases>(catalogue->FindGroup("Teams"));
  ASSERT_NE(teams, nullptr);
  teams->SetUnknown("Other");
  teams->Drilldowns().Include("Users");
  TBranchElement& root = module->ReportTask().TemplateInstance().Root();
  // The root is emptied so that the element added below is the only one the check can object to.
  root.Clear();
  auto* users = new TBranchElement();
  users->SetSummaries("Users");
  users->SetAliases("Teams");
  root.Add(users);
  bool asked = false;
  PushModalScript([&asked](QDialog& shown) {
    asked = dynamic_cast<TdlgMinorTemplateSynopsis*>(&shown) != nullptr;
    shown.reject();
  });
  // Calls the installed check directly, without running the wizard. Rejecting its dialog makes it
  // return false, the answer that stops a new report.
  EXPECT_FALSE(TdckReportMgmt::ValidationHook()(Dock()));
  EXPECT_TRUE(asked);
  module->SetCatalogue(kept);
}

}  // namespace

namespace {

// "Generate a new report" shows in the Summaries dock with a template and
// an open storage, while the report road is installed.
TEST_F(ReportsDockTest, TheSummariesDockOffersANewReportWithATemplateAndAStorage) {
  ASSERT_FALSE(BindWebStorageAndWeeklyTemplate().empty());
  Dock();
  TfrmTallador& window = *hooks_.MainWindow();
  window.SwitchToDockName("Summaries");
  auto* summaries = dynamic_cast<TdckSummaries*>(window.ActiveTalladorDock());
  ASSERT_NE(summaries, nullptr);
  // Pad() shows the state of the last refresh, so the storage and template bound above count only
  // after this call.
  summaries->RefreshTaskpad();
  EXPECT_TRUE(summaries->Pad().new_report);
  const TQelGroup& group = *summaries->padTasks->Groups().GetItem(0);
  bool shown = false;
  // Looks for the action by its name instead of a fixed position. If no action has that name,
  // `shown` stays false and the test fails.
  for (int32_t a = 0; a < group.Actions.Count(); ++a) {
    const TQelAction& action = *group.Actions.GetItem(a);
    if (action.Name == "Generate a new report") shown = action.Visible;
  }
  EXPECT_TRUE(shown);
  // The guide's "newReport" link takes the same road, without case.
  int reports = 0;
  // Counts the calls instead of starting a report, and returns true from the first call on.
  TdckSummaries::ReportHook() = [&reports](TdckSummaries&) { return ++reports > 0; };
  summaries->DoGuideLink("NEWREPORT");
  EXPECT_EQ(reports, 1);
  // The template and the storage are still bound, so only the missing hook can hide the command
  // now.
  TdckSummaries::ReportHook() = nullptr;
  summaries->RefreshTaskpad();
  EXPECT_FALSE(summaries->Pad().new_report) << "hidden without the report road";
  UnbindReportModules();
}

}  // namespace
