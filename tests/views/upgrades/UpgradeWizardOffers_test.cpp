// The main window's way to the upgrade wizard: its menu entry, and the
// offer at a first start beside an earlier installation.

#include <filesystem>
#include <string>

#include <QAction>
#include <gtest/gtest.h>

#include "app/Talladors.h"
#include "foundation/support/UiServices.h"
#include "foundation/widgets/ModalRunners.h"
#include "reports/tasks/Paths.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/model/selection/TempFolder.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/main/MainWindows.h"
#include "views/upgrades/UpgradeWizards.h"

namespace {

class UpgradeWizardOfferTest : public MainWindowTest {};

// The menu entry shows; a first start beside an earlier installation asks
// whether to run the wizard, and Yes runs it.
TEST_F(UpgradeWizardOfferTest, TheMenuOffersTheWizardAndAFirstStartAsks) {
  const std::string settings = app_->Settings().ProgramPaths().GetMatch("Settings");
  std::filesystem::create_directories(settings + "../Tallador Ambertin 4.1");
  TTempFolder::Write(settings + "../Tallador Ambertin 4.1/TalladorAmbertin41.Settings", "");
  support_testing::TRecordingUiServices ui;
  ui.answers.push_back(TModalResult::Yes);
  bool opened = false;
  PushModalScript([&opened](QDialog&) { opened = true; });
  app_->Load();  // no settings file: the first start
  ASSERT_TRUE(app_->SettingsMissing());
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].message, kUpgradeOfferQuestion);
  EXPECT_TRUE(opened);
  TfrmTallador* window = hooks_.MainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->mnuUpgradeWizard->isVisible());
  bool again = false;
  PushModalScript([&again](QDialog&) { again = true; });
  window->mnuUpgradeWizard->trigger();
  EXPECT_TRUE(again);
  hooks_.FreeMainWindow();
  ClearModalScripts();
}

// Without an earlier installation a first start asks nothing.
TEST_F(UpgradeWizardOfferTest, AFirstStartAloneAsksNothing) {
  support_testing::TRecordingUiServices ui;
  app_->Load();
  ASSERT_TRUE(app_->SettingsMissing());
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  EXPECT_TRUE(ui.boxes.empty());
  EXPECT_FALSE(OfferUpgradeWizard(*app_, nullptr));
  hooks_.FreeMainWindow();
}

}  // namespace
