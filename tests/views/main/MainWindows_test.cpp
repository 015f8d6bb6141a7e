/*
 * Drives the main window and the windows around it (splash, About, options, save on close) in one
 * process and checks what they show and what the settings hold afterwards. Placement, the start
 * dock and the sidebar state are taken from the settings, so a test writes them first, then makes
 * the window through the hooks, and SaveControls carries the state back. A modal dialog blocks its
 * caller, so a script is pushed beforehand and acts on the dialog once it opens. The scheduled-run
 * tests give the tasks dock a recording task module and follow one run to its exit code, standard
 * error and state file. The window is freed before the program it belongs to ends.
 */
#include "views/main/MainWindows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "app/ModuleHooks.h"
#include "app/tasks/BatchTasks.h"
#include "app/tasks/ResultModules.h"
#include "app/tasks/TaskHooks.h"
#include "app/tasks/TaskModules.h"
#include "app/tasks/TaskResults.h"
#include "app/tasks/TasksModules.h"
#include "app/Settings.h"
#include "app/TalladorAmbertins.h"
#include "controls/FontRules.h"
#include "controls/QelView.h"
#include "foundation/widgets/QtApplications.h"
#include "foundation/widgets/QtUiServices.h"
#include "tests/app/ProgramTesting.h"
#include "controls/ButtonStrips.h"
#include "controls/ComboBoxes.h"
#include "controls/SideBars.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/selection/Synopses.h"
#include "model/storage/Storages.h"
#include "model/summaries/Locations.h"
#include "reports/tasks/Modules.h"
#include "tests/views/ProgramViewTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/docks/WorkProgressTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/aliases/AliasesDocks.h"
#include "views/tasks/TasksDocks.h"
#include "views/docks/DockModules.h"
#include "views/docks/DockNavigators.h"
#include "views/docks/PlaceholderDocks.h"
#include "views/docks/ViewCounts.h"
#include "views/main/AboutWindows.h"
#include "views/main/GuiApplicationHooks.h"
#include "views/main/SaveOnCloseDialogs.h"
#include "views/main/SplashWindows.h"
#include "views/options/DialogOptions.h"

namespace {

TEST_F(MainWindowTest, TheWindowTakesItsPlacementFromTheSettingsAndGivesItBack) {
  // The four values must be stored before CreateMainWindow: the geometry is checked below before
  // the window is shown, so it has to be applied while the window is made.
  TSettings& settings = app_->Settings();
  settings.WindowLeft = 10;
  settings.WindowTop = 20;
  settings.WindowWidth = 640;
  settings.WindowHeight = 480;
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  EXPECT_TRUE(hooks_.MainWindowExists());
  // Making and showing are separate steps. A scheduled run depends on that: it needs the window
  // and its docks but keeps them hidden.
  EXPECT_FALSE(hooks_.IsWindowShown());
  // The main window is the application's main form.
  auto* window = qobject_cast<TfrmTallador*>(WidgetOf(app_->Platform().Handle()));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->geometry(), QRect(10, 20, 640, 480));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorlex Tallador Ambertin 4.3"));

  hooks_.ShowMain(*app_);
  EXPECT_TRUE(hooks_.IsWindowShown());
  // A geometry different in all four numbers from the stored one, so that a value left over from
  // the start cannot pass for one that was saved.
  window->setGeometry(30, 40, 700, 500);
  hooks_.SaveControls(*app_);
  EXPECT_EQ(settings.WindowLeft, 30);
  EXPECT_EQ(settings.WindowTop, 40);
  EXPECT_EQ(settings.WindowWidth, 700);
  EXPECT_EQ(settings.WindowHeight, 500);
  EXPECT_FALSE(settings.WindowMaximised);

  // The window is freed by the test itself, since this fixture's TearDown only ends the program
  // and the window must go first.
  hooks_.FreeMainWindow();
  EXPECT_FALSE(hooks_.MainWindowExists());
}

// Nothing is written to the settings here, so the window has to choose its own size and place.
TEST_F(MainWindowTest, TheFirstStartOpensOnFourFifthsOfTheScreenCentred) {
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  hooks_.ShowMain(*app_);
  TfrmTallador* window = hooks_.MainWindow();
  ASSERT_NE(window->screen(), nullptr);
  const QRect screen = window->screen()->geometry();
  // An assertion, not an expectation: the size checked below and the screenshot are meant for a
  // desktop-sized screen and say little on another one.
  ASSERT_EQ(screen.size(), view_testing::kDesktopScreen);
  EXPECT_EQ(window->size(), screen.size() * 4 / 5);
  // QRect::center rounds to whole pixels, so an odd width or height can move a centre by one. The
  // Manhattan length adds both axes, and 2 allows one pixel on each.
  EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2);
  EXPECT_FALSE(view_testing::SaveScreenshot(*window, "main", "first-start", QSize()).empty());
  hooks_.FreeMainWindow();
}

// The placements settings made by a run without a screen hold: none, or
// (from earlier versions) four fifths of a made-up 800 x 600 screen.
struct THeadlessPlacement {
  const char* what;
  QRect stored;
};
// The second entry is the centred four fifths worked out: 800 * 4 / 5 = 640 and 600 * 4 / 5 = 480,
// leaving (800 - 640) / 2 = 80 at the left and (600 - 480) / 2 = 60 at the top.
constexpr THeadlessPlacement kHeadlessPlacements[] = {
    {"no placement", QRect(0, 0, 0, 0)}, {"an earlier headless run's", QRect(80, 60, 640, 480)}};

// Writes the position and size only; WindowMaximised keeps whatever value it had.
void StoreWindowPlacement(TSettings& settings, const QRect& stored) {
  settings.WindowLeft = stored.left();
  settings.WindowTop = stored.top();
  settings.WindowWidth = stored.width();
  settings.WindowHeight = stored.height();
}

