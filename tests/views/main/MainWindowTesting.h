#pragma once

// The application on the Qt platform, initialised with its defaults but not
// run, with the GUI's hooks: what the main window's tests start from.

#include <gtest/gtest.h>

#include "app/TalladorAmbertins.h"
#include "tests/app/ProgramTesting.h"
#include "tests/views/ProgramViewTesting.h"
#include "views/main/GuiApplicationHooks.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { app_ = view_testing::StartTestProgram(&hooks_); }
  void TearDown() override { view_testing::EndTestProgram(app_); }

  TTestHome home_;
  TGuiApplicationHooks hooks_;
  TRef<TTalladorAmbertin> app_;
};
