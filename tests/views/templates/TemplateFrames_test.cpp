/*
 * Drives the template tree, the template list and the template chooser as real widgets, with key
 * presses, clicks, drags and direct calls of the view's data events. Each fixture fills its model
 * first, hands it to the frame, shows and activates the window and only then updates the controls.
 * Dialogs are answered by scripts that have to be pushed before the key that opens them, and
 * message boxes by answers queued in the recording services. Results are mostly read back as a
 * string of names in row order, so row numbers in a test depend on the steps before them.
 */
#include "views/templates/TemplateFrames.h"

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "controls/QelColumns.h"
#include "controls/QelView.h"
#include "controls/QelViewDragObjects.h"
#include "foundation/application/AdvApplications.h"
#include "foundation/widgets/ModalRunners.h"
#include "reports/templates/Elements.h"
#include "reports/templates/Templates.h"
#include "tests/foundation/support/UiTesting.h"
#include "tests/reports/ReportTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/templates/SelectTemplatesFrames.h"
#include "views/templates/TemplateListFrames.h"

namespace {

// The new element is handed to the parent through Add and nothing here deletes it; the returned
// pointer only lets the caller nest children or change the element. The cast gives both arms of
// the conditional one common type, without which it would not compile.
TElement* AddTemplateFrameElement(TBranchElement& parent, bool branch, const char* name) {
  TElement* element = branch ? static_cast<TElement*>(new TBranchElement()) : new TDisplayElement();
  element->SetName(name);
  element->SetSummaries(branch ? "Users" : "Sites");
  parent.Add(element);
  return element;
}

// Organization[Users[Sites, Hours (disabled)], Departments[Dates], Summary]
class TemplateTreeFrameTest : public ::testing::Test {
 protected:
  TemplateTreeFrameTest() {
    RegisterAllClasses();
    view_testing::UseScreenshotFont();
    template_->SetName("Web use");
    auto* users = static_cast<TBranchElement*>(AddTemplateFrameElement(Root(), true, "Users"));
    AddTemplateFrameElement(*users, false, "Sites");
    AddTemplateFrameElement(*users, false, "Hours")->SetEnabled(false);
    auto* departments =
        static_cast<TBranchElement*>(AddTemplateFrameElement(Root(), true, "Departments"));
    AddTemplateFrameElement(*departments, false, "Dates");
    AddTemplateFrameElement(Root(), false, "Summary");
    // The frame gets a plain pointer to a template whose tree is already complete, so its first
    // rows include all the elements added above.
    frame_->SetTemplate(template_.get());
    frame_->resize(640, 320);
    frame_->show();
    frame_->activateWindow();
    // Keyboard focus only takes effect in an active window, so the frame is activated before a
    // test calls setFocus.
    QApplication::setActiveWindow(frame_.get());
    frame_->UpdateControls();
  }
  // Drops scripts a test pushed but did not use, for example after a failed assertion, so they
  // cannot answer a dialog in a later test.
  ~TemplateTreeFrameTest() override { ClearModalScripts(); }

  TBranchElement& Root() const { return template_->Root(); }
  // The root is given no name in this fixture, so it adds just its space and the expected strings
  // begin with a blank.
  std::string Rows() const {
    std::string text;
    for (TElement* element : frame_->Rows()) text += element->Name() + " ";
    return text;
  }
  // The commands are refreshed by hand after the row changes, because the tests read the menu
  // items' enabled state right away.
  void Focus(int32_t row) {
    frame_->vewElements->setFocus();
    frame_->vewElements->SetItemIndex(row);
    frame_->UpdateCommands();
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(frame_->vewElements, static_cast<Qt::Key>(key), modifiers);
  }
  // Aims at the vertical middle of the row: a row starting at 60 with height 20 gives y = 70.
  QPoint RowPoint(int32_t row) const {
    return {40, frame_->vewElements->GetItemTop(row) + frame_->vewElements->RowHeight() / 2};
  }
  // Drags the focused row onto `row`; answers whether the view took it.
  bool DragOnto(int32_t row) {
    // Callers must Focus the row to be dragged first, as only the target is passed in. The enter
    // event comes before the drop, as in a real drag, and a refusal there returns without sending
    // the drop. The drag object doubles as the mime data and lives on the stack until both events
    // are handled.
    TQelViewDragObject drag(frame_->vewElements);
    QWidget* port = frame_->vewElements->viewport();
    QDragEnterEvent enter(RowPoint(row), Qt::MoveAction, &drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(RowPoint(row)), Qt::MoveAction, &drag, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &drop);
    return true;
  }