// After such settings the window still opens on four fifths of the screen
// it opens on.
TEST_F(MainWindowTest, SettingsMadeWithoutAScreenStillOpenOnFourFifthsOfIt) {
  for (const THeadlessPlacement& c : kHeadlessPlacements) {
    SCOPED_TRACE(c.what);
    // Stored before the window is made in each pass. The program stays the same for both passes,
    // so only the window is made anew and the second placement overwrites what the first pass
    // left.
    StoreWindowPlacement(app_->Settings(), c.stored);
    ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
    hooks_.ShowMain(*app_);
    TfrmTallador* window = hooks_.MainWindow();
    ASSERT_NE(window->screen(), nullptr);
    // The available area, which leaves out space the desktop reserves such as a task bar, is the
    // measure here, both for the size and for the centre.
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_EQ(window->size(), screen.size() * 4 / 5);
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2);
    hooks_.FreeMainWindow();
  }
}

TEST_F(MainWindowTest, TheSettingsFontGoesThroughTheFormsFontRule) {
  // SetFontLookup hands back the lookup it replaces. The lookup outlives this test, so it is put
  // back at the end; otherwise later tests in the process would find no font installed but "Test
  // Face".
  const TFontInstalled previous =
      SetFontLookup([](const std::string& family) { return family == "Test Face"; });
  app_->Settings().Font = "Test Face";
  QLabel label;
  app_->Settings().ApplyFont(label);
  EXPECT_EQ(label.font().family(), QStringLiteral("Test Face"));
  SetFontLookup(previous);
}

// A task module that cannot run, or that runs each task into one line of
// the given style.
class TScheduledRunTaskModule final : public TTaskModule {
 public:
  // Combined with the base class's own answer in Ready, so true does not force the module to be
  // ready, while false does keep it from running.
  bool ready = true;
  // Becomes the style of the single result line. The tests below expect exit code 0 for a line of
  // style 16 and 2 for one of style 15.
  uint8_t line_style = 16;
  // Not owned, and used without a check in RunTask, so it must be set before a task runs; DockWith
  // does that.
  TResultModule* results_module = nullptr;
  std::vector<std::string> ran;

  bool Ready() override { return ready && TTaskModule::Ready(); }
  std::function<void()> during_run;  // what else the run does

  // Records the task's id, lets the test's own code run, then builds a result of one node with one
  // line and saves it for the task. The id is recorded first, so `ran` shows the task even if
  // during_run misbehaves. It reports success whatever the line's style, so a non-zero exit code
  // has to come from the result and not from the return value.
  bool RunTask(TBatchTask* task) override {
    ran.push_back(task->Unique);
    if (during_run) during_run();
    TResultModule& results = *results_module;
    results.Clear();
    results.Current().Name = task->Name;
    results.Current().Unique = task->Unique;
    results.Current().Synopsis().AddNode("<b>Reports</b>", 4)->AddLine("daily.html", line_style);
    // The finished result is copied to the last one as well, before it is saved. The dock is
    // expected to end on "Tasks | Last Results".
    results.Last().Assign(&results.Current());
    results.SaveResult(*task);
    return true;
  }

 protected:
  // A protected destructor keeps tests from putting the module on the stack or deleting it; they
  // hold it through TRef.
  ~TScheduledRunTaskModule() override = default;
};

class MainWindowScheduledRunTest : public MainWindowTest {
 protected:
  // The tasks dock made and given `module`; a task "Nightly" added.
  TdckTasks& DockWith(TScheduledRunTaskModule& module) {
    // An EXPECT is used since a function that returns a reference cannot contain an ASSERT, which
    // returns without a value. A failure here is therefore reported, but the code goes on.
    EXPECT_TRUE(hooks_.CreateMainWindow(*app_, false));
    TfrmTallador& window = *hooks_.MainWindow();
    // Docks are made when first selected, so the tasks dock has to be selected before ActiveDock
    // can return it.
    window.SelectDock(window.IndexOfDockName("Tasks"));
    auto* dock = dynamic_cast<TdckTasks*>(window.ActiveDock());
    EXPECT_NE(dock, nullptr);
    TTasksModule& tasks = *TasksModuleOf(*app_);
    auto task = MakeRef<TBatchTask>();
    task->Name = "Nightly";
    task->Unique = kScheduledUnique;
    // release() gives up this function's hold on the task, which passes to the list; the pointer
    // `task` must not be used after this line.
    tasks.Tasks().Add(task.release());
    // The module has to work on the same list that the program's tasks module holds, or the id
    // given to RunScheduledTask would name a task it does not know.
    module.SetTasks(&tasks.Tasks());
    // The results beside the test's home, not in the folder the tests run
    // from: the program gives the module its folder when it applies its
    // settings, which this window's start does not.
    ResultModuleOf(*app_)->SetFolder((home_.Root() / "").string());
    module.results_module = ResultModuleOf(*app_);
    dock->SetTaskModule(&module);
    return *dock;
  }
  // Sixteen hexadecimal digits. The unknown id used below has the same form, so it is turned down
  // for matching no task and not for its shape.
  static constexpr char kScheduledUnique[] = "0123456789ABCDEF";
  bool windowless_ran_ = false;
  // Replaces the way of running a task without a window by one that only raises a flag, so a test
  // can tell that the dock did the work. The hook belongs to the current program, so it must be
  // set again after SetUp has made a new one.
  void WatchWindowlessRunner() {
    app_->ModuleHooks().workspace.run_task_without_window = [this](TTallador&, const std::string&) {
      windowless_ran_ = true;
      return 0;
    };
  }
};

