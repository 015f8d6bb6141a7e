// The commands that need a part of the installation or the desktop: the
// Quick Start Tutorial, the help's contents and index, the update client and
// the maker's pages, from the Help and Tools menus and from the start page.
// What the installation lacks is named in one box and in the text log; what
// it has is opened or started; an opener that fails is told in a box.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/Talladors.h"
#include "app/WorkspaceModules.h"
#include "controls/LifeCycles.h"
#include "controls/TaskPads.h"
#include "foundation/application/AdvHTMLHelps.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/Paths.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/ShellTesting.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/main/MainWindowTesting.h"
#include "views/home/HomeDocks.h"
#include "views/main/AboutWindows.h"
#include "views/main/MainWindows.h"

namespace {

namespace fs = std::filesystem;

using support_testing::TEnvironmentScope;
using support_testing::TOpenerRuns;
using support_testing::TRecordingOpener;

// The installation's parts in folders of the test's own.
class InstallationCommandsTest : public MainWindowOnHomeTest {
 protected:
  void SetUp() override {
    MainWindowOnHomeTest::SetUp();
    help_folder_ = parts_.MakeFolder("Help") + "/";
    common_folder_ = parts_.MakeFolder("common") + "/";
    app_->Settings().ProgramPaths().SetMatch("Help", help_folder_);
    app_->Settings().ProgramPaths().SetMatch("Common Program Files", common_folder_);
    app_->Help()->SetName(help_folder_ + app_->GetHelpFileName());
  }
  void TearDown() override {
    MainWindowOnHomeTest::TearDown();
    HTMLHelpUnload();
  }

  std::string Tutorial() const { return help_folder_ + "TalladorAmbertin43QuickStart.chm"; }
  std::string StartPage() const { return help_folder_ + "TalladorAmbertin43.chm/index.htm"; }
  std::string Client() const { return common_folder_ + "pendrel"; }

  // A command by a main-window item's name, or by a start-page action's
  // caption.
  std::function<void()> Command(const std::string& name) {
    return [this, name] {
      if (auto* item = Window().findChild<QAction*>(QString::fromStdString(name))) {
        item->trigger();
        return;
      }
      auto& home = dynamic_cast<TdckHome&>(*Window().GetOrCreateDock(0));
      for (int32_t g = 0; g < home.padTasks->Groups().Count(); ++g) {
        TQelGroup& group = *home.padTasks->Groups().GetItem(g);
        for (int32_t a = 0; a < group.Actions.Count(); ++a) {
          if (group.Actions.GetItem(a)->Name == name) return group.Actions.GetItem(a)->Click();
        }
      }
      ADD_FAILURE() << "no command " << name;
    };
  }

  // Runs `command` and answers the texts of the boxes shown, waiting up to
  // `wait` for the first (an opener tells its failure when it ends). The
  // first box is pictured as `shot` when given.
  std::vector<std::string> BoxesOf(const std::function<void()>& command,
                                   std::chrono::seconds wait = std::chrono::seconds(0),
                                   const std::string& shot = {}) {
    std::vector<std::string> texts;
    constexpr int kScripts = 3;
    for (int i = 0; i < kScripts; ++i) {
      PushModalScript([&texts, shot](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr);
        if (texts.empty() && !shot.empty()) {
          EXPECT_FALSE(view_testing::SaveScreenshot(*box, "main", shot, QSize()).empty());
        }
        texts.push_back(ToStdString(box->text()));
        box->button(QMessageBox::Ok)->click();
      });
    }
    command();
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (texts.empty() && std::chrono::steady_clock::now() < deadline) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ClearModalScripts();
    return texts;
  }

  support_testing::TTempFolder parts_;
  std::string help_folder_;
  std::string common_folder_;
};

// A part the installation lacks is named, by its path, in one box and in a
// warning of the text log; nothing is started.
TEST_F(InstallationCommandsTest, AMissingPartIsNamedInOneBoxAndInTheLog) {
  TRecordingOpener opener;
  const std::string tutorial = "The Quick Start Tutorial \"" + Tutorial() + "\" is not installed.";
  const std::string help = "The help page \"" + StartPage() + "\" is not installed.";
  const std::string updates =
      "Updates cannot be checked for: the update client \"" + Client() + "\" is not installed.";
  struct TMissingCase {
    const char* command;
    const std::string& text;
    const char* shot;
  };
  const TMissingCase cases[] = {
      {"a1", tutorial, "missing-tutorial"},
      {"Quick Start Tutorial", tutorial, ""},
      {"mnuContents", help, "missing-help"},
      {"mnuIndex", help, ""},
      {"Help", help, ""},
      {"mnuAutoUpdate", updates, "missing-update-client"},
      {"Check for updates", updates, ""},
  };
  for (const TMissingCase& c : cases) {
    SCOPED_TRACE(c.command);
    const int logged = TTestHome::Count(home_.LogText(), "WARNING: " + c.text);
    EXPECT_EQ(BoxesOf(Command(c.command), std::chrono::seconds(0), c.shot),
              std::vector<std::string>{c.text});
    EXPECT_EQ(TTestHome::Count(home_.LogText(), "WARNING: " + c.text), logged + 1);
  }
  EXPECT_TRUE(opener.Runs().empty());
}

