/*
 * Tests a wizard that takes over a dialog and leads through a first sheet, any number of middle
 * sheets and a last one. The sheets are joined by explicit next and back links, and the Next, Back
 * and Cancel buttons act on the current sheet unless a handler is assigned. The fixture links four
 * sheets, hooks their open and close events and then calls Loaded(), which opens the first sheet.
 * Tests click buttons or call the Go methods, then compare State() and the event text gathered in
 * log_.
 */
#include "foundation/widgets/AdvWizards.h"

#include <memory>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "foundation/widgets/QtGuards.h"
#include "foundation/widgets/QtStrings.h"
#include "tests/foundation/widgets/WidgetsTesting.h"

namespace {

// A null sheet is a normal input: the first sheet to open has no previous one.
std::string Name(const TAdvTabSheet* sheet) {
  return sheet ? ToStdString(sheet->objectName()) : std::string("none");
}

// A wizard with two middle sheets between the first and the last:
// FirstPage <-> Middle1 <-> Middle2 <-> LastPage.
class AdvWizardTest : public testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<QDialog>();
    wizard_ = new TAdvWizard(form_.get());
    // Creation order fixes the positions in the mid book: Middle1 gets index 0 and Middle2 index
    // 1, the numbers GoMiddle takes.
    m1_ = MakeMiddle("Middle1", "Step one", "Choose the logs");
    m2_ = MakeMiddle("Middle2", "Step two", "Choose the dates");
    TAdvTabSheet* first = wizard_->FirstSheet();
    TAdvTabSheet* last = wizard_->LastSheet();
    wizard_->SetFirstPageNext(m1_);
    m1_->SetBackPage(first);
    m1_->SetNextPage(m2_);
    m2_->SetBackPage(m1_);
    m2_->SetNextPage(last);
    wizard_->SetLastPageBack(m2_);
    // The handlers must be in place before Loaded(), or the opening of the first sheet would be
    // missing from log_.
    for (TAdvTabSheet* sheet : {first, m1_, m2_, last}) Watch(sheet);
    wizard_->Loaded();
  }

  TAdvTabSheet* MakeMiddle(const char* name, const char* caption, const char* text) {
    // Naming the wizard as parent is enough to register the sheet as a middle one; it also hands
    // over ownership.
    auto* sheet = new TAdvTabSheet(wizard_);
    sheet->setObjectName(QLatin1String(name));
    sheet->SetCaption(QLatin1String(caption));
    sheet->SetText(QLatin1String(text));
    return sheet;
  }

  void Watch(TAdvTabSheet* sheet) {
    sheet->OnPageOpen = [this](TAdvTabSheet* s, TAdvTabSheet* previous) {
      log_ += "open " + Name(s) + "<-" + Name(previous) + ";";
    };
    sheet->OnPageClose = [this](TAdvTabSheet* s) { log_ += "close " + Name(s) + ";"; };
  }

  QString LabelText(const char* name) const {
    // The search goes through all descendants, hidden ones too, so labels of sheets not shown can
    // be read. The name must exist, as the result is used without a null check.
    return wizard_->findChild<QLabel*>(QLatin1String(name))->text();
  }

  // Where the wizard stands: current sheet, Next's text, Back enabled.
  std::string State() const {
    return Name(wizard_->CurrentSheet()) + " [" + ToStdString(wizard_->NextButton()->text()) + "]" +
           (wizard_->BackButton()->isEnabled() ? " back" : "");
  }

  std::unique_ptr<QDialog> form_;
  TAdvWizard* wizard_ = nullptr;
  TAdvTabSheet* m1_ = nullptr;
  TAdvTabSheet* m2_ = nullptr;
  std::string log_;
};