TEST_F(MainWindowScheduledRunTest, AQueueThatCannotRunShowsTheWindowForTheUser) {
  TRef<TScheduledRunTaskModule> module(new TScheduledRunTaskModule());
  // Set before the dock gets the module, so the queue is unable to run at any moment the dock may
  // ask.
  module->ready = false;
  DockWith(*module);
  ::testing::internal::CaptureStderr();
  hooks_.RunScheduledTask(*app_, kScheduledUnique);
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The program stays alive with its window shown, so the user can see what is wrong, yet the exit
  // code is already 1 for whoever started the run.
  EXPECT_FALSE(app_->Terminated());
  EXPECT_TRUE(hooks_.IsWindowShown());
  EXPECT_EQ(app_->ExitCode(), 1);
  EXPECT_NE(err.find("cannot run"), std::string::npos) << err;
  EXPECT_TRUE(module->ran.empty());
  hooks_.FreeMainWindow();
}

TEST_F(MainWindowScheduledRunTest, AnIdNoTaskHasIsSkippedAndEndsWithOne) {
  TRef<TScheduledRunTaskModule> module(new TScheduledRunTaskModule());
  DockWith(*module);
  WatchWindowlessRunner();
  ::testing::internal::CaptureStderr();
  // Here the module is ready, so the queue does run and merely finds nothing to do. That is why
  // the program ends, unlike in the test above, although both give exit code 1.
  hooks_.RunScheduledTask(*app_, "FFFFFFFFFFFFFFFF");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(module->ran.empty());
  EXPECT_FALSE(windowless_ran_);
  EXPECT_TRUE(app_->Terminated()) << "the queue ran: the hidden window closes";
  EXPECT_EQ(app_->ExitCode(), 1);
  EXPECT_NE(err.find("No task has the id or the name 'FFFFFFFFFFFFFFFF'."), std::string::npos)
      << err;
}

TEST_F(MainWindowScheduledRunTest, AScheduledTaskRunsThroughTheTasksDock) {
  struct TCase {
    uint8_t style;
    int code;
  };
  // The same run twice, with only the line's style changed: style 16 ends with 0, style 15 with 2.
  for (const TCase c : {TCase{16, 0}, TCase{15, 2}}) {
    SCOPED_TRACE(c.code);
    TRef<TScheduledRunTaskModule> module(new TScheduledRunTaskModule());
    module->line_style = c.style;
    TdckTasks& dock = DockWith(*module);
    WatchWindowlessRunner();
    ::testing::internal::CaptureStderr();
    hooks_.RunScheduledTask(*app_, "Nightly");  // by name, as "-Task" allows
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The run was asked for by the name "Nightly", but the module records ids, so this shows that
    // the name was resolved to the right task and that it ran once.
    EXPECT_EQ(module->ran, std::vector<std::string>{kScheduledUnique});
    EXPECT_FALSE(windowless_ran_);
    EXPECT_EQ(dock.GetLocationText(), "Tasks | Last Results");
    EXPECT_TRUE(app_->Terminated());
    EXPECT_EQ(app_->ExitCode(), c.code);
    // Compares two truth values: the result line must be on standard error when the code is 2 and
    // must be absent when it is 0.
    EXPECT_EQ(err.find("daily.html") != std::string::npos, c.code == 2) << err;
    // The state beside the result, from which the task's status is read.
    const std::string result =
        ResultModuleOf(*app_)->ResultFileName(*TasksModuleOf(*app_)->FindTask(kScheduledUnique));
    // The state file shares the result file's name up to its ending: the last 8 characters are cut
    // off and ".State" is put in their place. A result name with an ending of another length would
    // break this.
    std::ifstream state(result.substr(0, result.size() - 8) + ".State");
    std::string text;
    std::getline(state, text);
    EXPECT_EQ(text, "exit " + std::to_string(c.code));
    hooks_.FreeMainWindow();
    // Termination and the exit code belong to the program, so the next pass needs a new one. The
    // window is freed first, and the program made after the last pass is ended by the framework's
    // own TearDown.
    TearDown();
    SetUp();
  }
}

// Nobody watches a scheduled run: a question gets the answer a run without
// a display gives, and the lines the dock would show in a box go to the
// log; no window waits, and the window's services are back afterwards.
TEST_F(MainWindowScheduledRunTest, AScheduledRunEndsWithoutAModalBox) {
  TRef<TScheduledRunTaskModule> module(new TScheduledRunTaskModule());
  // Starts as None so that Cancel, checked below, can only come from the question having been
  // answered during the run.
  TModalResult answer = TModalResult::None;
  // Asks a question and leaves a message in the middle of the task, the two things that would open
  // a box if a user were present.
  module->during_run = [&] {
    answer = ConfirmCancel("Replace the report?", 0);
    TasksModuleOf(*app_)->Synopsis().AddLine("The tasks file could not be saved.", 7);
  };
  DockWith(*module);
  WatchWindowlessRunner();
  // Only the address is kept: the run may put other services in place while it lasts, and the last
  // check compares the addresses to see that the same object is back.
  TUiServices* const services_before = &UiServices();
  int opened = 0;
  // A safety net: a box opened in spite of everything is counted and rejected, so the test fails
  // on the count instead of waiting for ever. As the script is expected to stay unused, it is
  // cleared below.
  PushModalScript([&opened](QDialog& dialog) {
    ++opened;
    dialog.reject();
  });
  ::testing::internal::CaptureStderr();
  hooks_.RunScheduledTask(*app_, kScheduledUnique);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(opened, 0);
  ClearModalScripts();
  EXPECT_EQ(module->ran, std::vector<std::string>{kScheduledUnique});
  EXPECT_EQ(answer, TModalResult::Cancel);
  // The message must have been taken out of the synopsis, not just copied to the log, or the dock
  // could still show it later.
  EXPECT_EQ(TasksModuleOf(*app_)->Synopsis().Count(), 0);
  EXPECT_TRUE(app_->Terminated());
  EXPECT_EQ(app_->ExitCode(), 0);
  EXPECT_EQ(&UiServices(), services_before);
}

