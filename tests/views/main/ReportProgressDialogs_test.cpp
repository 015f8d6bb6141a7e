/*
 * Plays the part of a running report towards its progress window: it shows the window, sets a
 * status and calls Idle repeatedly, whose result tells the run whether to go on. Cancelling by
 * Escape or by the button does not end anything itself; it turns Cancelled true and makes the next
 * Idle return false. The headless variant answers the same calls without a window and is used here
 * to show that it keeps the run going.
 */
#include "views/main/ReportProgressDialogs.h"

#include <filesystem>
#include <string>

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/Throbbers.h"

namespace {

// The report's "Please Wait" window on the offscreen platform: what assistive
// technology hears, what the keyboard does, and a picture of it under
// <build>/screenshots/.
TEST(ReportProgressDialog, IsNamedForAssistiveTechnologyAndCancelsFromTheKeyboard) {
  TQtReportProgress progress;
  TdlgReportProgress& dialog = progress.Dialog();
  progress.Show();
  progress.SetStatus("Generating report...");
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Please Wait"));
  EXPECT_EQ(dialog.lblProgress->text(), QStringLiteral("Generating report..."));
  EXPECT_EQ(dialog.lblProgress->accessibleName(), QStringLiteral("Progress"));
  EXPECT_EQ(dialog.stThrob->accessibleName(), QStringLiteral("Working"));
  EXPECT_EQ(dialog.btnCancel->accessibleName(), QStringLiteral("Cancel"));
  EXPECT_EQ(dialog.btnCancel->text(), QStringLiteral("Cancel"));
  EXPECT_FALSE(dialog.btnOk->isVisible());
  EXPECT_TRUE(dialog.btnCancel->isDefault());

  // The throbber moves on with a call to Idle, so its position is compared before and after one.
  const double before = dialog.stThrob->Position();
  EXPECT_TRUE(progress.Idle());
  EXPECT_NE(dialog.stThrob->Position(), before);

  const std::filesystem::path shots = TALLADOR_SCREENSHOTS_FOLDER;
  // QPixmap::save does not create folders, so the path has to exist first.
  std::filesystem::create_directories(shots);
  const QString file = QString::fromStdString((shots / "ReportProgress.png").string());
  EXPECT_TRUE(dialog.grab().save(file));

  // Escape asks the run to stop; the window stays until the run ends.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(progress.Cancelled());
  EXPECT_FALSE(progress.Idle());
  EXPECT_TRUE(dialog.isVisible());
  // The button is disabled once the request is made, so it cannot be pressed again while the run
  // winds down.
  EXPECT_FALSE(dialog.btnCancel->isEnabled());
}

TEST(ReportProgressDialog, TheCancelButtonStopsTheRunAndTheHeadlessOneNeverDoes) {
  TQtReportProgress progress;
  progress.Show();
  QTest::mouseClick(progress.Dialog().btnCancel, Qt::LeftButton);
  EXPECT_TRUE(progress.Cancelled());
  EXPECT_FALSE(progress.Idle());

  THeadlessReportProgress headless;
  headless.Show();
  headless.SetStatus("Writing report...");
  // Called several times to show that the answer does not change as the run continues.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(headless.Idle());
  EXPECT_FALSE(headless.Cancelled());
  EXPECT_EQ(headless.Status(), "Writing report...");
}

}  // namespace
