// The post-upgrade wizard walked offscreen over a fake earlier installation
// (an older settings file naming its folders, a marker of another major
// version): its pages and their ways, the review, the upgrade run on its
// worker with its log and progress, what it moved and kept, the endings
// that leave the marker alone, and a picture of every page.

#include "views/upgrades/OSUpgradeWizards.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/FileActions.h"
#include "app/OSUpgrades.h"
#include "app/Settings.h"
#include "app/modules/BrowseModules.h"
#include "controls/LifeCycles.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "tests/app/OSUpgradeTesting.h"
#include "tests/app/ProgramTesting.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"

namespace {

namespace fs = std::filesystem;

std::string OSWizardPageOf(const TwizOSUpgrade& wizard) {
  return wizard.Current() ? wizard.Current()->objectName().toStdString() : "";
}

std::vector<std::string> OSWizardLogLines(const TwizOSUpgrade& wizard) {
  std::vector<std::string> lines;
  for (const QString& line : wizard.memProgress->toPlainText().split(QLatin1Char('\n'))) {
    if (!line.isEmpty()) lines.push_back(ToStdString(line));
  }
  return lines;
}

// An earlier installation below a home of its own: its user data in OLD/,
// its settings file naming those folders (and one foreign path), and the
// current settings placing the same data in NEW/. The checker found a
// marker of major version 12 under a running 13.
struct OSUpgradeWizardFixture {
  explicit OSUpgradeWizardFixture(bool older_file = true) {
    root = home.Root() / "machine";
    const fs::path older = root / "TalladorAmbertin43.Settings";
    os_upgrade_testing::WriteOlderInstallation(root, older);
    if (!older_file) fs::remove(older);

    const fs::path marker = root / "TalladorAmbertin43.osv";
    TOSUpgrade(OSVersionFromRelease("ID=debian\nVERSION_ID=12\n")).SaveVersionFile(marker.string());
    checker = MakeRef<TOSUpgrade>(OSVersionFromRelease("ID=debian\nVERSION_ID=13\n"));
    EXPECT_TRUE(checker->LoadVersionFile(marker.string(), false, "Tallador", {}));
    EXPECT_TRUE(checker->VersionChanged());

    current = MakeRef<TSettings>();
    os_upgrade_testing::PlaceCurrentSettings(*current, root);
    // As the program prepares it before the wizard.
    checker->SetOlderSettingsLoaded(checker->Holder().LoadSettingsFrom(older.string()));
    checker->BuildLists(*current);
  }

  // Shown and started unless it is to be run by Execute.
  TLifePtr<TwizOSUpgrade> Make(bool begin = true) {
    TLifePtr<TwizOSUpgrade> wizard(new TwizOSUpgrade());
    wizard->SetActions(checker.get());
    wizard->Settings = current.get();
    wizard->Registrar = [this] {
      ++registrations;
      return registration_works;
    };
    wizard->OnPoll = [this] { ++polls; };
    wizard->RunInitialise();
    if (!begin) return wizard;
    wizard->resize(TVorWizard::HostSize());
    wizard->show();
    wizard->Start();
    return wizard;
  }
  // From the first page to the user-data choice of a custom upgrade.
  void ToCustomUpgrade(TwizOSUpgrade& wizard) {
    wizard.Next();
    wizard.Next();
    wizard.rbCustomUpgrade->setChecked(true);
    wizard.Next();
    ASSERT_EQ(OSWizardPageOf(wizard), "pgUserdataSelect");
  }
  bool Exists(const std::string& name) const { return fs::exists(root / name); }
  void Shot(TwizOSUpgrade& wizard, const std::string& name) {
    EXPECT_EQ(view_testing::UnnamedControls(wizard), std::vector<std::string>{}) << name;
    EXPECT_FALSE(view_testing::SaveScreenshot(wizard, "upgrades", "os-upgrade-" + name,
                                              TVorWizard::HostSize())
                     .empty());
  }

