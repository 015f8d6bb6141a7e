// Opening from a window through the desktop's opener: what the opener is
// given, and the information box when it fails, at once or when it ends,
// but not once the window is gone.

#include "views/docks/DesktopOpeners.h"

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"
#include "tests/foundation/support/ShellTesting.h"
#include "tests/foundation/support/UiTesting.h"

namespace {

// Events are handled until a box was shown or a minute passed.
bool WaitForDesktopOpenerBox(const support_testing::TRecordingUiServices& ui) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (ui.boxes.empty() && std::chrono::steady_clock::now() < deadline) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return !ui.boxes.empty();
}

}  // namespace

TEST(DesktopOpeners, FailuresAreToldInTheWindow) {
  struct TFailureCase {
    const char* exit;
    const char* reason;
  };
  const TFailureCase cases[] = {
      {"3", "no program is set to open it"},
      {"4", "xdg-open ended with 4"},
  };
  support_testing::TRecordingOpener opener;
  const std::string folder = opener.Folder().Path() + "Reports";
  opener.Folder().Write("Reports/a.htm");
  for (const TFailureCase& c : cases) {
    SCOPED_TRACE(c.exit);
    support_testing::TRecordingUiServices ui;
    support_testing::TEnvironmentScope exit_code{{"OPENER_EXIT", std::string(c.exit)}};
    QWidget window;
    ASSERT_TRUE(OpenOnDesktop(&window, folder));
    ASSERT_TRUE(WaitForDesktopOpenerBox(ui));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].message.find(folder), std::string::npos);
    EXPECT_NE(ui.boxes[0].message.find(c.reason), std::string::npos) << ui.boxes[0].message;
  }
  // A refused target starts nothing and is told at once; a file that is not
  // there is told as missing.
  const std::string missing = opener.Folder().Path() + "missing.htm";
  const std::pair<std::string, std::string> refused[] = {
      {missing, missing + "\" could not be opened: it could not be found."},
      {"javascript:alert(1)", "could not be started"}};
  for (const auto& [target, reason] : refused) {
    support_testing::TRecordingUiServices ui;
    QWidget window;
    EXPECT_FALSE(OpenOnDesktop(&window, target));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].message.find(reason), std::string::npos) << ui.boxes[0].message;
  }
  EXPECT_EQ(opener.Runs().size(), 2u);
}

TEST(DesktopOpeners, AFailureAfterTheWindowClosedIsNotShown) {
  support_testing::TRecordingOpener opener;
  support_testing::TRecordingUiServices ui;
  const std::string file = opener.Folder().Write("a.htm");
  auto window = std::make_unique<QWidget>();
  const TShellOpenFailed tell = TellDesktopOpenFailure(window.get(), file);
  window.reset();
  tell(3);
  QApplication::processEvents();
  EXPECT_TRUE(ui.boxes.empty());
  // With the window alive the same failure is shown.
  QWidget alive;
  TellDesktopOpenFailure(&alive, file)(3);
  QApplication::processEvents();
  EXPECT_EQ(ui.boxes.size(), 1u);
}