// The main window made by the hooks, as the application makes it.
class MainWindowDocksTest : public MainWindowTest {
 protected:
  // Makes the window on the first call and returns the same one afterwards, so a test can change
  // the settings before its first call. After FreeMainWindow the next call makes a new window from
  // the settings as they are then.
  TfrmTallador& Window() {
    if (!hooks_.MainWindowExists()) {
      EXPECT_TRUE(hooks_.CreateMainWindow(*app_, true));
    }
    return *hooks_.MainWindow();
  }
  std::vector<std::string> MenuBarTexts() {
    std::vector<std::string> texts;
    for (QAction* item : Window().menuBar()->actions()) {
      QString text = item->text();
      // The ampersands that mark the keyboard mnemonics are removed, so the menus can be compared
      // by their plain names.
      texts.push_back(ToStdString(text.remove(QLatin1Char('&'))));
    }
    return texts;
  }
  // Scripts left over from a failed test are dropped first, so they cannot act on a later test's
  // dialog. FreeMainWindow also runs when no window was made or the test has freed it already, so
  // it has to accept that.
  void TearDown() override {
    ClearModalScripts();
    hooks_.FreeMainWindow();
    MainWindowTest::TearDown();
  }
};

TEST_F(MainWindowDocksTest, EightDocksAreOfferedAndTestingHasOnlyItsImage) {
  TfrmTallador& window = Window();
  EXPECT_EQ(window.DockCount(), 8);
  // Indexes count from 0 in the order of the views, from Home at 0 to Tasks at 7; the tests below
  // use these numbers directly.
  EXPECT_EQ(window.IndexOfDockName("Tasks"), 7);
  EXPECT_EQ(window.IndexOfDockName("Testing"), -1);
  EXPECT_EQ(window.ImageNames(),
            (std::vector<std::string>{"Home", "Storages", "Summaries", "Reports", "Templates",
                                      "Aliases", "Profiles", "Tasks", "Testing", "Guide"}));
  std::vector<std::string> views;
  for (QAction* item : window.mnuViews->actions()) {
    if (!item->isSeparator()) views.push_back(ToStdString(item->text()));
  }
  EXPECT_EQ(views, (std::vector<std::string>{"Home", "Storages", "Summaries", "Reports",
                                             "Templates", "Aliases", "Profiles", "Tasks",
                                             "Show Sidebar"}));
  ASSERT_EQ(window.sbViews->Bands().Count(), 1);
  EXPECT_EQ(window.sbViews->Bands().GetItem(0)->Name, "Views");
  EXPECT_EQ(window.sbViews->Bands().GetItem(0)->Buttons.Count(), 8);
  EXPECT_EQ(window.dockButtonStrip->Count(), 8);
  // Unbuilt commands stay hidden; the built ones show.
  for (QAction* hidden : {window.mnuSearch}) {
    EXPECT_FALSE(hidden->isVisible()) << ToStdString(hidden->objectName());
  }
  for (QAction* shown : {window.mnuOpenStorage, window.mnuOpenTemplates, window.mnuImportWizard,
                         window.mnuManageReports, window.mnuStorageSplitter,
                         window.mnuAutoUpdate,
                         window.mnuInformation, window.mnuAbout, window.mnuClose}) {
    EXPECT_TRUE(shown->isVisible()) << ToStdString(shown->objectName());
  }
  EXPECT_EQ(window.mnuClose->text(), QStringLiteral("E&xit"));
  // The Tools menu's separator stands between the items shown.
  std::string tools;
  // Each visible action becomes "+" and each visible separator "|". Two items, a separator and one
  // item give "++|+", which contains "+|+"; a separator at either end or next to another one does
  // not produce that pattern by itself.
  for (QAction* item : window.mnuTools->actions()) {
    if (item->isVisible()) tools += item->isSeparator() ? "|" : "+";
  }
  EXPECT_NE(tools.find("+|+"), std::string::npos) << tools;
}

TEST_F(MainWindowDocksTest, AltLeftAndAltRightGoBackAndForward) {
  app_->Settings().Active = "Home";
  TfrmTallador& window = Window();
  window.ShowMain();
  // With the start page these two selections make a history of Home, Storages, Tasks, standing at
  // its end.
  window.SelectDock(window.IndexOfDockName("Storages"));
  window.SelectDock(window.IndexOfDockName("Tasks"));
  window.activateWindow();
  // The keys are sent to QApplication::focusWidget(), which is null while no window is active, so
  // the window is activated and a control focused before the first press.
  QApplication::setActiveWindow(&window);
  window.ActiveTalladorDock()->padTasks->setFocus();
  // Sends Alt with the given key and returns the name of the dock that is active afterwards.
  const auto press = [&](Qt::Key key) {
    QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
    return hooks_.ActiveDockName();
  };
  EXPECT_EQ(press(Qt::Key_Left), "Storages");
  EXPECT_EQ(press(Qt::Key_Left), "Home");
  EXPECT_EQ(press(Qt::Key_Right), "Storages");
  // While a dock is busy the history stays where it is.
  window.SetChromeEnabled(false);
  EXPECT_EQ(press(Qt::Key_Right), "Storages");
  window.SetChromeEnabled(true);
  // The press made while the window was disabled must not have been stored or have moved the
  // position: one more press goes exactly one step, from Storages to Tasks.
  EXPECT_EQ(press(Qt::Key_Right), "Tasks");
}

