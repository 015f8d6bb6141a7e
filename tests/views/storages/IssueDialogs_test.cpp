/*
 * Exercises the issue dialog on two log files on disk whose inputs carry two issues each, and
 * follows when a dismissal reaches the inputs that the caller handed over. The dialog's list
 * changes at once, while the caller's total moves only when the dialog ends with OK. Two tests run
 * it modally with a pushed script; the third shows it without a modal run and therefore calls the
 * loading, updating and saving steps itself.
 */
#include "views/storages/IssueDialogs.h"

#include <string>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "model/inputs/GenericFiles.h"
#include "model/inputs/GenericFolders.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/Issues.h"
#include "tests/foundation/support/FileTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/storages/IssueFrames.h"

namespace {

// Two logs of a folder with issues, handed over as the dock hands them.
struct TIssueDialogFixture {
  // Declared first, so the folder on disk exists before the other members and is destroyed after
  // them.
  support_testing::TTempFolder root;
  TRef<TGenericFolder> folder = MakeRef<TGenericFolder>();
  TRef<TInputs> inputs = MakeRef<TInputs>();

  TIssueDialogFixture() {
    root.Write("access.log", "fine\nbroken <line>\nfine\n");
    root.Write("error.log", "x\n");
    folder->SetName(root.Path());
    folder->SetSearch(true);
    folder->SetMask("*.log");
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // setup stops the program.
    if (!folder->Verify()) std::abort();
    for (const char* name : {"access.log", "error.log"}) {
      TInput* input = folder->FindInput(root.Path() + name);
      // In access.log the first line takes bytes 0 to 4 and the second, with its line end, bytes 5
      // to 18, so the range 5 to 19 has an exclusive end. The -1 pair stands for an issue without
      // a line.
      input->Issues()->Add("Unable to read the date", TInputIssueStyle::Date, 5, 19);
      input->Issues()->Add("Unknown field", TInputIssueStyle::Format, -1, -1);
      inputs->Add(AdvLink(input));
    }
  }
  int64_t Total() const { return inputs->GetIssueTotal(); }
};

TEST(IssueDialog, CancelDiscardsDismissalsAndOkKeepsThem) {
  struct Case {
    bool ok;
    int64_t total_after;
  };
  for (const Case& c : {Case{false, 4}, Case{true, 3}}) {
    TIssueDialogFixture f;
    auto dialog = CreateInitialised<TdlgIssues>();
    dialog->SetInputs(f.inputs.get());
    PushModalScript([&](QDialog&) {
      // The first input starts expanded: row 1 is its first issue.
      TQelView* view = dialog->fmeIssues->vewIssues;
      // Four rows are the two inputs plus the two issues of the expanded one; the total of 4
      // further down counts issues of both inputs instead.
      EXPECT_EQ(view->ItemCount(), 4);
      view->SetItemIndex(1);
      QTest::mouseClick(dialog->btnDismiss, Qt::LeftButton);
      EXPECT_EQ(view->ItemCount(), 3);
      EXPECT_EQ(f.Total(), 4) << "the given inputs change only on OK";
      QTest::mouseClick(c.ok ? dialog->btnOk : dialog->btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(dialog->Execute(), c.ok);
    EXPECT_EQ(f.Total(), c.total_after);
  }
}

TEST(IssueDialog, DismissingTheLastIssueEndsWithOkAndClearsTheInputs) {
  TIssueDialogFixture f;
  auto dialog = CreateInitialised<TdlgIssues>();
  dialog->SetInputs(f.inputs.get());
  PushModalScript([&](QDialog&) {
    QTest::mouseClick(dialog->btnDismissAll, Qt::LeftButton);
    // No OK click follows: emptying the list closes the dialog, already within the script, and
    // Execute reports it as accepted.
    EXPECT_TRUE(dialog->Emptied());
    EXPECT_FALSE(dialog->isVisible());
  });
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(f.Total(), 0);
  EXPECT_EQ(PendingModalScripts(), 0);
}

TEST(IssueDialog, ShowsTheLineCopiesTheReportAndIsReachableByKeyboard) {
  view_testing::UseScreenshotFont();
  TIssueDialogFixture f;
  auto dialog = CreateInitialised<TdlgIssues>();
  dialog->SetInputs(f.inputs.get());
  dialog->LoadControls();
  dialog->UpdateControls();
  dialog->show();
  dialog->activateWindow();
  QApplication::setActiveWindow(dialog.get());
  TQelView* view = dialog->fmeIssues->vewIssues;
  view->setFocus();
  QTest::keyClick(view, Qt::Key_Down);
  EXPECT_EQ(view->ItemIndex(), 1);
  // The field holds the line as plain text, with the angle brackets unescaped and the line end
  // kept.
  EXPECT_EQ(dialog->fmeIssues->edtLine->text(), QStringLiteral("broken <line>\n"));
  QApplication::clipboard()->clear();
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  // The report ends its own lines with CR LF, but the quoted log line keeps the single LF it has
  // in the file.
  EXPECT_EQ(ToStdString(QApplication::clipboard()->text()),
            "File: " + f.root.Path() +
                "access.log\r\n\r\nIssue: Unable to read the date\r\nLine: broken <line>\n");
  // The footer counts every issue; the second input is collapsed.
  EXPECT_EQ(view->ItemCount(), 4);
  EXPECT_EQ(view_testing::UnnamedControls(*dialog), std::vector<std::string>{});
  const std::vector<std::string> order = view_testing::TabOrder(*dialog->btnDismissAll);
  for (const char* name : {"btnDismissAll", "btnDismiss", "btnSend", "btnInformation", "vewIssues",
                           "edtLine", "btnOk", "btnCancel"}) {
    // Only membership in the tab chain is checked, not the position.
    EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
  }
  EXPECT_FALSE(view_testing::SaveScreenshot(*dialog, "storages", "issues", QSize(640, 480)).empty());
  // The space key toggles the focused input.
  view->SetItemIndex(0);
  QTest::keyClick(view, Qt::Key_Space);
  // Collapsing the first input hides its two issues and leaves the two input rows.
  EXPECT_EQ(view->ItemCount(), 2);
  dialog->SaveControls();
  EXPECT_EQ(f.Total(), 4);
}

}  // namespace
