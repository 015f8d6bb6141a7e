// The example batch task run from the Tasks dock of the program's main
// window, as a new user first runs it: the real task, storages, input and
// template modules and the loader library, the example installed as a first
// start installs it. What the screen shows is read back from the window's
// backing store, without a click.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <gtest/gtest.h>

#include "app/imports/LoaderActions.h"
#include "app/modules/StoragesModules.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/ExampleTasks.h"
#include "app/tasks/TaskHooks.h"
#include "app/tasks/TasksModules.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/TaskPads.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/selection/Synopses.h"
#include "reports/tasks/Paths.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/docks/DockNavigators.h"
#include "views/main/MainWindows.h"
#include "views/tasks/ResultFrames.h"
#include "views/tasks/TaskListFrames.h"
#include "views/tasks/TasksDocks.h"

namespace {

namespace fs = std::filesystem;

constexpr char kExampleImportHeading[] = "<b>Import into new storage</b>";

class ExampleRunResultTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    view_testing::UseScreenshotFont();
    const std::string data = std::string(TALLADOR_TESTS_FOLDER) + "/../data/";
    const fs::path configuration = home_.SettingsFolder() / "Configuration";
    const fs::path logs = home_.DocumentsFolder() / "Logs";
    fs::create_directories(configuration);
    fs::create_directories(logs);
    ASSERT_TRUE(InstallExampleTasks(data + "Examples/", configuration.string() + "/",
                                    logs.string() + "/"));
    // As the program's start: the drilldowns, the workspace, the shipped
    // styles and the loader library.
    app_->Module(TModuleKind::Drilldown)->Reset();
    app_->Load();
    app_->ModuleHooks().workspace.finish_drilldowns(*app_);
    app_->Settings().ProgramPaths().SetMatch("Styles", data + "Styles/");
    const fs::path loaders = home_.Root() / "loaders";
    fs::create_directories(loaders);
    fs::copy_file(TALLADOR_LOADER_LIBRARY, loaders / "libloader.so");
    Storages().LoaderEngine().SetLibraryFolder(loaders.string());
    Storages().Load();
    ASSERT_EQ(TasksModuleOf(*app_)->Tasks().Count(), 1);
    unique_ = TasksModuleOf(*app_)->Tasks().GetTask(0)->Unique;
  }
  void TearDown() override {
    ClearModalScripts();
    hooks_.FreeMainWindow();
    MainWindowTest::TearDown();
  }
  TStoragesModule& Storages() {
    return *AdvCast<TStoragesModule>(app_->Module(TModuleKind::Storages));
  }

  std::string unique_;
};

// The dark pixels of a row's text, right of its picture, in the picture of
// the list's inside.
int ResultRowInk(const QImage& inside, TQelView& view, int32_t row) {
  const int left = view.GetImageRect(row).right + 3;
  const int top = view.GetItemTop(row);
  int ink = 0;
  for (int y = std::max(0, top); y < std::min(inside.height(), top + view.RowHeight()); ++y) {
    for (int x = left; x < inside.width(); ++x) {
      if (qGray(inside.pixel(x, y)) < 100) ++ink;
    }
  }
  return ink;
}

// Each road a user takes to a run's result: once the program is idle, with
// no click, the screen shows the import line and the line under it whole,
// and the list's picture on the screen is the one it draws now (nothing
// left over from before the run).
TEST_F(ExampleRunResultTest, TheFirstPictureAfterARunShowsTheImportLine) {
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  TfrmTallador& window = *hooks_.MainWindow();
  window.ShowMain();
  window.SelectDock(window.IndexOfDockName("Tasks"));
  auto* dock = dynamic_cast<TdckTasks*>(window.ActiveDock());
  ASSERT_NE(dock, nullptr);
  TQelView& list = *dock->fmeTasks->vewTasks;
  TQelView& view = *dock->fmeResult->vewSynopsis;
  const auto run_from_list = [&] {
    dock->mnuViewTasksClick();
    list.ClearSelection(true);
    list.SetItemIndex(0);
    dock->RefreshTaskpad();
    TQelAction& run = *dock->padTasks->Groups().GetItem(2)->Actions.GetItem(3);
    ASSERT_EQ(run.Name, "Run task Example");
    run.Click();
  };
  struct TRoad {
    const char* how;
    std::function<void()> take;
  };
  const TRoad roads[] = {
      {"run from the task list", run_from_list},
      {"run again at the task's place",
       [&] {
         dock->SelectTask(unique_);
         dock->mnuRun->trigger();
       }},
      {"another task and back",
       [&] {
         auto other = MakeRef<TBatchTask>();
         other->Name = "Other";
         other->Unique = "00A1B2C3D4E5F608";
         TasksModuleOf(*app_)->Tasks().Add(other.release());
         dock->SelectTask("00A1B2C3D4E5F608");
         QCoreApplication::processEvents();
         dock->SelectTask(unique_);
       }},
      {"run while another dock shows, then its last results",
       [&] {
         window.SelectDock(window.IndexOfDockName("Home"));
         QCoreApplication::processEvents();
         ASSERT_TRUE(dock->RunTaskById(unique_));
         window.SelectDock(window.IndexOfDockName("Tasks"));
         dock->mnuLastResultsClick();
       }},
  };
  for (const TRoad& road : roads) {
    SCOPED_TRACE(road.how);
    road.take();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view.isVisible());
    const std::vector<const TSynopsis*>& lines = dock->fmeResult->VisibleLines();
    const auto heading = std::find_if(lines.begin(), lines.end(), [](const TSynopsis* line) {
      return line->Name() == kExampleImportHeading;
    });
    ASSERT_NE(heading, lines.end());
    const auto row = static_cast<int32_t>(heading - lines.begin());
    ASSERT_LT(row + 1, view.ItemCount());
    EXPECT_EQ((*(heading + 1))->Name().rfind("Example (", 0), 0u) << (*(heading + 1))->Name();
    EXPECT_TRUE(view.IsRowVisible(row + 1));
    EXPECT_EQ(view.Columns()->GetColumn(0)->Width, view.viewport()->width());

    const QRect inside(view.viewport()->mapTo(&window, QPoint(0, 0)), view.viewport()->size());
    const QImage shown = window.screen()
                             ->grabWindow(window.winId())
                             .copy(inside)
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, drawn) << "the screen keeps a picture from before";
    EXPECT_GT(ResultRowInk(shown, view, row), 100) << "the import line's text";
    EXPECT_GT(ResultRowInk(shown, view, row + 1), 60) << "the imported storage's line";
    if (&road == &roads[0]) {
      EXPECT_EQ(view_testing::UnnamedControls(*dock), std::vector<std::string>{});
      EXPECT_FALSE(
          view_testing::SaveScreenshot(window, "tasks", "example-run-result", QSize()).empty());
    }
  }
}

}  // namespace