TEST_F(MainWindowDocksTest, SwitchingMergesTheActiveDocksMenuOnceBetweenViewsAndTools) {
  app_->Settings().Active = "Gone";  // no longer registered: Storages
  TfrmTallador& window = Window();
  window.ShowMain();
  EXPECT_EQ(hooks_.ActiveDockName(), "Storages");
  EXPECT_EQ(MenuBarTexts(), (std::vector<std::string>{"File", "Views", "Storages", "Tools", "Help"}));
  // Tasks comes twice so that the last switch returns to a dock already made. Its menu must
  // replace that of the dock before it, not be added a second time.
  for (const char* name : {"Tasks", "Storages", "Tasks"}) {
    SCOPED_TRACE(name);
    window.SelectDock(window.IndexOfDockName(name));
    EXPECT_EQ(MenuBarTexts(), (std::vector<std::string>{"File", "Views", name, "Tools", "Help"}));
    EXPECT_EQ(window.ActiveDock()->parentWidget(), window.pcViews);
    // There is one button strip for the window, and it moves into the left panel of whichever dock
    // is active.
    EXPECT_EQ(window.dockButtonStrip->parentWidget(), window.ActiveTalladorDock()->pnlLeft);
  }
  EXPECT_EQ(window.ActiveTalladorDock()->pmMenu->menuAction()->property("tag").toInt(),
            kPopupRootMergedTag);
  EXPECT_EQ(window.GetDock(2), nullptr);  // never used: not made
  // Three switches between two docks leave two pages: a dock is kept and used again, not made
  // anew.
  EXPECT_EQ(window.pcViews->count(), 2);
  // The strip's buttons switch docks too.
  window.dockButtonStripClick(5);
  // Button 5 stands for the dock at index 5, counting Home as 0.
  EXPECT_EQ(hooks_.ActiveDockName(), "Aliases");
  EXPECT_NE(dynamic_cast<TdckAliases*>(window.ActiveDock()), nullptr) << "the real dock";
  // Switching to an index with no class raises the form's error.
  EXPECT_THROW(window.SwitchToDock(8), EForm);
}

TEST_F(MainWindowDocksTest, SelectingTheActiveDockAgainGoesToItsRootWithoutHistory) {
  // Written in lower case on purpose: the stored name has to find its dock regardless of case.
  app_->Settings().Active = "storages";
  TfrmTallador& window = Window();
  window.ShowMain();
  TdckTallador* dock = window.ActiveTalladorDock();
  ASSERT_NE(dock, nullptr);
  EXPECT_EQ(dock->Location().GetText(), "Storages | Guide");
  // Counted before the selection, since going to the root moves the dock's location but must not
  // add a step for Back to return to.
  const int32_t entries = window.History().Count();
  window.SelectDock(window.ActiveDockIndex());
  EXPECT_EQ(dock->Location().GetText(), "Storages");
  EXPECT_EQ(window.History().Count(), entries);
  // A location of another dock switches to it.
  dock->Navigator().GoToPath("Profiles | Web");
  EXPECT_EQ(hooks_.ActiveDockName(), "Profiles");
  EXPECT_EQ(window.ActiveTalladorDock()->Location().GetText(), "Profiles | Web");
  // The hooks accept the same kind of path as a dock's navigator and switch docks in the same way.
  hooks_.GoToPath("Storages | Web");
  EXPECT_EQ(hooks_.ActiveDockName(), "Storages");
}

TEST_F(MainWindowDocksTest, PlacesAndWindowStateAreKeptBetweenRuns) {
  TSettings& settings = app_->Settings();
  TLocations& saved = settings.Locations();
  // Two places for the same dock, differing in case, with another dock's place between them: this
  // shows which of the two is used at the start and which is replaced on saving.
  for (const char* text : {"Storages | Old", "Tasks | Daily", "storages | Newer"}) {
    TRef<TLocation> location(new TLocation());
    location->SetText(text);
    saved.Add(location.release());
  }
  settings.Active = "Tasks";
  settings.Sidebar = false;
  settings.DockStripCollapsed = true;
  TfrmTallador& window = Window();
  EXPECT_FALSE(window.GetSidebarVisible());
  EXPECT_TRUE(window.dockButtonStrip->Collapsed());
  window.ShowMain();
  EXPECT_EQ(hooks_.ActiveDockName(), "Tasks");
  EXPECT_EQ(window.ActiveTalladorDock()->Location().GetText(), "Tasks | Daily");
  window.SelectDock(1);
  // Of the two places saved for Storages the later one is used, and it is found although its dock
  // name is written in lower case.
  EXPECT_EQ(window.ActiveTalladorDock()->Location().GetText(), "storages | Newer");
  window.ActiveTalladorDock()->Navigator().GoToPath("Storages | Newest");
  window.SelectDock(0);
  window.SetSidebarVisible(true);
  window.dockButtonStrip->SetCollapsed(false);
  // The window is still open here: the state is collected from the live controls, so this call has
  // to come before the window is freed.
  hooks_.SaveControls(*app_);
  EXPECT_EQ(settings.Active, "Home");
  EXPECT_TRUE(settings.Sidebar);
  EXPECT_FALSE(settings.DockStripCollapsed);
  std::vector<std::string> texts;
  for (int32_t i = 0; i < saved.Count(); ++i) texts.push_back(saved.GetLocation(i)->GetText());
  // "storages | Newer" has given way to "Storages | Newest", the older Storages place and the
  // Tasks place are unchanged, and Home, which had none, is added at the end.
  EXPECT_EQ(texts, (std::vector<std::string>{"Storages | Old", "Tasks | Daily",
                                             "Storages | Newest", "Home | Guide"}));
}

