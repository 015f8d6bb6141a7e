#pragma once

// The application on the Qt platform, initialised with its defaults but not
// run, with the GUI's hooks: what the main window's tests start from, with
// or without the window shown.

#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/TalladorAmbertins.h"
#include "foundation/widgets/ModalRunners.h"
#include "tests/app/ProgramTesting.h"
#include "tests/views/ProgramViewTesting.h"
#include "views/main/GuiApplicationHooks.h"
#include "views/main/MainWindows.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { app_ = view_testing::StartTestProgram(&hooks_); }
  void TearDown() override { view_testing::EndTestProgram(app_); }

  TTestHome home_;
  TGuiApplicationHooks hooks_;
  TRef<TTalladorAmbertin> app_;
};

// The same with the main window made by the hooks and shown on the start
// page, as the user meets it; the window goes before the program.
class MainWindowOnHomeTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    app_->Settings().Active = "Home";
    ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
    hooks_.MainWindow()->ShowMain();
  }
  void TearDown() override {
    ClearModalScripts();
    hooks_.FreeMainWindow();
    MainWindowTest::TearDown();
  }
  TfrmTallador& Window() { return *hooks_.MainWindow(); }
};
