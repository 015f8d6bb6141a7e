/*
 * Exercises the value editing frame through key presses, toolbar actions, its popup menu and its
 * list handlers, then the names dialog built around the same frame. Each frame test starts with
 * the values beta, alpha and gamma and compares the frame's value list after each action. Adding
 * and renaming open a name dialog, so its answer is queued before the key is pressed, and a
 * refused name shows up as a recorded message box. The clipboard is shared by the whole process,
 * so a test that depends on it sets or clears it first.
 */
#include "views/templates/ValueEditFrames.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/collections/AdvStringLists.h"
#include "foundation/widgets/ModalRunners.h"
#include "foundation/widgets/QtStrings.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/filters/NameDialogs.h"
#include "views/templates/NamesEditorDialogs.h"

namespace {

// The name dialog answers `text` with OK.
void AnswerValueName(const char* text, int help = 0) {
  // Call this before the key that opens the dialog, once for each dialog. The script keeps the
  // pointer and not the characters, so the text must live until it runs, as literals do. A help
  // value of 0 also matches a dialog without the property, because an unset property converts to
  // 0.
  PushModalScript([text, help](QDialog& shown) {
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("Name"));
    EXPECT_EQ(shown.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
              QStringLiteral("Values"));
    EXPECT_EQ(shown.property(kHelpContextProperty).toInt(), help);
    shown.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QString::fromUtf8(text));
    shown.accept();
  });
}

// Reads the frame's values and not the list view, so the result is what would be stored, in row
// order.
std::vector<std::string> ValueEditTexts(const TfmeEdit& frame) {
  std::vector<std::string> texts;
  for (int32_t row = 0; row < frame.Values().Count(); ++row) {
    texts.push_back(frame.Values().Value(row));
  }
  return texts;
}

class ValueEditFrameTest : public ::testing::Test {
 protected:
  // The frame is shown and made the active window because keyboard focus goes only to widgets in
  // the active window.
  ValueEditFrameTest() {
    view_testing::UseScreenshotFont();
    frame_->resize(300, 320);
    frame_->show();
    frame_->activateWindow();
    QApplication::setActiveWindow(frame_.get());
    // The values are added straight to the list, so UpdateControls has to follow to bring the view
    // into line. Their order is unsorted, which makes both sort directions visible as a change.
    for (const char* text : {"beta", "alpha", "gamma"}) frame_->Values().Add(text);
    frame_->UpdateControls();
  }
  ~ValueEditFrameTest() override { ClearModalScripts(); }

  // Focus is set again before each press because a name dialog may have taken it since the last
  // one.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    frame_->vewValues->setFocus();
    QTest::keyClick(frame_->vewValues, static_cast<Qt::Key>(key), modifiers);
  }

  support_testing::TRecordingUiServices ui_;
  TLifePtr<TfmeEdit> frame_ = CreateInitialised<TfmeEdit>();
};

TEST_F(ValueEditFrameTest, KeysAddEditAndDeleteWithTheRefusals) {
  // The topic is expected in the dialogs for adding only; the renames below expect 0.
  frame_->AddHelpTopic = 41;
  // Alpha differs from the present alpha only in case and is refused with a message; delta is then
  // accepted and appended as the fourth value.
  AnswerValueName("Alpha", 41);
  Key(Qt::Key_Insert);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "'Alpha' already exists.");
  AnswerValueName("delta", 41);
  Key(Qt::Key_Insert);
  EXPECT_EQ(ValueEditTexts(*frame_), (std::vector<std::string>{"beta", "alpha", "gamma", "delta"}));
  EXPECT_EQ(frame_->vewValues->ItemCount(), 4);
  EXPECT_EQ(frame_->vewValues->Columns()->GetColumn(0)->Footer, "Total: 4");

  frame_->vewValues->SetItemIndex(0);
  // GAMMA clashes with the value in another row, so beta stays and a second box is recorded. BETA
  // matches only the row being edited and goes through.
  AnswerValueName("GAMMA");
  Key(Qt::Key_F2);
  EXPECT_EQ(ui_.boxes.size(), 2u);
  EXPECT_EQ(frame_->Values().Value(0), "beta");
  AnswerValueName("BETA");
  Key(Qt::Key_F2);
  EXPECT_EQ(frame_->Values().Value(0), "BETA") << "a change of case is accepted";
  EXPECT_EQ(ui_.boxes.size(), 2u);

  // Row 1 has the focus and row 3 is selected besides. Delete takes both, so BETA, alpha, gamma,
  // delta becomes BETA, gamma.
  frame_->vewValues->SetItemIndex(1);
  frame_->vewValues->Select(3);
  Key(Qt::Key_Delete);
  EXPECT_EQ(ValueEditTexts(*frame_), (std::vector<std::string>{"BETA", "gamma"}));
  // Each queued answer was used by one dialog, and deleting opened none.
  EXPECT_EQ(PendingModalScripts(), 0);
}