TEST_F(MainWindowDocksTest, ClosingWhileBusyAsksAndClosesOnlyAfterTheAction) {
  TfrmTallador& window = Window();
  window.ShowMain();
  TdckTallador* dock = window.ActiveTalladorDock();
  // "No" has to come first: after "Yes" the window is closed and the program terminated, which
  // leaves nothing to repeat the test on.
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    TRef<TModule> module(new TModule());
    // Starts with the value that fails the check, so an action that never ran cannot pass
    // unnoticed.
    bool closed_during = true;
    bool ran_on = false;
    PushModalScript([yes](QDialog& dialog) {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(),
                QStringLiteral("Are you sure you want to stop the current action and close?"));
      box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    // The close request arrives from inside the action. The calls of OnIdle stand for the points
    // at which a long action lets the program react, and the action must reach its last line with
    // either answer.
    dock->RunModuleAction(*module, [&] {
      window.close();
      closed_during = !window.isVisible();
      for (int i = 0; i < 3; ++i) module->OnIdle()();
      ran_on = true;
    });
    EXPECT_FALSE(closed_during);
    EXPECT_TRUE(ran_on);
    // rfind with position 0 matches only at the beginning of the text, so this checks how the
    // status starts and leaves out the time that follows.
    EXPECT_EQ(dock->StatusText().rfind(yes ? "Interrupted after" : "Completed after", 0), 0u);
    // The close put off during the action may be waiting in the event queue, so the events are
    // handled before the window is looked at.
    QApplication::processEvents();
    EXPECT_EQ(window.isVisible(), !yes);
    EXPECT_EQ(app_->Terminated(), yes);
  }
  // Both scripts were used, so the question was asked in each pass.
  EXPECT_EQ(PendingModalScripts(), 0);
}

TEST_F(MainWindowDocksTest, EachDockIsNamedReachedByTabAndPictured) {
  TfrmTallador& window = Window();
  window.ShowMain();
  for (int32_t index = 0; index < window.DockCount(); ++index) {
    window.SelectDock(index);
    const std::string name = window.ActiveDock()->DockName();
    SCOPED_TRACE(name);
    EXPECT_EQ(view_testing::UnnamedControls(window), std::vector<std::string>{});
    // The order is walked from the task pad of the active dock, so it has to be fetched again
    // after each selection.
    const std::vector<std::string> order =
        view_testing::TabOrder(*window.ActiveTalladorDock()->padTasks);
    // The start page's Up works only on its guide; away from it, its list.
    const char* own = name == "Home" && !window.ActiveTalladorDock()->Navigator().IsGuideLocation()
                          ? "vewHome"
                          : "btnUp";
    // The last name depends on the dock and its location, so it is chosen outside the list. The
    // names are C strings, and the comparison below goes through string_view to compare their text
    // and not their addresses.
    for (const char* reached : {"padTasks", "cboLocations", "btnInformation", own}) {
      // The Summaries guide cannot be hidden before an analysis: its button
      // is off then, and Tab passes it.
      if (std::string_view(reached) == "btnInformation" &&
          !window.ActiveTalladorDock()->btnInformation->isEnabled()) {
        EXPECT_EQ(name, "Summaries");
        continue;
      }
      EXPECT_NE(std::find(order.begin(), order.end(), reached), order.end())
          << reached << " in " << testing::PrintToString(order);
    }
    EXPECT_FALSE(view_testing::SaveScreenshot(window, "main", "dock-" + name, QSize()).empty());
  }
}

// A first start on a desktop's screen, also after a run without a screen
// made the settings: the window opens on four fifths of the screen, and the
// lists each dock shows at its root show their column headers whole.
TEST_F(MainWindowDocksTest, OnAFirstStartEveryDocksListsShowTheirHeadersWhole) {
  for (const THeadlessPlacement& c : kHeadlessPlacements) {
    SCOPED_TRACE(c.what);
    // Must come before Window(), which makes the window and takes its placement from the settings
    // at that moment.
    StoreWindowPlacement(app_->Settings(), c.stored);
    TfrmTallador& window = Window();
    window.ShowMain();
    // Stops the test if the size is wrong, because whether the headers fit is only meaningful at
    // the size a first start gives.
    ASSERT_EQ(window.size(), window.screen()->availableGeometry().size() * 4 / 5);
    for (int32_t index = 0; index < window.DockCount(); ++index) {
      window.SelectDock(index);
      TdckTallador& dock = *window.ActiveTalladorDock();
      dock.Navigator().GoToRoot();
      // Lets pending layout and resize events finish, so the column widths are measured as they
      // will be shown.
      QCoreApplication::processEvents();
      SCOPED_TRACE(dock.DockName());
      EXPECT_EQ(view_testing::SqueezedColumns(window), std::vector<std::string>{});
      EXPECT_FALSE(view_testing::SaveScreenshot(window, "main", "first-start-" + dock.DockName(),
                                                QSize())
                       .empty());
    }
    // Without this the next pass would get the same window back from Window(), and the second
    // placement would never be read.
    hooks_.FreeMainWindow();
  }
}