TEST(AdvWizards, MustBeMadeOnAForm) {
  QFrame frame;
  QDialog dialog;
  QWidget panel_on_dialog(&dialog);
  // Three owners that are refused: none at all, a top-level widget that is no dialog, and a widget
  // that merely sits on a dialog.
  for (QWidget* owner :
       {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(&frame), &panel_on_dialog}) {
    try {
      TAdvWizard wizard(owner);
      ADD_FAILURE() << "no exception";
    } catch (const EAdvanced& e) {
      EXPECT_EQ(e.Message(), "how did you do that - the component must be dropped on a form");
    }
  }
  // The throwing constructor must not leave a half-built child behind in its owner.
  EXPECT_TRUE(frame.children().isEmpty());

  auto* wizard = new TAdvWizard(&dialog);
  // The wizard sets the size of the dialog and then fills it completely.
  EXPECT_EQ(dialog.size(), QSize(503, 386));
  EXPECT_EQ(wizard->geometry(), dialog.rect());
  EXPECT_EQ(wizard->Form(), &dialog);
}

TEST_F(AdvWizardTest, MiddleSheetsJoinTheMidBook) {
  EXPECT_EQ(wizard_->MidBook()->count(), 2);
  EXPECT_EQ(wizard_->MidBook()->widget(1), m2_);
  EXPECT_EQ(m1_->Wizard(), wizard_);

  auto* moved = new TAdvTabSheet(form_.get());  // on the form, outside the wizard
  EXPECT_EQ(moved->Wizard(), nullptr);
  // Reparenting to any widget inside the wizard is taken as joining it: the sheet lands in the mid
  // book after the two existing ones, at index 2, and finds its wizard.
  moved->setParent(wizard_->FirstPanel());  // anywhere inside the wizard
  EXPECT_EQ(wizard_->MidBook()->indexOf(moved), 2);
  EXPECT_EQ(moved->Wizard(), wizard_);
}

TEST_F(AdvWizardTest, NextWalksTheSheetsAndFinishClosesWithOk) {
  EXPECT_EQ(log_, "open FirstPage<-none;");
  EXPECT_EQ(State(), "FirstPage [Next >]");
  log_.clear();

  // The states after each of three clicks. Back is enabled from the second sheet on, and the
  // button text turns to Finish on the last sheet.
  const char* expected[] = {
      "Middle1 [Next >] back",
      "Middle2 [Next >] back",
      "LastPage [Finish] back",
  };
  for (const char* state : expected) {
    wizard_->NextButton()->click();
    EXPECT_EQ(State(), state);
    if (wizard_->CurrentSheet() == m1_) {
      EXPECT_EQ(LabelText("PageCaption"), QStringLiteral("Step one"));
      EXPECT_EQ(LabelText("PageText"), QStringLiteral("Choose the logs"));
    }
  }
  // On each step the old sheet closes before the new one opens, and the new one is told which
  // sheet it came from.
  EXPECT_EQ(log_,
            "close FirstPage;open Middle1<-FirstPage;close Middle1;open Middle2<-Middle1;"
            "close Middle2;open LastPage<-Middle2;");
  EXPECT_EQ(wizard_->PreviousSheet(), m2_);
  log_.clear();

  // The last sheet has no next link here, so Finish closes it and ends the dialog with the OK
  // result; no open event follows.
  wizard_->NextButton()->click();
  EXPECT_EQ(form_->result(), kModalResultOk);
  EXPECT_EQ(log_, "close LastPage;");
}

TEST_F(AdvWizardTest, BackReturnsAlongTheLinks) {
  // Jumps straight from the first sheet. Back then leads to Middle2, which shows that it follows
  // the back links and not the order of visits.
  wizard_->GoLast();
  wizard_->BackButton()->click();
  EXPECT_EQ(State(), "Middle2 [Next >] back");
  wizard_->BackButton()->click();
  wizard_->BackButton()->click();
  EXPECT_EQ(State(), "FirstPage [Next >]");
  wizard_->GoBack();  // the first sheet has no BackPage
  EXPECT_EQ(State(), "FirstPage [Next >]");
}

