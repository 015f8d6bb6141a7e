#include "views/docks/WorkProgressDialogs.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "foundation/widgets/QtStrings.h"
#include "reports/tasks/Modules.h"
#include "tests/views/ViewTesting.h"
#include "tests/views/docks/WorkProgressTesting.h"

namespace {

using view_testing::ShownWorkProgress;

// While the work holds its worker, the window answers: a timer of this
// thread fires, the progress window is up with the status, the bar and
// the time; Stop (the button, or Escape) reaches work that can stop, and
// is disabled for work that cannot, which then ends by itself.
TEST(WorkProgressDialogs, TheWindowAnswersWhileTheWorkRunsAndStopActsOnlyWhenItCan) {
  view_testing::UseScreenshotFont();
  for (const bool stoppable : {true, false}) {
    SCOPED_TRACE(stoppable);
    std::atomic<bool> release{false};
    std::atomic<bool> on_worker{false};
    const std::thread::id gui = std::this_thread::get_id();
    int ticks = 0;
    bool checked = false;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      ++ticks;
      TdlgWorkProgress* dialog = ShownWorkProgress();
      if (checked || !dialog || !on_worker || dialog->pbWork->value() != 50) return;
      checked = true;
      EXPECT_TRUE(dialog->isModal() || dialog->windowModality() == Qt::ApplicationModal);
      EXPECT_EQ(ToStdString(dialog->windowTitle()), "Moving Storage");
      EXPECT_EQ(ToStdString(dialog->lblStatus->text()), "Copying the storage ...");
      EXPECT_EQ(dialog->btnStop->isEnabled(), stoppable);
      EXPECT_EQ(view_testing::UnnamedControls(*dialog), std::vector<std::string>{});
      EXPECT_FALSE(
          view_testing::SaveScreenshot(
              *dialog, "docks", stoppable ? "work-progress" : "work-progress-no-stop", QSize())
              .empty());
      QTest::keyClick(dialog, Qt::Key_Escape);
      EXPECT_TRUE(dialog->isVisible()) << "the window stays until the work ends";
      EXPECT_EQ(dialog->StopRequested(), stoppable);
      if (stoppable) {
        EXPECT_FALSE(dialog->btnStop->isEnabled());
        EXPECT_EQ(ToStdString(dialog->lblStatus->text()), "Stopping ...");
      }
      release = true;
    });
    tick.start();
    bool stopped_seen = false;
    const bool completed = RunWorkWithProgress(
        nullptr, "Moving Storage", "Copying the storage ...",
        [&](TWorkAction& action) {
          action.SetProgress(1, 2);
          on_worker = std::this_thread::get_id() != gui;
          // Bounded: work wrongly run on this thread would wait forever.
          const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
          while (!release && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
          // Work that can stop hears of it; the other never does.
          stopped_seen = action.Stopped();
        },
        stoppable);
    tick.stop();
    EXPECT_TRUE(checked);
    // Only the timer releases the work: its end shows that the timer fired
    // while the worker was held.
    EXPECT_GE(ticks, 1);
    EXPECT_TRUE(on_worker);
    EXPECT_EQ(completed, !stoppable);
    EXPECT_EQ(stopped_seen, stoppable);
    EXPECT_EQ(ShownWorkProgress(), nullptr) << "the window is gone when the work ends";
  }
}

// Stop pressed as soon as the window shows, before its work has begun, still
// reaches it: the work either never starts or hears of the stop.
TEST(WorkProgressDialogs, AStopPressedBeforeTheWorkBeginsReachesIt) {
  view_testing::TWorkProgressWatch watch(
      [](TdlgWorkProgress& dialog) { QTest::mouseClick(dialog.btnStop, Qt::LeftButton); });
  bool ran = false;
  bool stopped_seen = false;
  const bool completed = RunWorkWithProgress(
      nullptr, "Moving Storage", "Copying the storage ...",
      [&](TWorkAction& action) {
        ran = true;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!action.Stopped() && std::chrono::steady_clock::now() < give_up) {
          std::this_thread::yield();
        }
        stopped_seen = action.Stopped();
      },
      true);
  EXPECT_TRUE(watch.Seen());
  EXPECT_FALSE(completed);
  if (ran) {
    EXPECT_TRUE(stopped_seen);
  }
}

// What the work raises reaches the caller, after the window is gone.
TEST(WorkProgressDialogs, AFailureOfTheWorkReachesTheCaller) {
  EXPECT_THROW(RunWorkWithProgress(
                   nullptr, "SQL Server", "Listing ...",
                   [](TWorkAction&) { throw std::runtime_error("Login timeout expired"); }, false),
               std::runtime_error);
  EXPECT_EQ(ShownWorkProgress(), nullptr);
}

}  // namespace