  TTestHome home;
  support_testing::TRecordingUiServices ui;
  fs::path root;
  TRef<TOSUpgrade> checker;
  TRef<TSettings> current;
  int registrations = 0;
  bool registration_works = true;
  int polls = 0;
};

TEST(OSUpgradeWizard, AStandardUpgradeWalksItsPagesMovesTheFilesAndKeepsTheSettings) {
  view_testing::UseScreenshotFont();
  OSUpgradeWizardFixture f;
  auto wizard = f.Make();
  TwizOSUpgrade& w = *wizard;
  EXPECT_EQ(OSWizardPageOf(w), "pgFirst");
  EXPECT_EQ(w.pgFirst->Title(), "Welcome to the Post Operating System Upgrade Wizard");
  f.Shot(w, "first");
  w.Next();
  EXPECT_EQ(OSWizardPageOf(w), "pgPreamble");
  f.Shot(w, "preamble");
  w.Next();
  ASSERT_EQ(OSWizardPageOf(w), "pgUpgradeType");
  EXPECT_TRUE(w.rbStandardUpgrade->isChecked());
  // The keyboard reaches the checked choice and the buttons.
  const std::vector<std::string> tabs = view_testing::TabOrder(*w.rbStandardUpgrade);
  for (const char* name : {"rbStandardUpgrade", "QPushButton"}) {
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), name), tabs.end())
        << name << " not in " << testing::PrintToString(tabs);
  }
  f.Shot(w, "upgrade-type");

  // Standard: straight to the review.
  w.Next();
  ASSERT_EQ(OSWizardPageOf(w), "pgReview");
  EXPECT_EQ(ToStdString(w.memReview->toPlainText()), "Upgrade type : Standard\n\n");
  EXPECT_EQ(ToStdString(w.memReview->textCursor().selectedText()), "Upgrade ty");
  f.Shot(w, "review");
  // Next shows the progress panel; Back there returns to the review.
  w.Next();
  ASSERT_EQ(OSWizardPageOf(w), "pgReview");
  EXPECT_EQ(w.pgReview->Title(), "Upgrade Progress");
  EXPECT_EQ(ToStdString(w.btnNext->text()), "&Upgrade");
  EXPECT_TRUE(w.pnlProgress->isVisible());
  EXPECT_FALSE(w.pnlReview->isVisible());
  w.Back();
  ASSERT_EQ(OSWizardPageOf(w), "pgReview");
  EXPECT_EQ(w.pgReview->Title(), "Review");
  EXPECT_TRUE(w.pnlReview->isVisible());
  EXPECT_EQ(ToStdString(w.btnNext->text()), "&Next >");
  w.Next();
  f.Shot(w, "progress-ready");
  EXPECT_EQ(f.registrations, 0);

  w.Next();  // Upgrade
  ASSERT_EQ(OSWizardPageOf(w), "pgReview");
  EXPECT_TRUE(w.Upgraded());
  EXPECT_GT(f.polls, 0);
  EXPECT_EQ(f.registrations, 1);
  EXPECT_EQ(
      OSWizardLogLines(w),
      (std::vector<std::string>{
          "Relocating Backend Files : Done", "Relocating Defaults Files : Done",
          "Relocating Userdata Files : Done", "File relocation clean-up (non-critical) : Failed",
          "Updating registry : Done", "Retaining Settings : Done"}));
  EXPECT_EQ(w.barProgress->maximum(), 6);
  EXPECT_EQ(w.barProgress->value(), 6);
  EXPECT_TRUE(ToStdString(w.lblUpgradeAction->text()).starts_with("Upgrade actions completed."));
  EXPECT_TRUE(f.Exists("NEW/Storages/week.Storage"));
  EXPECT_TRUE(f.Exists("NEW/Aliases/mine.Aliases"));
  EXPECT_TRUE(f.Exists("NEW/Configuration/Default.Aliases"));
  EXPECT_FALSE(f.Exists("OLD/Aliases/Default.Aliases"));
  // The older settings are the user's now, in the current places.
  EXPECT_EQ(f.current->Limit, 9);
  EXPECT_EQ(f.current->Loader, "Squid");
  EXPECT_EQ(f.current->Paths().GetMatch("Storages"), (f.root / "NEW/Storages/").string());
  EXPECT_TRUE(f.checker->UpdateMarker);
  EXPECT_TRUE(f.checker->Finished);
  // No way back and nothing to cancel once it ran.
  EXPECT_FALSE(w.btnBack->isEnabled());
  EXPECT_FALSE(w.btnCancel->isEnabled());
  EXPECT_TRUE(w.btnNext->isEnabled());
  EXPECT_EQ(ToStdString(w.btnNext->text()), "&Next >");
  f.Shot(w, "progress-done");

  w.Next();
  ASSERT_EQ(OSWizardPageOf(w), "pgLast");
  EXPECT_EQ(w.pgLast->Text(),
            "The wizard has completed the post operating system upgrade actions successfully. "
            "Tallador can now run on your new operating system.");
  EXPECT_FALSE(w.btnBack->isEnabled());
  EXPECT_FALSE(w.btnCancel->isEnabled());
  EXPECT_TRUE(w.btnFinish->isVisible());
  f.Shot(w, "last");
}

