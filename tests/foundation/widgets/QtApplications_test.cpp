/*
 * Checks how a Qt platform application installs its services, routes F1 and caught exceptions to
 * its handlers, and keeps track of its main form. Two tests drive the platform object directly
 * inside the test process. The last one starts a separate probe program, because a process can
 * hold only one QApplication, and compares the report it wrote with the expected text.
 */
#include "foundation/widgets/QtApplications.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/widgets/QtUiServices.h"
#include "platform/Processes.h"

namespace {

// Copies the arguments of one help call, so they can be checked after the key presses.
struct THelpRequest {
  uint32_t command;
  intptr_t data;
};

TEST(QtApplications, RoutesHelpAndCaughtExceptionsWhileInstalled) {
  TUiServices* before = &UiServices();
  std::vector<THelpRequest> help;
  std::vector<std::string> errors;
  {
    // Lives in a scope of its own, since its destruction is what must bring back the former
    // services and exception handler.
    TQtPlatformApplication platform;
    platform.Initialise(*MakeRef<TAdvParameters>());
    EXPECT_NE(dynamic_cast<TQtUiServices*>(&UiServices()), nullptr);
    platform.SetHelpEvent([&help](uint32_t command, intptr_t data, bool&) {
      help.push_back({command, data});
      return true;
    });
    platform.SetExceptionEvent([&errors](const std::exception* error) {
      errors.push_back(error ? ExceptionReason(*error) : "none");
    });

    QWidget form;
    // The plain field has no context, so its F1 request takes 77 from the form around it. The
    // other field's own 12 wins over the form's.
    form.setProperty(kHelpContextProperty, 77);
    auto* layout = new QVBoxLayout(&form);
    auto* plain = new QLineEdit(&form);
    auto* own = new QLineEdit(&form);
    own->setProperty(kHelpContextProperty, 12);
    layout->addWidget(plain);
    layout->addWidget(own);
    QTest::keyClick(plain, Qt::Key_F1);
    QTest::keyClick(own, Qt::Key_F1);
    QTest::keyClick(own, Qt::Key_F1, Qt::ShiftModifier);  // not a help request
    // Shows that ordinary keys still reach the field while F1 is being watched.
    QTest::keyClick(own, Qt::Key_A);
    EXPECT_EQ(own->text(), QStringLiteral("A").toLower());
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].command, kHelpContext);
    EXPECT_EQ(help[0].data, 77);
    EXPECT_EQ(help[1].data, 12);

    EXPECT_FALSE(GuardQtCall("slot", [] { throw EAdvanced("Open", "No such storage."); }));
    // An int is not a std::exception, so the handler gets a null pointer, recorded as "none".
    EXPECT_FALSE(GuardQtCall("slot", [] { throw 7; }));
    EXPECT_EQ(errors, (std::vector<std::string>{"No such storage.", "none"}));
  }
  EXPECT_EQ(&UiServices(), before);
  // The default handler is back: it writes a warning and calls nothing of ours.
  EXPECT_FALSE(GuardQtCall("slot", [] { throw EAdvanced("Open", "later"); }));
  EXPECT_EQ(errors.size(), 2u);
}

TEST(QtApplications, TheFirstFormIsTheMainForm) {
  TQtPlatformApplication platform;
  platform.Initialise(*MakeRef<TAdvParameters>());
  // The handle is 0 as long as there is no main form; afterwards it is that of the first form
  // created.
  EXPECT_EQ(platform.Handle(), 0u);
  QWidget* main_form = platform.CreateForm<QWidget>();
  QWidget* other = platform.CreateForm<QLineEdit>();
  EXPECT_EQ(platform.MainForm(), main_form);
  EXPECT_EQ(platform.Handle(), HandleOf(main_form));
  EXPECT_NE(other, main_form);
  platform.SetTitle("Tallador Ambertin");
  EXPECT_EQ(platform.Title(), "Tallador Ambertin");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Tallador Ambertin"));
  // Terminated before the loop: Run does not start it.
  platform.Terminate();
  EXPECT_TRUE(platform.Terminated());
  platform.Run();
  // Run would show the main form, so a hidden one shows that the early Terminate was respected.
  EXPECT_FALSE(main_form->isVisible());

  // An application without the Qt platform has no forms.
  auto headless = MakeRef<TAdvApplication>();
  EXPECT_THROW(CreateForm<QWidget>(*headless), EAdvanced);
}

// The whole run in a program of its own (only one QApplication per process):
// see QtApplicationProbe.cpp.
TEST(QtApplications, ExecuteRunsTheLoopAndShowsWhatEventHandlersThrow) {
  const std::string report = ::testing::TempDir() + "qt-application-probe.txt";
  // Removes the report of an earlier run, which could otherwise pass for this one's.
  std::remove(report.c_str());
  platform::ProcessStatus status;
  // The report path comes first and the probe leaves it out of its parameter list, so only "-Task"
  // and "{7}" appear there.
  ASSERT_EQ(platform::RunProcess(ADV_QT_APPLICATION_PROBE, {report, "-Task", "{7}"}, status), 0);
  EXPECT_TRUE(status.exited);
  EXPECT_EQ(status.exit_code, 0);
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  // Comparing the whole text also checks the order: both posted exceptions are handled before the
  // timer presses F1, and the loop survives them.
  EXPECT_EQ(text.str(),
            "title: Probe Title\n"
            "parameters: -Task {7}\n"
            "initialise\n"
            "exception: The storage is locked.\n"
            "exception: Unknown exception.\n"
            "help: 1 55\n"
            "still running\n"
            "finalise\n"
            "terminated: 1\n");
}

}  // namespace