  // Members are destroyed in reverse order, so the frame goes before the template it points to and
  // before the recorded services. Keep the frame last.
  support_testing::TRecordingUiServices ui_;
  TRef<TTemplate> template_ = MakeRef<TTemplate>();
  TLifePtr<TfmeTemplate> frame_ = CreateInitialised<TfmeTemplate>();
};

TEST_F(TemplateTreeFrameTest, RowsShowDepthStateAndGreyForDisabledElements) {
  EXPECT_EQ(Rows(), " Users Sites Hours Departments Dates Summary ");
  TQelItem item;
  // Row 3 is Hours, the disabled detail. Its indent of 2 is its depth below the root (root 0,
  // Users 1), and state -1 means no collapse box.
  frame_->vewElements->OnData(frame_->vewElements, 3, item);
  EXPECT_FALSE(item.Enabled);
  EXPECT_EQ(item.FontColor, clGrayText);
  EXPECT_EQ(item.Indent, 2);
  EXPECT_EQ(item.State, -1);
  // The item is reused, so it is cleared to keep the grey colour and disabled flag of row 3 out of
  // the next answer.
  item.Clear();
  frame_->vewElements->OnData(frame_->vewElements, 1, item);
  // State 0 is the box of an expanded branch.
  EXPECT_EQ(item.State, 0);
  EXPECT_EQ(item.Captions()->GetString(0), "Users");

  // The space bar toggles the box, "-" and "+" collapse and expand.
  Focus(4);
  // Row 4 is Departments; collapsing it takes its only child, Dates, out of the rows.
  Key(Qt::Key_Space);
  EXPECT_EQ(Rows(), " Users Sites Hours Departments Summary ");
  Key(Qt::Key_Plus);
  EXPECT_EQ(Rows(), " Users Sites Hours Departments Dates Summary ");
  Focus(1);
  Key(Qt::Key_Minus);
  EXPECT_EQ(Rows(), " Users Departments Dates Summary ");
  // The collapsed state is kept in the element itself, not just in the view.
  EXPECT_TRUE(static_cast<TBranchElement*>(Root().GetElement(0))->Collapsed());
  // A click on the box expands it again.
  const TRect box = frame_->vewElements->GetStateRect(1);
  // Clicks the centre of the box: edges at 20 and 36 give x = 28.
  QTest::mouseClick(frame_->vewElements->viewport(), Qt::LeftButton, {},
                    QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
  EXPECT_EQ(Rows(), " Users Sites Hours Departments Dates Summary ");
  // Leaves Users open and Departments closed, so the screenshot below shows both kinds of box.
  Focus(4);
  Key(Qt::Key_Minus);
  EXPECT_EQ(Rows(), " Users Sites Hours Departments Summary ");

  EXPECT_TRUE(view_testing::UnnamedControls(*frame_).empty());
  EXPECT_FALSE(view_testing::SaveScreenshot(*frame_, "templates", "tree", QSize()).empty());
}

TEST_F(TemplateTreeFrameTest, PopupKeysMirrorThePadAndKeepTheRoot) {
  Focus(0);  // the root
  EXPECT_TRUE(frame_->mnuEdit->isEnabled());
  EXPECT_TRUE(frame_->mnuAdd->isEnabled());
  EXPECT_FALSE(frame_->mnuDelete->isEnabled());
  EXPECT_FALSE(frame_->mnuCut->isEnabled());
  EXPECT_FALSE(frame_->mnuCopy->isEnabled());
  EXPECT_FALSE(frame_->mnuPaste->isEnabled());
  // The keys are sent although their menu items are disabled: the shortcuts must not get round the
  // menu, so no question appears and no row goes.
  Key(Qt::Key_Delete);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_TRUE(ui_.boxes.empty());
  EXPECT_EQ(Rows(), " Users Sites Hours Departments Dates Summary ");

  // Copy the detail "Sites", paste it into "Departments" once.
  Focus(2);
  // Row 2 is Sites. Copying it makes paste available on row 4, Departments, where the copy becomes
  // the last child, after Dates.
  Key(Qt::Key_C, Qt::ControlModifier);
  Focus(4);
  EXPECT_TRUE(frame_->mnuPaste->isEnabled());
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Rows(), " Users Sites Hours Departments Dates Sites Summary ");
  // The paste used up the copy, so the command is disabled again even on the same branch.
  Focus(4);
  EXPECT_FALSE(frame_->mnuPaste->isEnabled());

  // Delete a drilldown with children: the subtree question, No keeps it.
  ui_.answers = {TModalResult::No, TModalResult::Yes};
  // The queued answers are used in order: No for the first Delete, which must leave the rows
  // alone, and Yes for the second.
  Focus(1);
  Key(Qt::Key_Delete);
  // Asserted rather than expected, since the next line reads the first box and would run past the
  // end of an empty list.
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message,
            "This will also delete all the child elements. Are you sure you want to delete "
            "'Users'?");
  EXPECT_EQ(Rows(), " Users Sites Hours Departments Dates Sites Summary ");
  // The current row is still Users after the refusal, so the key is sent again without a new
  // Focus. Users goes together with Sites and Hours.
  Key(Qt::Key_Delete);
  EXPECT_EQ(Rows(), " Departments Dates Sites Summary ");