// A custom upgrade: the user-data items are chosen one by one and may go
// elsewhere; cleared user data runs none of them; cleared settings stay.
TEST(OSUpgradeWizard, ACustomUpgradeRunsOnlyWhatTheUserChose) {
  view_testing::UseScreenshotFont();
  OSUpgradeWizardFixture f;
  auto wizard = f.Make();
  TwizOSUpgrade& w = *wizard;
  f.ToCustomUpgrade(w);
  EXPECT_TRUE(w.rbRetainUserdata->isChecked());
  f.Shot(w, "userdata-select");
  w.Next();
  ASSERT_EQ(OSWizardPageOf(w), "pgUserdataOptions");
  ASSERT_EQ(w.vewUserdata->topLevelItemCount(), 2);
  EXPECT_EQ(ToStdString(w.vewUserdata->topLevelItem(0)->text(0)), "Aliases");
  EXPECT_EQ(ToStdString(w.vewUserdata->topLevelItem(1)->text(1)),
            (f.root / "NEW/Storages/").string());
  f.Shot(w, "userdata-options");
  // Storages stay where they are; Aliases go to a folder of the user's.
  w.vewUserdata->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(w.Userdata()->GetItem(1).Enabled);
  f.ui.chosen_folder = (f.root / "MINE/").string();
  w.vewUserdataActivated(w.vewUserdata->topLevelItem(0));
  ASSERT_EQ(f.ui.browse_requests.size(), 1u);
  EXPECT_EQ(f.ui.browse_requests[0].initial_folder, (f.root / "NEW/Aliases/").string());
  EXPECT_EQ(ToStdString(w.vewUserdata->topLevelItem(0)->text(1)), f.ui.chosen_folder);
  w.Next();
  ASSERT_EQ(OSWizardPageOf(w), "pgSettings");
  f.Shot(w, "settings");
  w.Next();
  ASSERT_EQ(OSWizardPageOf(w), "pgReview");
  EXPECT_EQ(ToStdString(w.memReview->toPlainText()),
            "Upgrade type : Custom\n\nRetain User data? : Yes\n  Aliases --> " +
                f.ui.chosen_folder + "\n\n\nRetain Settings? : Yes\n\n");

  // Back to clear the user data and the settings: the options page is skipped.
  w.Back();
  w.Back();
  w.Back();
  ASSERT_EQ(OSWizardPageOf(w), "pgUserdataSelect");
  w.rbClearUserdata->setChecked(true);
  w.Next();
  ASSERT_EQ(OSWizardPageOf(w), "pgSettings");
  w.rbDefaultSettings->setChecked(true);
  w.Next();
  EXPECT_EQ(ToStdString(w.memReview->toPlainText()),
            "Upgrade type : Custom\n\nRetain User data ? : No\n\nRetain Settings? : No\n\n");
  w.Next();
  w.Next();
  ASSERT_TRUE(w.Upgraded());
  EXPECT_EQ(OSWizardLogLines(w),
            (std::vector<std::string>{
                "Relocating Backend Files : Done", "Relocating Defaults Files : Done",
                "File relocation clean-up (non-critical) : Done", "Updating registry : Done"}));
  EXPECT_EQ(w.barProgress->maximum(), 4);
  EXPECT_TRUE(f.Exists("OLD/Storages/week.Storage"));
  EXPECT_TRUE(f.Exists("OLD/Aliases/mine.Aliases"));
  EXPECT_FALSE(f.Exists("MINE"));
  EXPECT_EQ(f.current->Limit, 5);
  EXPECT_TRUE(f.checker->UpdateMarker);
}