TEST_F(AdvWizardTest, CancelClosesWithCancelUnlessHandled) {
  int cancels = 0;
  wizard_->OnCancelClick = [&](TAdvWizard* sender) {
    EXPECT_EQ(sender, wizard_);
    ++cancels;
  };
  wizard_->CancelButton()->click();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Sent directly to the form, so the test needs neither focus nor a visible window. Escape takes
  // the same path as the Cancel button, hence two calls of the handler.
  QApplication::sendEvent(form_.get(), &escape);
  EXPECT_EQ(cancels, 2);
  // An assigned handler replaces the default, so the dialog gets no result until the handler is
  // removed.
  EXPECT_EQ(form_->result(), 0);

  wizard_->OnCancelClick = nullptr;
  wizard_->CancelButton()->click();
  EXPECT_EQ(form_->result(), kModalResultCancel);

  // Closing the window answers Cancel too.
  form_->setResult(0);
  form_->show();
  EXPECT_TRUE(form_->close());
  EXPECT_EQ(form_->result(), kModalResultCancel);
}

TEST_F(AdvWizardTest, AssignedHandlersReplaceTheDefaults) {
  // A sheet's own OnNextClick takes over the whole step: the click is logged, but the wizard stays
  // on Middle1 and no close event appears.
  m1_->OnNextClick = [this](TAdvTabSheet* sender) { log_ += "next " + Name(sender) + ";"; };
  wizard_->OnFinishClick = [this](TAdvWizard*) { log_ += "finish;"; };
  wizard_->GoMiddle(0);
  log_.clear();
  wizard_->NextButton()->click();
  EXPECT_EQ(State(), "Middle1 [Next >] back");
  EXPECT_EQ(log_, "next Middle1;");

  wizard_->GoLast();
  log_.clear();
  // By contrast, OnFinishClick replaces just the closing of the dialog. With a next link set on
  // the last sheet, the wizard goes on to that sheet after the handler, and the result stays 0.
  wizard_->SetLastPageNext(m1_);  // after Finish, Next still follows the link
  wizard_->NextButton()->click();
  EXPECT_EQ(log_, "finish;close LastPage;open Middle1<-LastPage;");
  EXPECT_EQ(form_->result(), 0);
}

TEST_F(AdvWizardTest, GoesToMiddleSheetsByNameOrObject) {
  // Names match without regard to case: "middle2" finds Middle2.
  wizard_->GoTo(QStringLiteral("middle2"));
  EXPECT_EQ(wizard_->GetCurrentName(), QStringLiteral("Middle2"));
  log_.clear();
  // Four requests that must be ignored: an unknown name, an index one past the two middle sheets,
  // a negative index, and a sheet outside the mid book. The empty log shows that no sheet was
  // closed or reopened.
  wizard_->GoTo(QStringLiteral("Nowhere"));
  wizard_->GoMiddle(2);
  wizard_->GoMiddle(-1);
  wizard_->GoToPage(wizard_->LastSheet());  // not a middle sheet
  EXPECT_EQ(State(), "Middle2 [Next >] back");
  EXPECT_EQ(log_, "");
  wizard_->GoToPage(m1_);
  EXPECT_EQ(State(), "Middle1 [Next >] back");
}

