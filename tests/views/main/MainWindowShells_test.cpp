/*
 * Tests the GUI's hooks around the main window on a real Qt platform application: placement and
 * font taken from the settings, and scheduled tasks that end the run with an exit code. The
 * fixture sets the application up but never enters its loop, so each test calls the hooks itself
 * and reads the outcome from the settings, the window or the application. A last test, without the
 * fixture, checks which row a view focuses when its count is set.
 */
#include "views/main/MainWindowShells.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/TalladorAmbertins.h"
#include "controls/FontRules.h"
#include "controls/QelView.h"
#include "foundation/widgets/QtApplications.h"
#include "foundation/widgets/QtUiServices.h"
#include "tests/app/ProgramTesting.h"
#include "views/main/GuiApplicationHooks.h"
#include "views/main/ViewCounts.h"

namespace {

// The application on the Qt platform, initialised with its defaults but not
// run, with the GUI's hooks.
class MainWindowShellTest : public ::testing::Test {
 protected:
  // The Qt platform is installed before the application is constructed, and the platform is
  // initialised before the application. The defaults come last, so the values a test sets
  // afterwards stand.
  void SetUp() override {
    InstallQtPlatformApplication();
    app_.reset(new TTalladorAmbertin(&hooks_));
    app_->Platform().Initialise(*app_->Parameters());
    app_->Initialise();
    app_->SetDefaults();
  }
  void TearDown() override {
    app_->Finalise();
    app_.reset();
    // The factory is global to the process, so it is emptied to keep the Qt platform out of later
    // tests.
    SetPlatformApplicationFactory({});
  }

  TTestHome home_;
  // Declared before app_, which is given its address, so the hooks outlive the application.
  TGuiApplicationHooks hooks_;
  TRef<TTalladorAmbertin> app_;
};

TEST_F(MainWindowShellTest, TheShellTakesItsPlacementFromTheSettingsAndGivesItBack) {
  TSettings& settings = app_->Settings();
  // Four different values, so that a swapped pair would show in the geometry.
  settings.WindowLeft = 10;
  settings.WindowTop = 20;
  settings.WindowWidth = 640;
  settings.WindowHeight = 480;
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  EXPECT_TRUE(hooks_.MainWindowExists());
  EXPECT_FALSE(hooks_.IsWindowShown());
  // The shell is the application's main form.
  auto* window = qobject_cast<TfrmTalladorShell*>(WidgetOf(app_->Platform().Handle()));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->geometry(), QRect(10, 20, 640, 480));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorlex Tallador Ambertin 4.3"));

  hooks_.ShowMain(*app_);
  EXPECT_TRUE(hooks_.IsWindowShown());
  // Moved while shown, to values that all differ from the first ones, so settings left untouched
  // by SaveControls would fail below.
  window->setGeometry(30, 40, 700, 500);
  hooks_.SaveControls(*app_);
  EXPECT_EQ(settings.WindowLeft, 30);
  EXPECT_EQ(settings.WindowTop, 40);
  EXPECT_EQ(settings.WindowWidth, 700);
  EXPECT_EQ(settings.WindowHeight, 500);
  EXPECT_FALSE(settings.WindowMaximised);

  hooks_.FreeMainWindow();
  EXPECT_FALSE(hooks_.MainWindowExists());
}

TEST_F(MainWindowShellTest, TheSettingsFontGoesThroughTheFormsFontRule) {
  // The lookup is shared by the process. The one it replaces is kept and put back at the end, and
  // the check between is an EXPECT, which does not leave the test early.
  const TFontInstalled previous =
      SetFontLookup([](const std::string& family) { return family == "Test Face"; });
  app_->Settings().Font = "Test Face";
  QLabel label;
  app_->Settings().ApplyFont(label);
  EXPECT_EQ(label.font().family(), QStringLiteral("Test Face"));
  SetFontLookup(previous);
}

TEST_F(MainWindowShellTest, AScheduledTaskTheShellCannotRunEndsTheRunAsFailed) {
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, false));
  hooks_.RunScheduledTask(*app_, "0123456789ABCDEF");
  EXPECT_TRUE(app_->Terminated());  // the loop will not wait behind the hidden window
  EXPECT_EQ(app_->ExitCode(), 1);
}

TEST_F(MainWindowShellTest, AScheduledTaskRunsThroughTheWindowlessRunner) {
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, false));
  std::string ran;
  // The runner's result becomes the exit code. It is 2 here to tell it from the 1 of a task that
  // could not be run.
  app_->ModuleHooks().workspace.run_task_without_window = [&](TTallador&, const std::string& id) {
    ran = id;
    return 2;
  };
  hooks_.RunScheduledTask(*app_, "0123456789ABCDEF");
  EXPECT_EQ(ran, "0123456789ABCDEF");
  EXPECT_TRUE(app_->Terminated());
  EXPECT_EQ(app_->ExitCode(), 2);
}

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
      // The row must exist before it can be focused: for 2 the view first gets 3 rows, then
      // SetViewCount makes them 5 and the focus stays on 2.
      view.SetItemCount(each.focused + 1);
      view.SetItemIndex(each.focused);
    }
    SetViewCount(view, each.count);
    EXPECT_EQ(view.ItemCount(), each.count);
    EXPECT_EQ(view.ItemIndex(), each.expected);
  }
}

}  // namespace