  // F2 opens the element's dialog; Cancel changes nothing.
  bool shown = false;
  int help = 0;
  // Pushed before the key press, because a modal dialog holds up the test until it closes. The
  // script therefore has to reject the dialog itself, and by the time Key returns the captured
  // variables are filled in.
  PushModalScript([&shown, &help](QDialog& dialog) {
    shown = dialog.windowTitle() == QStringLiteral("Detail Properties");
    help = dialog.property(kHelpContextProperty).toInt();
    dialog.reject();
  });
  // With Users gone, row 2 is Dates, a detail; the same row held Sites earlier.
  Focus(2);
  Key(Qt::Key_F2);
  EXPECT_TRUE(shown);
  EXPECT_EQ(help, 85);
  // The help topic follows the kind of element: 91 for the root, 84 for the drilldown Departments,
  // and 85 for the detail above.
  for (const auto& [row, topic] : {std::pair{0, 91}, std::pair{1, 84}}) {
    PushModalScript([&help](QDialog& dialog) {
      help = dialog.property(kHelpContextProperty).toInt();
      dialog.reject();
    });
    Focus(row);
    Key(Qt::Key_F2);
    EXPECT_EQ(help, topic) << row;
  }
  EXPECT_EQ(Rows(), " Departments Dates Sites Summary ");
}

TEST_F(TemplateTreeFrameTest, DraggingReordersSiblingsAndRefusesTheRoot) {
  // Both rows share the parent Users, so this only reorders. Moving down puts Sites behind the
  // target, moving up would put it in front.
  Focus(2);  // Sites onto Hours: after it
  EXPECT_TRUE(DragOnto(3));
  EXPECT_EQ(Rows(), " Users Hours Sites Departments Dates Summary ");
  // Summary and Dates have different parents, so the dragged row changes parent and takes the
  // place in front of the detail it lands on.
  Focus(6);  // Summary onto Dates: into Departments, before Dates
  EXPECT_TRUE(DragOnto(5));
  EXPECT_EQ(Rows(), " Users Hours Sites Departments Summary Dates ");
  Focus(0);
  EXPECT_FALSE(DragOnto(1)) << "the root is never dragged";
  // Row 2 is now Hours, because the first drag swapped it with Sites; row 1 is its parent, Users.
  Focus(2);
  EXPECT_FALSE(DragOnto(1)) << "not onto its own parent";
  EXPECT_EQ(Rows(), " Users Hours Sites Departments Summary Dates ");
}

