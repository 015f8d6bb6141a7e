/*
 * Tests the frame that lists log locations by driving its actions, its drop target and its dialogs
 * against real files in a temporary folder. The fixture ties a storage's inputs, the settings and
 * the frame together, so a test triggers an action and then reads the result from the inputs as an
 * indented text tree, or from the rows of the list. Dialogs open modally inside the triggering
 * call, so their answers are queued as scripts beforehand. One test reads from a server that never
 * replies, to show that the window keeps working meanwhile.
 */
#include "views/import/LocationFrames.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <filesystem>

#include "app/Settings.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/ToolBars.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtUiServices.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/SQLServers.h"
#include "model/storage/StorageInputs.h"
#include "reports/tasks/Paths.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/docks/WorkProgressTesting.h"
#include "tests/views/import/SilentServers.h"
#include "views/import/InputsFrames.h"
#include "views/import/LocationUpdates.h"

namespace {

namespace fs = std::filesystem;

// The names of the inputs, depth first, a container's entries indented.
std::string TreeOf(const TInputs& inputs, const std::string& indent = "") {
  // Returns one line per input, its kind and its last name part, so a test can compare a whole
  // hierarchy with a single string.
  std::string tree;
  for (int32_t i = 0; i < inputs.Count(); ++i) {
    const TInput* input = inputs.GetInput(i);
    // A folder's name ends in a slash, which leaves filename() empty; the last part then comes
    // from the parent path. For "/t/logs/" filename() gives "" and parent_path() is "/t/logs", so
    // "logs" is printed.
    tree += indent + input->Kind() + " " + fs::path(input->Name()).filename().string() +
            (input->Name().ends_with("/") ? fs::path(input->Name()).parent_path().filename().string() : "") +
            "\n";
    // Only containers have entries of their own. Each level adds two spaces, so a file inside a
    // folder inside a folder is indented by four.
    if (const auto* container = AdvCast<TContainer>(input)) tree += TreeOf(*container->Inputs(), indent + "  ");
  }
  return tree;
}

// Gives each test a folder "logs" with a.log, b.log and sub/c.log, and a frame bound to inputs
// that start empty. The inputs and settings are declared before the frame, so they outlive it.
class LocationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logs_ = temp_.File("logs");
    fs::create_directories(logs_ + "/sub");
    for (const char* name : {"a.log", "b.log", "sub/c.log"}) TTempFolder::Write(logs_ + "/" + name, "x\n");
    inputs_ = MakeRef<TStorageInputs>();
    settings_ = MakeRef<TSettings>();
    frame_ = CreateInitialised<TfmeLocations>();
    frame_->SetInputs(inputs_.get());
    frame_->SetSettings(settings_.get());
    // Counts the notifications, so that a test can tell that a change was reported and not only
    // made.
    frame_->OnChange = [this](TfmeLocations*) { ++changes_; };
    frame_->Bind();
  }
  void TearDown() override {
    // The frame goes first, while the inputs and settings it was given still exist. Clearing the
    // scripts afterwards keeps an answer that no dialog used from reaching the next test.
    frame_.reset();
    ClearModalScripts();
  }
  // Answers the next input box with the text (or cancels it).
  static void AnswerInputBox(const QString& caption, const QString& prompt, const QString& text, bool ok) {
    // The script runs when the dialog opens, after this function has returned, so it captures the
    // strings by value. A failed ASSERT_NE inside it leaves only the script, not the test.
    PushModalScript([=](QDialog& dialog) {
      auto* box = qobject_cast<QInputDialog*>(&dialog);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), caption);
      EXPECT_EQ(box->labelText(), prompt);
      box->setTextValue(text);
      if (ok) {
        box->accept();
      } else {
        box->reject();
      }
    });
  }
  int32_t RowOf(const std::string& name) const {
    // Rows are matched by the full name, so a folder has to be given with its trailing slash. The
    // result is -1 when no row has that name.
    for (int32_t row = 0; row < frame_->fmeInputs->RowCount(); ++row) {
      if (frame_->fmeInputs->GetInputAt(row)->Name() == name) return row;
    }
    return -1;
  }

  TTempFolder temp_;
  std::string logs_;
  TRef<TStorageInputs> inputs_;
  TRef<TSettings> settings_;
  TLifePtr<TfmeLocations> frame_;
  int changes_ = 0;
};