// What the installation has is opened or started as before; a help page
// the desktop cannot show is told by its path.
TEST_F(InstallationCommandsTest, PresentPartsTakeTheirRoad) {
  TRecordingOpener opener;
  HTMLHelpUnload();
  HTMLHelpLoad();  // the recording opener
  parts_.Write("Help/TalladorAmbertin43QuickStart.chm", "tutorial");
  parts_.Write("Help/TalladorAmbertin43.chm/index.htm", "<html/>");
  const std::string client_log = parts_.Path() + "client.log";
  parts_.Write("common/pendrel", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + client_log + "'\n");
  fs::permissions(Client(), fs::perms::owner_all);

  for (const char* command : {"a1", "mnuContents", "Help", "mnuAutoUpdate"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(BoxesOf(Command(command)), std::vector<std::string>{});
  }
  // Started at once, each: their order in the log is theirs.
  TOpenerRuns runs = opener.WaitForRuns(3);
  TOpenerRuns expected = {{Tutorial()}, {StartPage()}, {StartPage()}};
  std::sort(runs.begin(), runs.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(runs, expected);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(client_log) && std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  const std::string arguments = support_testing::ReadWholeFile(client_log);
  EXPECT_EQ(arguments.rfind("/file\n", 0), 0u) << arguments;
  EXPECT_EQ(home_.LogText().find("WARNING"), std::string::npos) << home_.LogText();

  TEnvironmentScope failing{{"OPENER_EXIT", std::string("3")}};
  EXPECT_EQ(BoxesOf(Command("mnuIndex"), std::chrono::seconds(60), "help-opener-failed"),
            std::vector<std::string>{"\"" + StartPage() +
                                     "\" could not be opened: no program is set to open it "
                                     "(xdg-open found none)."});
}

// The maker's pages, from the Help menu, the start page and the about box:
// a browser that cannot show them is told, by the address; one that can
// gets the address and says nothing.
TEST_F(InstallationCommandsTest, TheMakersPagesTellABrowserThatFailed) {
  TRecordingOpener opener;
  const std::string links = "https://www.vorlex.example/links/";
  const std::string home = "https://www.vorlex.example/";
  // The about box's links, with the box open (made as the hooks make it).
  auto about = CreateInitialised<TfrmAbout>(&Window());
  about->Browse = BrowseModuleOf(*app_);
  about->show();
  const auto about_link = [&about](const std::string& address) {
    return [&about, address] { about->WebLink(address); };
  };
  struct TPageCase {
    std::function<void()> command;
    std::string address;
  };
  const TPageCase cases[] = {
      {Command("mnuManual"), links},
      {Command("Product manuals"), links},
      {Command("mnuWebsite"), home},
      {Command("Visit our website"), home},
      {about_link("https://www.vorlex.example/uk/"), "https://www.vorlex.example/uk/"}};
  std::size_t runs = 0;
  for (const TPageCase& c : cases) {
    SCOPED_TRACE(c.address);
    {
      TEnvironmentScope failing{{"OPENER_EXIT", std::string("3")}};
      const std::vector<std::string> boxes =
          BoxesOf(c.command, std::chrono::seconds(60), runs == 0 ? "browser-failed" : "");
      EXPECT_EQ(boxes, std::vector<std::string>{"\"" + c.address +
                                                "\" could not be opened: no program is set to "
                                                "open it (xdg-open found none)."});
    }
    EXPECT_EQ(opener.WaitForRuns(++runs).back(), std::vector<std::string>{c.address});
    EXPECT_EQ(BoxesOf(c.command, std::chrono::seconds(1)), std::vector<std::string>{});
    EXPECT_EQ(opener.WaitForRuns(++runs).back(), std::vector<std::string>{c.address});
  }
  // The about box's licence, when the installation has none.
  about->ProgramFolder = parts_.Path();
  EXPECT_EQ(BoxesOf([&about] { about->lblLicenceClick(); }),
            std::vector<std::string>{"\"" + parts_.Path() +
                                     "Licence.rtf\" could not be opened: it could not be found."});
}

}  // namespace