TEST_F(ValueEditFrameTest, CopyAndPasteGoThroughTheClipboard) {
  QApplication::clipboard()->clear();
  frame_->UpdateButtons();
  EXPECT_FALSE(frame_->btnPaste->isEnabled());
  // With no row selected, Copy takes the whole list, one line for each value and a line break
  // after the last.
  frame_->vewValues->ClearSelection(true);
  frame_->btnCopy->trigger();
  EXPECT_EQ(ToStdString(QApplication::clipboard()->text()), "beta\nalpha\ngamma\n");
  // Rows are chosen as 2 and then 0, yet the copied text follows row order: beta before gamma.
  frame_->vewValues->SetItemIndex(2);
  frame_->vewValues->Select(0);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ToStdString(QApplication::clipboard()->text()), "beta\ngamma\n");

  // Three texts with two kinds of line break: omega and zeta are appended, while ALPHA is dropped
  // because alpha is there. The list grows from three values to five.
  QApplication::clipboard()->setText(QStringLiteral("omega\r\nALPHA\nzeta"));
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ValueEditTexts(*frame_),
            (std::vector<std::string>{"beta", "alpha", "gamma", "omega", "zeta"}));
  EXPECT_TRUE(ui_.boxes.empty()) << "pasted duplicates are skipped silently";
}

TEST_F(ValueEditFrameTest, PopupFollowsTheButtonsAndTheHeaderSorts) {
  // Without a focused value only Add, Copy and Paste are offered.
  TValueList kept = frame_->Values();
  // Emptying the list leaves no row to focus; the copy in `kept` restores the values for the
  // second half of the test.
  frame_->Values() = TValueList();
  frame_->UpdateControls();
  EXPECT_FALSE(frame_->btnEdit->isEnabled());
  // The menu entries are brought up to date when the popup is about to show. Sending the signal
  // alone does this without opening a menu that would wait for input.
  emit frame_->pmValues->aboutToShow();
  EXPECT_FALSE(frame_->mnuEdit->isEnabled());
  EXPECT_FALSE(frame_->mnuDelete->isEnabled());
  EXPECT_TRUE(frame_->mnuAdd->isEnabled());
  EXPECT_TRUE(frame_->mnuCopy->isEnabled());
  EXPECT_EQ(frame_->mnuAdd->shortcut(), QKeySequence(Qt::Key_Insert));
  frame_->Values() = kept;
  frame_->UpdateControls();
  frame_->vewValues->SetItemIndex(1);
  emit frame_->pmValues->aboutToShow();
  EXPECT_TRUE(frame_->mnuEdit->isEnabled());

  TQelView& view = *frame_->vewValues;
  // Calls the header's handler directly. The first click sorts ascending, the second on the same
  // column descending.
  view.OnColumnClick(&view, view.Columns()->GetColumn(0));
  EXPECT_EQ(ValueEditTexts(*frame_), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  view.OnColumnClick(&view, view.Columns()->GetColumn(0));
  EXPECT_EQ(ValueEditTexts(*frame_), (std::vector<std::string>{"gamma", "beta", "alpha"}));

  // Type-to-find moves from the focused row, wrapping round.
  int32_t row = 0;
  // After the second click the order is gamma, beta, alpha, so a search for AL from row 0 passes
  // two rows and stops at row 2, ignoring case.
  ASSERT_TRUE(view.OnFind(&view, "AL", row));
  EXPECT_EQ(row, 2);
  row = 0;
  EXPECT_FALSE(view.OnFind(&view, "x", row));
}

TEST(NamesEditorDialog, EditsACopyThatTheListTakesOnOk) {
  view_testing::UseScreenshotFont();
  // Paste is enabled, and so reached by Tab, only while the clipboard holds text.
  QApplication::clipboard()->setText(QStringLiteral("dave"));
  support_testing::TRecordingUiServices ui;
  TRef<TAdvStrings> names = MakeRef<TAdvStrings>();
  names->Add("alice");
  names->Add("bob");
  // One dialog object serves both runs, and the scripts reach its frame through this variable
  // while Execute is waiting.
  auto dialog = CreateInitialised<TdlgNames>();
  PushModalScript([&](QDialog& shown) {
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("Names Editor"));
    dialog->fmeEdit->AddText("carol");
    dialog->fmeEdit->UpdateControls();
    dialog->fmeEdit->vewValues->setFocus();
    dialog->fmeEdit->vewValues->SetItemIndex(1);
    // Compared with an empty list, and not just tested for emptiness, so that a failure prints the
    // names of the controls at fault.
    EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
    const std::vector<std::string> order = view_testing::TabOrder(*dialog->fmeEdit->vewValues);
    for (const char* name : {"btnAdd", "btnPaste", "vewValues", "btnOk", "btnCancel"}) {
      EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name;
    }
    EXPECT_FALSE(view_testing::SaveScreenshot(shown, "templates", "names-editor", QSize()).empty());
    shown.reject();
  });
  EXPECT_FALSE(dialog->Execute(*names));
  // This text joins the names with a carriage return and line feed and ends without a break,
  // unlike the frame's copied text.
  EXPECT_EQ(names->GetAsText(), "alice\r\nbob") << "Cancel leaves the list";
  // Carol is added again after the cancelled run, and the accepted list holds her once.
  PushModalScript([&](QDialog& shown) {
    dialog->fmeEdit->AddText("carol");
    shown.accept();
  });
  EXPECT_TRUE(dialog->Execute(*names));
  EXPECT_EQ(names->GetAsText(), "alice\r\nbob\r\ncarol");
}

}  // namespace