// In its window: left before the run, the wizard is unfinished; from the
// run's start to the last page neither closing the window nor Escape ends
// it, and Finish there completes it.
TEST(OSUpgradeWizard, TheWindowStaysFromTheRunToTheLastPage) {
  for (const bool run : {false, true}) {
    SCOPED_TRACE(run ? "run" : "cancelled");
    OSUpgradeWizardFixture f;
    auto wizard = f.Make(false);
    TwizOSUpgrade& w = *wizard;
    bool stayed = false;
    PushModalScript([&](QDialog& host) {
      for (int i = 0; i < 3; ++i) w.Next();
      if (!run) {
        w.btnCancel->click();
        return;
      }
      w.Next();
      w.Next();  // Upgrade
      QCloseEvent close;
      QCoreApplication::sendEvent(&host, &close);
      QTest::keyClick(&host, Qt::Key_Escape);
      stayed = host.isVisible() && host.result() == 0;
      w.Next();
      w.btnFinish->click();
    });
    EXPECT_EQ(w.Execute(), run);
    EXPECT_EQ(stayed, run);
    EXPECT_EQ(f.checker->Finished, run);
    EXPECT_EQ(f.checker->UpdateMarker, run);
    EXPECT_EQ(f.Exists("NEW/Storages/week.Storage"), run);
  }
}

// A standard upgrade runs the lists as built, whatever a custom walk
// changed before the user went back to it.
TEST(OSUpgradeWizard, AStandardUpgradeAfterACustomWalkRunsTheUserDataAsBuilt) {
  OSUpgradeWizardFixture f;
  auto wizard = f.Make();
  TwizOSUpgrade& w = *wizard;
  f.ToCustomUpgrade(w);
  w.Next();
  ASSERT_EQ(OSWizardPageOf(w), "pgUserdataOptions");
  w.vewUserdata->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  w.Back();
  w.rbClearUserdata->setChecked(true);
  w.Next();
  ASSERT_EQ(OSWizardPageOf(w), "pgSettings");
  w.Back();
  w.Back();
  ASSERT_EQ(OSWizardPageOf(w), "pgUpgradeType");
  w.rbStandardUpgrade->setChecked(true);
  w.Next();
  w.Next();
  w.Next();
  ASSERT_TRUE(w.Upgraded());
  const std::vector<std::string> log = OSWizardLogLines(w);
  EXPECT_NE(std::find(log.begin(), log.end(), "Relocating Userdata Files : Done"), log.end());
  EXPECT_TRUE(f.Exists("NEW/Storages/week.Storage"));
  EXPECT_TRUE(f.Exists("NEW/Aliases/mine.Aliases"));
}

// Settings cannot be retained without the older file (never a reset to
// defaults), and a registration that fails counts: the last page tells of
// the problems and the marker is not written again.
TEST(OSUpgradeWizard, AFailedStepLeavesTheMarkerAndTellsOfTheProblems) {
  view_testing::UseScreenshotFont();
  struct Row {
    bool older_file;
    bool registration_works;
    const char* failed;
  };
  for (const Row& row : {Row{false, true, "Retaining Settings : Failed"},
                         Row{true, false, "Updating registry : Failed"}}) {
    SCOPED_TRACE(row.failed);
    OSUpgradeWizardFixture f(row.older_file);
    f.registration_works = row.registration_works;
    f.current->Font = "Mine";
    auto wizard = f.Make();
    TwizOSUpgrade& w = *wizard;
    for (int i = 0; i < 5; ++i) w.Next();
    ASSERT_TRUE(w.Upgraded());
    const std::vector<std::string> log = OSWizardLogLines(w);
    EXPECT_NE(std::find(log.begin(), log.end(), row.failed), log.end());
    EXPECT_FALSE(f.checker->UpdateMarker);
    EXPECT_TRUE(f.checker->Finished);
    EXPECT_EQ(f.current->Limit, row.older_file ? 9 : 5);
    if (!row.older_file) {
      EXPECT_EQ(f.current->Font, "Mine");
    }
    w.Next();
    ASSERT_EQ(OSWizardPageOf(w), "pgLast");
    EXPECT_EQ(w.pgLast->Text(),
              std::string("The Wizard has encountered problems while trying to prepare Tallador to "
                          "run under your new operating system. You will not be able to run "
                          "Tallador until these problems have been resolved. Please contact Vorlex "
                          "Support.\n\nEmail : ") +
                  kSupportAddress);
    if (!row.older_file) f.Shot(w, "last-problems");
  }
}

}  // namespace