TEST(LocationUpdates, ContainersForgetTheirFilesBeforeReadingAgain) {
  TTempFolder temp;
  const std::string logs = temp.File("logs");
  fs::create_directories(logs + "/sub");
  for (const char* name : {"a.log", "sub/c.log"}) TTempFolder::Write(logs + "/" + name, "x\n");
  struct Case {
    bool recurse;
    const char* left;
  };
  // Without recursion the folder holds only files, so nothing is left. With it "sub" stays as an
  // entry, but c.log inside it is gone as well, which shows that the forgetting goes down into
  // subfolders.
  for (const Case& c : {Case{false, ""}, Case{true, "  Folder sub\n"}}) {
    TRef<TStorageInputs> inputs = MakeRef<TStorageInputs>();
    TGenericFolder* folder = inputs->AddFolder(logs + "/");
    folder->SetRecurse(c.recurse);
    folder->Verify();
    // Makes sure there was something to forget; otherwise an empty result would prove nothing.
    ASSERT_GE(folder->Inputs()->Count(), c.recurse ? 2 : 1);
    ForgetFileEntries(*folder);
    EXPECT_EQ(TreeOf(*folder->Inputs(), "  "), c.left) << c.recurse;
  }
  // A file is no container: nothing happens.
  TRef<TStorageInputs> inputs = MakeRef<TStorageInputs>();
  TInput* file = inputs->AddFile(logs + "/a.log");
  ForgetFileEntries(*file);
  EXPECT_EQ(inputs->Count(), 1);
}

TEST_F(LocationsTest, FilesAndDropsBecomeLocationsInTheirFolders) {
  frame_->AddFiles({logs_ + "/a.log", logs_ + "/b.log"});
  frame_->UpdateControls();
  // Both files lie in the same folder, so they share one folder entry instead of getting one each.
  // That makes three rows in the list: the folder and its two files.
  EXPECT_EQ(TreeOf(*inputs_), "Folder logs\n  File a.log\n  File b.log\n");
  EXPECT_EQ(frame_->fmeInputs->RowCount(), 3);
  EXPECT_GT(changes_, 0);
  EXPECT_TRUE(frame_->btnClear->isEnabled());

  TQtUiServices services;
  // The drop runs with the Qt services installed. The earlier ones are put back right after it,
  // because the local object ends with this test.
  TUiServices* saved = SetUiServices(&services);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(logs_ + "/sub/c.log"))});
  QWidget* port = frame_->fmeInputs->vewInputs->viewport();
  // The events go straight to the viewport, where the list receives its drags, and in the order of
  // a real drag: the enter first, then the drop at the same point.
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &enter);
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(port, &drop);
  SetUiServices(saved);
  EXPECT_NE(TreeOf(*inputs_).find("File c.log"), std::string::npos) << TreeOf(*inputs_);

  frame_->btnClear->trigger();
  EXPECT_EQ(inputs_->Count(), 0);
  EXPECT_FALSE(frame_->btnClear->isEnabled());
}

TEST_F(LocationsTest, TheFileDialogRemembersTheLogsFolder) {
  // Queued before the action is triggered, since trigger() does not return until the dialog has
  // closed.
  PushModalScript([&](QDialog& dialog) {
    EXPECT_EQ(dialog.objectName(), QStringLiteral("odFile"));
    auto* files = qobject_cast<QFileDialog*>(&dialog);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFiles);
    // Any file is any name here, with a dot or without.
    EXPECT_EQ(files->nameFilters().value(0), QStringLiteral("Any file (*)"));
    files->selectFile(QString::fromStdString(logs_ + "/sub/c.log"));
    dialog.accept();
  });
  frame_->mnuAddFile->trigger();
  // The folder of the chosen file is remembered, not the file: ".../sub/c.log" leaves ".../sub/",
  // with the trailing slash.
  EXPECT_EQ(settings_->Paths().GetMatch("Logs"), logs_ + "/sub/");
  EXPECT_NE(TreeOf(*inputs_).find("File c.log"), std::string::npos);
}