TEST_F(MainWindowDocksTest, TheSplashShowsTheVersionAndItsCloseCommandCancels) {
  hooks_.ShowSplash(*app_);
  ASSERT_TRUE(hooks_.SplashExists());
  TfrmSplash* splash = hooks_.Splash();
  // No progress has been set yet, so nothing holds the splash open.
  EXPECT_TRUE(splash->Finished());
  EXPECT_FALSE(splash->isModal());
  EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(splash->lblVersion->text(), ToQString(app_->ModeText() + " " + app_->GetVersion()));
  hooks_.SetSplashStatus("Loading Guides...");
  EXPECT_EQ(splash->lblLoading->text(), QStringLiteral("Loading Guides..."));
  bool stopped = false;
  // The first function reports how far the loading is, the second is called on Stop. Setting them
  // brings up the button, and setting empty ones, as below, hides it again.
  hooks_.SetSplashProgress([] { return 0.5; }, [&] { stopped = true; });
  EXPECT_TRUE(splash->btnStop->isVisibleTo(splash));
  QTest::mouseClick(splash->btnStop, Qt::LeftButton);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(view_testing::SaveScreenshot(*splash, "main", "splash", QSize()).empty());
  hooks_.SetSplashProgress({}, {});
  EXPECT_FALSE(splash->btnStop->isVisibleTo(splash));
  splash->close();
  // Closing the splash by its close command counts as cancelling the start: the wait answers
  // false, and the splash is gone afterwards.
  EXPECT_FALSE(hooks_.WaitForSplash(*app_));
  EXPECT_FALSE(hooks_.SplashExists());
  // Left alone, the splash lets start-up go on.
  hooks_.ShowSplash(*app_);
  EXPECT_TRUE(hooks_.WaitForSplash(*app_));
}

TEST_F(MainWindowDocksTest, TheAboutBoxClosesFromTheKeyboardAndNamesTheLicence) {
  Window();
  for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    // Set only inside the script, so the check after ShowAbout also fails if the box never opened.
    bool shot = false;
    PushModalScript([&](QDialog& dialog) {
      auto* about = qobject_cast<TfrmAbout*>(&dialog);
      ASSERT_NE(about, nullptr);
      EXPECT_EQ(about->LicenceFile(), app_->ProgramFolder() + "Licence.rtf");
      EXPECT_EQ(view_testing::UnnamedControls(dialog), std::vector<std::string>{});
      shot = !view_testing::SaveScreenshot(dialog, "main", "about", QSize()).empty();
      // Sent from within the script, while ShowAbout is still waiting for the box to close;
      // without it the call would not return.
      QTest::keyClick(&dialog, key);
      EXPECT_FALSE(dialog.isVisible());
    });
    hooks_.ShowAbout(*app_);
    EXPECT_TRUE(shot);
  }
}

// The options open over the window at the page left with OK; Cancel keeps
// both the settings and the remembered page.
TEST_F(MainWindowDocksTest, OptionsOpenAtThePageLeftWithOkAndCancelChangesNothing) {
  Window();
  struct Step {
    int opens_at;
    int leave_at;
    // The steps build on one another. The first opens at page 0 and leaves at 4 with OK, so the
    // second opens at 4; that one leaves at 6 with Cancel, so the third opens at 4 again and not
    // at 6.
    bool ok;
  } steps[] = {{0, 4, true}, {4, 6, false}, {4, 4, true}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.leave_at);
    // No page has the index -1, so the comparison below also shows that the dialog was opened.
    int opened = -1;
    PushModalScript([&](QDialog& dialog) {
      auto* options = qobject_cast<TdlgOptions*>(&dialog);
      ASSERT_NE(options, nullptr);
      EXPECT_EQ(options->parentWidget(), hooks_.MainWindow());
      EXPECT_GT(options->vewLocations->ItemCount(), 0);  // the settings' folders
      opened = options->PageIndex();
      options->SetPageIndex(step.leave_at);
      options->edtCompany->setText(QStringLiteral("Changed Ltd"));
      QTest::mouseClick(step.ok ? options->btnOk : options->btnCancel, Qt::LeftButton);
    });
    const std::string company = app_->Settings().Company;
    EXPECT_EQ(app_->ShowOptions(), step.ok);
    EXPECT_EQ(opened, step.opens_at);
    EXPECT_EQ(app_->Settings().Company, step.ok ? "Changed Ltd" : company);
  }
}

TEST_F(MainWindowDocksTest, TheSaveOnCloseTickIsWrittenAtOnceAndDisablesDelete) {
  TSettings& settings = app_->Settings();
  auto dialog = CreateInitialised<TdlgSaveOnClose>();
  dialog->SetSettings(&settings);
  const struct {
    // A pointer to a member names the button, so the table can be written without a dialog and
    // applied to one inside the script.
    QPushButton* TdlgSaveOnClose::*button;
    bool answer;
  } answers[] = {{&TdlgSaveOnClose::btnSave, true}, {&TdlgSaveOnClose::btnCancel, false}};
  for (const auto& a : answers) {
    PushModalScript([&](QDialog&) {
      EXPECT_TRUE(dialog->btnSave->isDefault());
      // Clicked twice: the first click must change the setting and the Delete button while the
      // dialog is still open, and the second puts both back, so the next pass starts from the same
      // state.
      QTest::mouseClick(dialog->chkSaveOnClose, Qt::LeftButton);
      EXPECT_FALSE(settings.ShowSaveOnClose);
      EXPECT_FALSE(dialog->btnDelete->isEnabled());
      QTest::mouseClick(dialog->chkSaveOnClose, Qt::LeftButton);
      EXPECT_TRUE(settings.ShowSaveOnClose);
      EXPECT_TRUE(dialog->btnDelete->isEnabled());
      EXPECT_FALSE(view_testing::SaveScreenshot(*dialog, "main", "save-on-close", QSize()).empty());
      QTest::mouseClick(dialog.get()->*a.button, Qt::LeftButton);
    });
    // Runs the script while it waits and returns the answer of the button clicked last: true for
    // Save, false for Cancel.
    EXPECT_EQ(dialog->Execute(), a.answer);
  }
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Do you wish to save your log data?"));
}

