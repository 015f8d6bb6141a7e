// The GUI's hooks of the operating-system check: the box about a marker
// they cannot read, and the post-upgrade wizard they run over the older
// installation, never in a task run.

#include <filesystem>
#include <string>

#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/OSUpgrades.h"
#include "app/Settings.h"
#include "foundation/widgets/ModalRunners.h"
#include "tests/app/OSUpgradeTesting.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/upgrades/OSUpgradeWizards.h"

namespace {

namespace fs = std::filesystem;

using TGuiUpgradeResult = TApplicationHooks::TUpgradeResult;

TEST_F(MainWindowTest, TheGuiBoxesAnUnreadMarkerAndRunsTheWizardOutsideATaskRun) {
  support_testing::TRecordingUiServices ui;
  const fs::path missing = home_.Root() / "none.osv";
  EXPECT_FALSE(hooks_.VersionChanged(*app_, missing.string()));
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0].message.rfind("Could not open Vorlex Tallador Ambertin 4.3's OS version "
                                      "file \r\n\r\n" +
                                          missing.string(),
                                      0),
            0u)
      << ui.boxes[0].message;

  // The older installation's files go to the program's current folders.
  const fs::path root = home_.Root() / "machine";
  const fs::path older = root / "TalladorAmbertin43.Settings";
  os_upgrade_testing::WriteOlderInstallation(root, older);
  const std::string storages = app_->Settings().Paths().GetMatch("Storages");
  int shown = 0;
  PushModalScript([&](QDialog& host) {
    ++shown;
    auto* wizard = host.findChild<TwizOSUpgrade*>();
    ASSERT_NE(wizard, nullptr);
    for (int i = 0; i < 6; ++i) wizard->Next();  // the standard upgrade, run
    wizard->btnFinish->click();
  });
  EXPECT_EQ(hooks_.RunUpgradeWizard(*app_, older.string()),
            TGuiUpgradeResult::CompletedWriteMarker);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(fs::exists(fs::path(storages) / "week.Storage"));
  EXPECT_EQ(app_->Settings().Limit, 9);

  // Left unfinished.
  PushModalScript([&](QDialog&) { ++shown; });
  EXPECT_EQ(hooks_.RunUpgradeWizard(*app_, older.string()), TGuiUpgradeResult::Unfinished);
  EXPECT_EQ(shown, 2);

  // A task run shows no wizard, nor a box about the marker.
  app_->Parameters()->SetArguments({"-Task", "0123456789ABCDEF"});
  PushModalScript([&](QDialog&) { ++shown; });
  EXPECT_EQ(hooks_.RunUpgradeWizard(*app_, older.string()), TGuiUpgradeResult::Unfinished);
  EXPECT_FALSE(hooks_.VersionChanged(*app_, missing.string()));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(ui.boxes.size(), 1u);
  ClearModalScripts();
}

}  // namespace