TEST_F(LocationsTest, AnFtpSiteWithoutTheSchemeIsTakenAsAPathAndCancelAddsNothing) {
  AnswerInputBox(QStringLiteral("FTP Location"), QStringLiteral("Enter ftp location"), QString::fromStdString(logs_ + "/sub"), false);
  frame_->mnuAddFTPSite->trigger();
  EXPECT_EQ(inputs_->Count(), 0);
  // The frame has to be usable again after the box is cancelled.
  EXPECT_TRUE(frame_->isEnabled());
  AnswerInputBox(QStringLiteral("FTP Location"), QStringLiteral("Enter ftp location"), QString::fromStdString(logs_ + "/sub"), true);
  frame_->mnuAddFTPSite->trigger();
  // rfind with position 0 tests for a prefix: the tree must begin with "Folder sub", while
  // whatever was read below it is left open.
  EXPECT_EQ(TreeOf(*inputs_).rfind("Folder sub", 0), 0u) << TreeOf(*inputs_);
  // The server names are asked the same way; Cancel adds nothing.
  AnswerInputBox(QStringLiteral("SQL Server"), QStringLiteral("Enter server name"), QStringLiteral("db.example"), false);
  frame_->mnuAddMySqlServer->trigger();
  AnswerInputBox(QStringLiteral("SQL Server"), QStringLiteral("Enter server name"), QStringLiteral("db.example"), false);
  frame_->mnuAddMsSqlHost->trigger();
  // The one input is still the folder from the accepted box above; neither cancelled server box
  // added to it.
  EXPECT_EQ(inputs_->Count(), 1);
}

TEST_F(LocationsTest, UpdateReadsAFolderAgainKeepingItsSubfolders) {
  TGenericFolder* folder = inputs_->AddFolder(logs_ + "/");
  folder->SetSearch(true);
  folder->SetRecurse(true);
  folder->Verify();
  frame_->UpdateControls();
  // The disk changes after the folder was read: b.log goes and sub/d.log comes. The inputs can
  // only show this if the update really reads again, down into the subfolder.
  fs::remove(logs_ + "/b.log");
  TTempFolder::Write(logs_ + "/sub/d.log", "x\n");
  // The update works on the focused row, so the folder is looked up and focused first.
  frame_->fmeInputs->vewInputs->SetItemIndex(RowOf(logs_ + "/"));
  frame_->mnuUpdate->trigger();
  const std::string tree = TreeOf(*inputs_);
  EXPECT_EQ(tree.find("b.log"), std::string::npos) << tree;
  EXPECT_NE(tree.find("d.log"), std::string::npos) << tree;
  EXPECT_NE(tree.find("Folder sub"), std::string::npos) << tree;
  // Focusing a row and updating it must not leave rows selected.
  EXPECT_TRUE(frame_->fmeInputs->vewInputs->Selected().Cardinality() == 0);

  // Collapse and expand the focused folder.
  frame_->fmeInputs->vewInputs->SetItemIndex(RowOf(logs_ + "/"));
  frame_->mnuCollapse->trigger();
  EXPECT_TRUE(folder->Collapsed());
  frame_->mnuExpand->trigger();
  EXPECT_FALSE(folder->Collapsed());
}