// A storage that records the steps the save-on-close question takes on it;
// emptying its data may fail.
class TRecordingStorage final : public TStorage {
 public:
  void Open() override { steps.push_back("Open"); }
  void Clear() override { steps.push_back("Clear"); }
  void ClearData() override {
    // Recorded before the exception, so a failed attempt still appears among the steps.
    steps.push_back("ClearData");
    if (fail) throw EAdvanced("ClearData", "The disk is full.");
  }
  void Save() override { steps.push_back("Save"); }
  void Close() override { steps.push_back("Close"); }
  std::vector<std::string> steps;
  bool fail = false;

 protected:
  ~TRecordingStorage() override = default;
};

TEST_F(MainWindowDocksTest, DeleteEmptiesTheStorageAndClosesItAlsoAfterAFailure) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    TRef<TRecordingStorage> storage(new TRecordingStorage());
    storage->fail = fail;
    auto dialog = CreateInitialised<TdlgSaveOnClose>();
    dialog->SetStorage(storage.get());
    dialog->SetSettings(&app_->Settings());
    if (fail) {
      // The handler is called directly, without showing the dialog, so the exception reaches the
      // test and not an event loop.
      EXPECT_THROW(dialog->btnDeleteClick(), EAdvanced);
      // Save is missing, since the emptying failed before it, but Close is still there: the
      // storage must not be left open after an error.
      EXPECT_EQ(storage->steps, (std::vector<std::string>{"Open", "Clear", "ClearData", "Close"}));
      continue;
    }
    // The emptying runs on a worker while a progress window (with no Stop:
    // it cannot end half-way) stands over the question.
    view_testing::TWorkProgressWatch watch([](TdlgWorkProgress& progress) {
      EXPECT_EQ(progress.windowTitle(), QStringLiteral("Deleting Data"));
      EXPECT_FALSE(progress.btnStop->isEnabled());
      EXPECT_FALSE(
          view_testing::SaveScreenshot(progress, "main", "save-on-close-deleting", QSize()).empty());
    });
    PushModalScript([&](QDialog&) { QTest::mouseClick(dialog->btnDelete, Qt::LeftButton); });
    EXPECT_TRUE(dialog->Execute());
    // The handler's checks run only if a progress window appears, so it is checked that one was
    // seen.
    EXPECT_TRUE(watch.Seen());
    EXPECT_EQ(storage->steps,
              (std::vector<std::string>{"Open", "Clear", "ClearData", "Save", "Close"}));
  }
}

TEST_F(MainWindowDocksTest, MaximisingLaysOutEveryDockMadeNotOnlyTheActiveOne) {
  TfrmTallador& window = Window();
  window.ShowMain();
  // Both docks have to be selected once to exist. Selecting 1 last leaves it active and 7 made but
  // in the background, the case this test is about.
  window.SelectDock(7);
  window.SelectDock(1);
  std::vector<TdckTallador*> made;
  for (int32_t index : {1, 7}) {
    auto* dock = dynamic_cast<TdckTallador*>(window.GetDock(index));
    ASSERT_NE(dock, nullptr);
    dock->pnlLocations->setFixedHeight(1);  // undone by a layout
    made.push_back(dock);
  }
  window.showMaximized();
  QApplication::processEvents();
  for (TdckTallador* dock : made) {
    // The height of 1 must have given way to the combo box's preferred height in both docks, which
    // shows that a layout ran in the background one too.
    EXPECT_EQ(dock->pnlLocations->height(), dock->cboLocations->sizeHint().height())
        << dock->DockName();
  }
}

TEST_F(MainWindowDocksTest, TheModulesEachDockNeedsAndThoseTheApplicationLacks) {
  EXPECT_EQ(DockModuleKinds("Tasks"),
            (std::vector<TModuleKind>{TModuleKind::Tasks, TModuleKind::Task, TModuleKind::Result}));
  EXPECT_TRUE(DockModuleKinds("Home").empty());
  for (const char* dock : {"Storages", "Summaries", "Reports", "Templates", "Aliases", "Profiles",
                           "Tasks"}) {
    SCOPED_TRACE(dock);
    const std::vector<TModuleKind> missing = MissingDockModules(*app_, dock);
    for (TModuleKind kind : DockModuleKinds(dock)) {
      const bool listed = std::find(missing.begin(), missing.end(), kind) != missing.end();
      // Checked in both directions: a kind the application lacks must be listed, and one it has
      // must not be.
      EXPECT_EQ(listed, app_->Module(kind) == nullptr) << ModuleKindName(kind);
    }
  }
}

// Needs no program or main window, only a view, so it is a plain test without the fixture.
TEST(ViewCounts, ARefilledViewFocusesItsFirstRowWhenItShowsItsSelection) {
  struct TCase {
    const char* name;
    bool show_selection;
    int32_t focused;  // before; -1 for none
    int32_t count;
    int32_t expected;
  } const cases[] = {
      {"rows, none focused", true, -1, 3, 0},
      {"no rows", true, -1, 0, -1},
      {"selection not shown", false, -1, 3, -1},
      {"a row focused already", true, 2, 5, 2},
  };
  for (const TCase& each : cases) {
    SCOPED_TRACE(each.name);
    TQelView view;
    view.ShowSelection = each.show_selection;
    if (each.focused >= 0) {
      // The smallest count that contains the row: for row 2 the view gets 3 items. It then grows
      // to 5, and row 2 must keep the focus instead of losing it to the first row.
      view.SetItemCount(each.focused + 1);
      view.SetItemIndex(each.focused);
    }
    SetViewCount(view, each.count);
    EXPECT_EQ(view.ItemCount(), each.count);
    EXPECT_EQ(view.ItemIndex(), each.expected);
  }
}

}  // namespace