class TemplateListFrameTest : public ::testing::Test {
 protected:
  // The descriptions cover a second line, surrounding blanks and no text at all. The order of the
  // names makes Cab row 0 and Zed row 3, which the tests below count on.
  TemplateListFrameTest() {
    RegisterAllClasses();
    view_testing::UseScreenshotFont();
    const char* names[][2] = {{"Cab", "Cabs booked\nby department"},
                              {"About", "What the staff read"},
                              {"ABC", "  Three letters  "},
                              {"Zed", ""}};
    for (const auto& [name, description] : names) {
      templates_->Force(name)->SetDescription(description);
    }
    frame_->SetTemplates(templates_.get());
    frame_->resize(640, 240);
    frame_->show();
    frame_->activateWindow();
    QApplication::setActiveWindow(frame_.get());
    frame_->UpdateControls();
  }
  ~TemplateListFrameTest() override { ClearModalScripts(); }

  // Reads the catalogue instead of the view, so a change that reached only the display would not
  // pass.
  std::string Names() const {
    std::string text;
    for (int32_t i = 0; i < templates_->Count(); ++i)
      text += templates_->GetTemplate(i)->Name() + " ";
    return text;
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    frame_->vewTemplates->setFocus();
    QTest::keyClick(frame_->vewTemplates, static_cast<Qt::Key>(key), modifiers);
  }
  // Queues the answer to the next dialog, so call it before the key that opens one. The lambda
  // keeps the pointer and not the text, which means the name must outlive the dialog; the string
  // literals passed here do. If accept is refused, the dialog stays visible and is rejected,
  // otherwise the test would hang in it.
  static void AnswerTemplateName(const char* name) {
    PushModalScript([name](QDialog& dialog) {
      EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Template Properties"));
      EXPECT_EQ(dialog.property(kHelpContextProperty).toInt(), 55);
      dialog.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QString::fromUtf8(name));
      dialog.accept();
      if (dialog.isVisible()) dialog.reject();  // refused: leave with Cancel
    });
  }

  // The same order as in the tree fixture: the frame is declared last and so is destroyed before
  // the catalogue it shows.
  support_testing::TRecordingUiServices ui_;
  TRef<TTemplates> templates_ = MakeRef<TTemplates>();
  TLifePtr<TfmeTemplates> frame_ = CreateInitialised<TfmeTemplates>();
};

TEST_F(TemplateListFrameTest, RowsFindAndHeaderSort) {
  TQelItem item;
  // The name comes wrapped in link markup, and the description stops at its first line break.
  frame_->vewTemplates->OnData(frame_->vewTemplates, 0, item);
  EXPECT_EQ(item.Captions()->GetString(0), "<b><a>Cab</a></b>");
  EXPECT_EQ(item.Captions()->GetString(1), "Cabs booked");
  EXPECT_EQ(frame_->vewTemplates->Columns()->GetColumn(0)->Footer, "Total: 4");

  // Typed letters have to match the start of a name, which is why Cab, with "ab" in the middle, is
  // passed over.
  QTest::keyClicks(frame_->vewTemplates, QStringLiteral("ab"));
  EXPECT_EQ(frame_->vewTemplates->ItemIndex(), 1) << "\"ab\" finds About, not Cab";

  TQelColumns& columns = *frame_->vewTemplates->Columns();
  // The first click on a header sorts upwards and a second one on the same header turns the order
  // round. ABC precedes About since the third letters decide, c before o.
  frame_->vewTemplates->OnColumnClick(frame_->vewTemplates, columns.GetColumn(0));
  EXPECT_EQ(Names(), "ABC About Cab Zed ") << "the catalogue itself is sorted";
  frame_->vewTemplates->OnColumnClick(frame_->vewTemplates, columns.GetColumn(0));
  EXPECT_EQ(Names(), "Zed Cab About ABC ");

  EXPECT_TRUE(view_testing::UnnamedControls(*frame_).empty());
  EXPECT_FALSE(view_testing::SaveScreenshot(*frame_, "templates", "list", QSize()).empty());
}

