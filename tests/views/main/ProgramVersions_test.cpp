// The program's version as the user meets it: the splash, the about box and
// the support mail read it from the program's own version exports (this
// test program carries the program's), made from the project's version.

#include <filesystem>
#include <string>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ModuleHooks.h"
#include "app/Settings.h"
#include "app/Talladors.h"
#include "foundation/support/AdvVersions.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/Paths.h"
#include "tests/foundation/support/ShellTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/main/AboutWindows.h"
#include "views/main/MainWindows.h"
#include "views/main/SplashWindows.h"

namespace {

// The project's version (CMake's), which the exports must carry.
constexpr char kProgramVersion[] = TALLADOR_PROGRAM_VERSION;

class ProgramVersionTest : public MainWindowTest {
 protected:
  void TearDown() override {
    ClearModalScripts();
    hooks_.FreeMainWindow();
    QApplication::setWindowIcon(QIcon());
    MainWindowTest::TearDown();
  }
};

TEST_F(ProgramVersionTest, TheProgramsExportsCarryTheProjectVersion) {
  EXPECT_EQ(VersionToString(StringToVersion(kProgramVersion)), kProgramVersion);
  EXPECT_EQ(StringToVersion(kProgramVersion).major, 4u);
  EXPECT_EQ(StringToVersion(kProgramVersion).minor, 3u);
  EXPECT_EQ(app_->GetVersion(), kProgramVersion);
}

TEST_F(ProgramVersionTest, SplashAboutAndSupportMailShowTheVersion) {
  // The shipped icons, so that the pictures show the windows as installed.
  app_->Settings().ProgramPaths().SetMatch("Icons",
                                           std::string(TALLADOR_TESTS_FOLDER) + "/../data/Icons/");
  // The splash.
  hooks_.ShowSplash(*app_);
  ASSERT_TRUE(hooks_.SplashExists());
  EXPECT_EQ(ToStdString(hooks_.Splash()->lblVersion->text()),
            app_->ModeText() + " " + kProgramVersion);
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*hooks_.Splash(), "main", "splash-version", QSize()).empty());
  EXPECT_TRUE(hooks_.WaitForSplash(*app_));

  // The about box, from Help | About.
  ASSERT_TRUE(hooks_.CreateMainWindow(*app_, true));
  hooks_.MainWindow()->ShowMain();
  std::string about_version;
  PushModalScript([&](QDialog& dialog) {
    auto* about = qobject_cast<TfrmAbout*>(&dialog);
    ASSERT_NE(about, nullptr);
    about_version = ToStdString(about->lblVersion->text());
    EXPECT_FALSE(view_testing::SaveScreenshot(dialog, "main", "about-version", QSize()).empty());
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  hooks_.MainWindow()->mnuAbout->trigger();
  EXPECT_EQ(about_version, app_->GetTitle() + "  " + app_->ModeText() + " " + kProgramVersion);

  // The support mail, from Help | Email support, through the mail program;
  // the browse module wired as the program's start wires it.
  app_->ModuleHooks()[TModuleKind::Browse].wire(*app_);
  support_testing::TRecordingOpener mailer;
  std::filesystem::create_symlink(mailer.BinFolder() + "/xdg-open",
                                  mailer.BinFolder() + "/xdg-email");
  hooks_.MainWindow()->mnuSupport->trigger();
  const support_testing::TOpenerRuns runs = mailer.WaitForRuns(1);
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<std::string>& mail = runs.front();
  ASSERT_GE(mail.size(), 5u) << testing::PrintToString(mail);
  EXPECT_EQ(mail[1], "--subject");
  EXPECT_EQ(mail[2], app_->GetTitle() + " (" + kProgramVersion + ") ");
  EXPECT_EQ(mail[3], "--body");
  // The support information's lines reach the mail program as lines.
  EXPECT_NE(mail[4].find(std::string("\nVersion: ") + kProgramVersion + "\n"), std::string::npos)
      << mail[4];
  EXPECT_EQ(mail[4].find('\r'), std::string::npos);
}

}  // namespace
