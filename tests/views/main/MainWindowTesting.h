#pragma once

// The application on the Qt platform, initialised with its defaults but not
// run, with the GUI's hooks: what the main window's tests start from. The
// start page fetches no news (the address is empty), so no test looks up a
// name beyond the loopback.

#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/TalladorAmbertins.h"
#include "foundation/widgets/QtApplications.h"
#include "tests/app/ProgramTesting.h"
#include "views/main/GuiApplicationHooks.h"

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallQtPlatformApplication();
    app_.reset(new TTalladorAmbertin(&hooks_));
    app_->Platform().Initialise(*app_->Parameters());
    app_->Initialise();
    app_->SetDefaults();
    app_->Settings().NewsAddress.clear();
  }
  void TearDown() override {
    app_->Finalise();
    app_.reset();
    SetPlatformApplicationFactory({});
  }

  TTestHome home_;
  TGuiApplicationHooks hooks_;
  TRef<TTalladorAmbertin> app_;
};