TEST_F(TemplateListFrameTest, KeysAddDuplicateAndDeleteTemplates) {
  // "about" differs from About only in case and still counts as taken, so the catalogue stays at
  // four names.
  AnswerTemplateName("about");  // taken: refused, then cancelled
  Key(Qt::Key_Insert);
  ASSERT_EQ(ui_.boxes.size(), 1u);
  EXPECT_EQ(ui_.boxes[0].message, "The specified name already exists.");
  EXPECT_EQ(Names(), "Cab About ABC Zed ");
  AnswerTemplateName("Daily");
  Key(Qt::Key_Insert);
  EXPECT_EQ(Names(), "Cab About ABC Zed Daily ");

  // A duplicate keeps "Copy of <name>" when it is free.
  frame_->vewTemplates->SetItemIndex(1);
  // The script accepts the proposed name unchanged, which works because no template has it yet.
  PushModalScript([](QDialog& dialog) {
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edtName"))->text(),
              QStringLiteral("Copy of About"));
    dialog.accept();
  });
  ASSERT_TRUE(frame_->Duplicate());
  // Duplicate is called directly here and not through a key, so the test refreshes the controls
  // itself.
  frame_->UpdateControls();
  // Five templates were there before, so the duplicate at index 5 was appended at the end, and its
  // description came along.
  EXPECT_EQ(templates_->GetTemplate(5)->Description(), "What the staff read");

  // Three selected rows go, exactly those.
  frame_->vewTemplates->ClearSelection(true);
  // Rows 0, 2 and 5 are Cab, ABC and the new copy. They are not adjacent, so deleting by shifted
  // row numbers would remove the wrong ones.
  for (int32_t row : {0, 2, 5}) frame_->vewTemplates->Select(row);
  ui_.answers = {TModalResult::Yes};
  Key(Qt::Key_Delete);
  // The last box is read, since the refused name at the start of the test already left one in the
  // list.
  EXPECT_EQ(ui_.boxes.back().message, "Are you sure you want to delete the selected templates?");
  EXPECT_EQ(Names(), "About Zed Daily ");

  // Files dropped on the list reach the owner.
  std::vector<std::string> dropped;
  // The lambda writes to a local variable by reference, so the handler must not be called after
  // this test ends.
  frame_->OnDropFiles = [&](const std::vector<std::string>& files) { dropped = files; };
  ui_.dropped = {"/tmp/a.Templates", "/tmp/b.Templates"};
  // (The view hands over a drop as a handle the services read.)
  frame_->vewTemplates->OnDropFiles(frame_->vewTemplates,
                                    support_testing::TRecordingUiServices::kDrop);
  EXPECT_EQ(dropped, ui_.dropped);
}

TEST(SelectTemplatesFrames, MovingThroughTheListChoosesWithATick) {
  RegisterAllClasses();
  view_testing::UseScreenshotFont();
  support_testing::TRecordingUiServices ui;
  TRef<TTemplates> templates = MakeRef<TTemplates>();
  for (const char* name : {"Daily", "Weekly", "Monthly"}) templates->Force(name);
  TLifePtr<TfmeSelectTemplates> frame = CreateInitialised<TfmeSelectTemplates>();
  frame->SetTemplates(templates.get());
  frame->resize(480, 160);
  frame->show();
  frame->UpdateControls();
  // Choosing row 1 by number has to give the same template object as the catalogue, not a copy.
  EXPECT_TRUE(frame->SetChosen(1));
  frame->ShowChosen();
  EXPECT_EQ(frame->GetSelected(), templates->GetTemplate(1));
  TQelItem item;
  frame->vewTemplates->OnData(frame->vewTemplates, 1, item);
  // Captions are plain here, unlike the link markup of the template list, and state 1 is the tick
  // of the chosen row.
  EXPECT_EQ(item.Captions()->GetString(0), "Weekly") << "no link";
  EXPECT_EQ(item.State, 1);
  // Row 7 is past the three templates. The call fails and also clears the earlier choice, so the
  // old selection is not kept.
  EXPECT_FALSE(frame->SetChosen(7));
  EXPECT_EQ(frame->GetSelected(), nullptr);

  frame->vewTemplates->setFocus();
  frame->vewTemplates->SetItemIndex(0);
  // Nothing was selected after the failed call, so Weekly being chosen again shows that moving
  // down from row 0 is enough to choose.
  QTest::keyClick(frame->vewTemplates, Qt::Key_Down);
  EXPECT_EQ(frame->Chosen(), 1);
  EXPECT_EQ(frame->GetSelected(), templates->GetTemplate(1));
  EXPECT_FALSE(
      view_testing::SaveScreenshot(*frame, "templates", "select-templates", QSize()).empty());
}

}  // namespace