// Reading a location again that waits on a silent server holds a worker,
// not the window: the progress window is up with no Stop (the driver keeps
// its time-out), the list shows its rows as they were, and afterwards the
// server carries the failure as an issue.
TEST_F(LocationsTest, UpdatingAServerThatNeverAnswersLeavesTheWindowAnswering) {
  view_testing::UseScreenshotFont();
  import_testing::TSilentServer silent;
  ASSERT_TRUE(silent.Ready());
  // Force is given the class to create, which is what makes the static_cast to that class valid.
  auto* server = static_cast<TMySqlServer*>(inputs_->Force(silent.Address(), TMySqlServer::ClassInfo()));
  server->SetUsername("reader");
  server->SetPassword("pw");
  server->SetDatabase("logs");
  // The server never answers, so only this time-out ends the reading. A small value keeps the test
  // short.
  server->SetTimeout(1);
  frame_->UpdateControls();
  frame_->fmeInputs->vewInputs->SetItemIndex(RowOf(silent.Address()));
  {
    // The watch must be in place before the action is triggered: its checks run while trigger() is
    // still waiting for the worker.
    view_testing::TWorkProgressWatch watch(
        [&](TdlgWorkProgress& progress) {
          EXPECT_EQ(ToStdString(progress.windowTitle()), "Locations");
          EXPECT_EQ(ToStdString(progress.lblStatus->text()),
                    "Reading '" + silent.Address() + "' again ...");
          EXPECT_FALSE(progress.btnStop->isEnabled());
          // The list is marked as running and keeps its single row, so the user sees the old state
          // until the reading has ended.
          EXPECT_TRUE(frame_->fmeInputs->Running());
          EXPECT_EQ(frame_->fmeInputs->RowCount(), 1);
          EXPECT_FALSE(
              view_testing::SaveScreenshot(progress, "import", "locations-update-waiting", QSize())
                  .empty());
        },
        20);
    frame_->mnuUpdate->trigger();
    EXPECT_TRUE(watch.Seen());
    // Several ticks during one wait show that events were still being handled; a blocked window
    // would not have let them through.
    EXPECT_GE(watch.Ticks(), 5);
  }
  EXPECT_FALSE(frame_->fmeInputs->Running());
  // The time-out ends as an issue on the server, which is also disabled, and the list is no longer
  // running.
  EXPECT_GT(server->Issues()->Count(), 0);
  EXPECT_FALSE(server->Enabled());
}

TEST_F(LocationsTest, KeyboardNamesAndPicture) {
  frame_->AddFiles({logs_ + "/a.log", logs_ + "/b.log"});
  frame_->UpdateControls();
  frame_->resize(640, 300);
  frame_->show();
  QApplication::processEvents();  // the list's scroll bars settle
  EXPECT_EQ(view_testing::UnnamedControls(*frame_), std::vector<std::string>{});
  // The walk starts at the list and must come past both controls. Their order and the other stops
  // are left open.
  const std::vector<std::string> order = view_testing::TabOrder(*frame_->fmeInputs->vewInputs);
  for (const char* name : {"btnAdd", "vewInputs"}) {
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
  }
  EXPECT_FALSE(view_testing::SaveScreenshot(*frame_, "import", "locations", QSize(640, 300)).empty());
}

// The list shows a long folder's path and its files whole while it has
// room; a width the user dragged stays through a refresh.
TEST_F(LocationsTest, TheListShowsLongPathsWhole) {
  view_testing::UseScreenshotFont();
  const std::string folder = logs_ + "/proxy-logs-of-the-head-office-for-every-department-2026";
  fs::create_directories(folder);
  TTempFolder::Write(folder + "/access-2026-06-01.log", "x\n");
  frame_->AddFiles({folder + "/access-2026-06-01.log"});
  // The frame gets the whole desktop width, so the long folder name has room and no column has a
  // reason to be cut.
  frame_->resize(view_testing::kDesktopScreen.width(), 300);
  frame_->show();
  frame_->UpdateControls();
  QApplication::processEvents();
  TQelView& list = *frame_->fmeInputs->vewInputs;
  ASSERT_EQ(list.ItemCount(), 2);
  EXPECT_EQ(view_testing::SqueezedColumns(*frame_), std::vector<std::string>{});
  EXPECT_EQ(view_testing::CutCells(*frame_), std::vector<std::string>{});
  // Showing the paths whole must not push the columns past the visible width.
  EXPECT_LE(list.TotalWidth(), list.viewport()->width());
  EXPECT_FALSE(view_testing::SaveScreenshot(*frame_, "import", "locations-long-path",
                                            QSize(view_testing::kDesktopScreen.width(), 300))
                   .empty());

  view_testing::DragColumnEdge(list, 0, -80);
  // The width is read back after dragging the edge 80 to the left, so the check compares the
  // refresh with what the drag really gave and not with a calculated number.
  const int32_t dragged = list.Columns()->GetColumn(0)->Width;
  frame_->UpdateControls();
  EXPECT_EQ(list.Columns()->GetColumn(0)->Width, dragged);
}

}  // namespace