TEST_F(AdvWizardTest, SheetTextsReachTheirLabels) {
  EXPECT_EQ(LabelText("FirstCaption"), QStringLiteral("Page Caption"));
  wizard_->SetFirstCaptionString(QStringLiteral("Welcome"));
  wizard_->SetFirstTextString(QStringLiteral("This wizard imports logs."));
  wizard_->SetLastCaptionString(QStringLiteral("Done"));
  wizard_->SetLastTextString(QStringLiteral("The logs are imported."));
  m2_->SetCaption(QStringLiteral("Dates"));
  EXPECT_EQ(LabelText("FirstCaption"), QStringLiteral("Welcome"));
  EXPECT_EQ(LabelText("FirstText"), QStringLiteral("This wizard imports logs."));
  EXPECT_EQ(LabelText("LastCaption"), QStringLiteral("Done"));
  EXPECT_EQ(LabelText("LastText"), QStringLiteral("The logs are imported."));
  // The middle sheets share one caption label. Setting the caption of Middle2 writes to it at
  // once, even though the first sheet is the current one.
  EXPECT_EQ(LabelText("PageCaption"), QStringLiteral("Dates"));
  EXPECT_EQ(wizard_->LastCaptionString(), QStringLiteral("Done"));

  form_->show();
  wizard_->GoMiddle(0);
  // Lets pending layout and paint events run before the picture is taken.
  QApplication::processEvents();
  EXPECT_TRUE(widgets_testing::SaveTestImage(wizard_->Form()->grab(), "AdvWizard_middle.png"));
}

TEST_F(AdvWizardTest, AClickOnASheetRaisesOnClick) {
  form_->show();
  QApplication::processEvents();
  int clicks = 0;
  wizard_->FirstSheet()->OnClick = [&](TAdvTabSheet* sender) {
    EXPECT_EQ(sender, wizard_->FirstSheet());
    ++clicks;
  };
  // The click goes to the panel, yet OnClick reports the sheet as sender. The right click that
  // follows must not count, so the total stays 1.
  QTest::mouseClick(wizard_->FirstPanel(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
  QTest::mouseClick(wizard_->FirstPanel(), Qt::RightButton, Qt::NoModifier, QPoint(150, 150));
  EXPECT_EQ(clicks, 1);
}

TEST_F(AdvWizardTest, HandlerExceptionsStayInTheWizard) {
  std::string reported;
  // The handler is installed globally and refers to a local string, so the previous one has to be
  // put back before the test ends.
  TQtExceptionHandler previous =
      SetQtExceptionHandler([&](const char* where, const std::exception* error) {
        reported = std::string(where) + ": " + (error ? ExceptionText(*error) : "?");
      });
  wizard_->SetOnFirstNextClick([](TAdvTabSheet*) { throw EAdvanced("Check", "no logs chosen"); });
  wizard_->NextButton()->click();
  SetQtExceptionHandler(previous);
  // Made of three parts: the method where the exception was caught, then the origin "Check" in
  // brackets, then the message. The wizard stays on the first sheet because the handler failed
  // before the step.
  EXPECT_EQ(reported, "TAdvWizard.NextClick: (Check): no logs chosen");
  EXPECT_EQ(State(), "FirstPage [Next >]");
}

TEST(AdvWizards, FirstShowLoadsThePanel) {
  QDialog form;
  auto* wizard = new TAdvWizard(&form);
  QPixmap small(52, 52);
  small.fill(Qt::green);
  wizard->SetSmallImageGraphic(small);
  QPixmap big(120, 300);
  big.fill(Qt::darkBlue);
  wizard->SetBigImageGraphic(big);
  // Loaded() is not called in this test; no sheet is current until the first show opens one.
  EXPECT_EQ(wizard->CurrentSheet(), nullptr);
  form.show();
  EXPECT_TRUE(widgets_testing::SaveTestImage(form.grab(), "AdvWizard_first.png"));
  EXPECT_EQ(wizard->CurrentSheet(), wizard->FirstSheet());
  const QLabel* header_picture = nullptr;
  for (const QLabel* label : wizard->findChildren<QLabel*>()) {
    // The picture label is recognized by its place and size in the header.
    if (label->geometry() == QRect(435, 2, 52, 52)) header_picture = label;
  }
  ASSERT_NE(header_picture, nullptr);
  // QPixmap has no equality operator, so the pixels are compared as images.
  EXPECT_EQ(header_picture->pixmap().toImage(), small.toImage());
}

}  // namespace
