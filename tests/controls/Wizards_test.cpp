/*
 * Runs a small wizard through its life: creation, moving between pages, button states, modal
 * execution and destruction. Pages are chained by NextPage, which a page's OnNext handler may
 * change just before it is followed, while Back retraces the pages actually visited. The test
 * wizard writes its virtual steps into a log owned by the test, so the log must be declared before
 * the wizard. Two further tests cover handing page changes to a host and the placing of labels.
 */
#include "controls/Wizards.h"

#include <string>
#include <vector>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "controls/TalladorWizards.h"
#include "controls/WizardPages.h"
#include "foundation/widgets/ModalRunners.h"

namespace {

// First -> one -> two -> three -> last; `one`'s handler may skip to three.
class TTestWizard : public TwizTallador {
 public:
  // Builds the chain between the base class's first and last page, both of which exist by the time
  // this body runs.
  explicit TTestWizard(std::vector<std::string>* log) : log_(log) {
    one = new TVorInnerPage(pnlPages);
    two = new TVorInnerPage(pnlPages);
    three = new TVorInnerPage(pnlPages);
    pgFirst->NextPage = one;
    one->NextPage = two;
    two->NextPage = three;
    three->NextPage = pgLast;
  }
  TVorInnerPage* one;
  TVorInnerPage* two;
  TVorInnerPage* three;

 protected:
  void Initialise() override {
    QPixmap small(8, 8);
    small.fill(Qt::red);
    // The picture has to be set before the inherited Initialise, which hands the first page's
    // pictures on to the others.
    pgFirst->SetSmallImage(small);
    TwizTallador::Initialise();
    log_->push_back("Initialise");
  }
  void Finalise() override { log_->push_back("Finalise"); }
  void BeforeExecute() override { log_->push_back("BeforeExecute"); }
  void AfterExecute() override { log_->push_back("AfterExecute"); }

 private:
  std::vector<std::string>* log_;
};

bool FinishShown(const TVorWizard& wizard) {
  // isHidden() reads the button's own flag. isVisible() would be false for both buttons as long as
  // the wizard itself is not on screen.
  return !wizard.btnFinish->isHidden() && wizard.btnNext->isHidden();
}

TEST(Wizards, RunTheSubclassInitialiseAndFinaliseAndSharePictures) {
  std::vector<std::string> log;
  {
    // Initialise runs after construction is complete, so the override is reached; a virtual call
    // from the base constructor would miss it.
    auto wizard = CreateInitialised<TTestWizard>(&log);
    EXPECT_EQ(wizard->FirstPage, wizard->pgFirst);
    EXPECT_FALSE(wizard->pgLast->SmallImage().isNull());
    EXPECT_FALSE(wizard->two->Image().isNull());
  }
  // The inner block has destroyed the wizard by now, which is what adds Finalise to the log.
  EXPECT_EQ(log, (std::vector<std::string>{"Initialise", "Finalise"}));
}

TEST(Wizards, NextFollowsLinksAndHandlersAndBackReturnsWhereTheUserCameFrom) {
  std::vector<std::string> log;
  auto wizard = CreateInitialised<TTestWizard>(&log);
  // The page linked to two so far. The handler changes the link while Next() is under way, so
  // three is shown and two is skipped.
  wizard->one->OnNext = [&](TVorPage* sender) { sender->NextPage = wizard->three; };

  wizard->Start();
  EXPECT_EQ(wizard->Current(), wizard->pgFirst);
  EXPECT_FALSE(wizard->btnBack->isEnabled());
  wizard->Next();
  EXPECT_EQ(wizard->Current(), wizard->one);
  wizard->Next();
  EXPECT_EQ(wizard->Current(), wizard->three);
  EXPECT_TRUE(wizard->btnBack->isEnabled());
  wizard->Back();
  // Back goes to one, the page the user came from, although two is the page that links to three.
  EXPECT_EQ(wizard->Current(), wizard->one);
  wizard->Back();
  EXPECT_EQ(wizard->Current(), wizard->pgFirst);
}

TEST(Wizards, FinishTakesTheNextButtonsPlaceOnAPageWithoutWayForward) {
  std::vector<std::string> log;
  auto wizard = CreateInitialised<TTestWizard>(&log);
  std::vector<std::string> refreshed;
  wizard->pgLast->OnRefresh = [&](TVorPage*) { refreshed.push_back("last"); };
  wizard->Start();
  EXPECT_FALSE(FinishShown(*wizard));
  wizard->SetCurrent(wizard->pgLast);
  wizard->UpdateButtons();
  EXPECT_TRUE(FinishShown(*wizard));
  EXPECT_FALSE(wizard->btnNext->isEnabled());
  // Switching pages and updating the buttons refreshed the page once between them, not once each.
  EXPECT_EQ(refreshed.size(), 1u);
  // A handler is a way forward even without a link.
  wizard->pgLast->OnNext = [](TVorPage*) {};
  wizard->UpdateButtons();
  EXPECT_FALSE(FinishShown(*wizard));
  EXPECT_TRUE(wizard->btnNext->isEnabled());
}

TEST(Wizards, ExecuteAnswersFinishAndCallsAfterExecuteOnlyThen) {
  const struct {
    bool finish;
    bool answer;
    std::vector<std::string> log;
  } cases[] = {
      {true, true, {"Initialise", "BeforeExecute", "AfterExecute"}},
      {false, false, {"Initialise", "BeforeExecute"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finish ? "Finish" : "Cancel");
    std::vector<std::string> log;
    auto wizard = CreateInitialised<TTestWizard>(&log);
    wizard->SetTitle("Import");
    wizard->setProperty("helpContext", 40);
    wizard->one->setProperty("helpContext", 41);
    QSize size;
    QString caption;
    std::vector<int> contexts;
    // Execute() blocks until its dialog closes, so the script is queued beforehand and runs while
    // the dialog is open.
    PushModalScript([&](QDialog&) {
      // The host form exists only during Execute(). Whatever is checked later is copied into
      // locals here.
      QDialog* host = wizard->HostForm();
      size = host->size();
      caption = host->windowTitle();
      contexts.push_back(host->property("helpContext").toInt());
      // Next leads to page one, whose own help context of 41 replaces the wizard's 40 on the host.
      wizard->btnNext->click();
      contexts.push_back(host->property("helpContext").toInt());
      (c.finish ? wizard->btnFinish : wizard->btnCancel)->click();
    });
    EXPECT_EQ(wizard->Execute(), c.answer);
    // The wizard is still alive at this point, so Finalise is in neither expected log.
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(size, QSize(503, 385));
    EXPECT_EQ(caption, QStringLiteral("Import"));
    EXPECT_EQ(contexts, (std::vector<int>{40, 41}));
    EXPECT_EQ(wizard->HostForm(), nullptr);
    // The wizard has left the host form and has no parent again, so the test's pointer is its only
    // owner.
    EXPECT_EQ(wizard->parentWidget(), nullptr);
  }
}

TEST(Wizards, PageSwitchingGoesToTheHost) {
  std::vector<std::string> log;
  auto host = CreateInitialised<TTestWizard>(&log);
  auto guest = CreateInitialised<TTestWizard>(&log);
  // Host is a plain pointer. The guest is declared second and so destroyed first, while its host
  // still exists.
  guest->Host = host.get();
  guest->SetCurrent(host->two);
  EXPECT_EQ(host->Current(), host->two);
  // The guest passes the switch on and keeps no current page of its own.
  EXPECT_EQ(guest->Current(), nullptr);
}

TEST(WizardPages, OuterPageMovesTextAndPromptBelowTheTitle) {
  TVorOuterPage page;
  const int text_top = page.lblText->y();
  page.SetTitle("A first line\nand a second");
  EXPECT_GT(page.lblText->y(), text_top);
  // The text follows the bottom of the title with a gap of 16, so a title of two lines pushes it
  // down.
  EXPECT_EQ(page.lblText->y(), page.lblTitle->y() + page.lblTitle->height() + 16);
  page.SetText("Some text\nover\nthree lines");
  // The prompt hangs below the text in the same way, 26 pixels under it.
  EXPECT_EQ(page.lblPrompt->y(), page.lblText->y() + page.lblText->height() + 26);
}

}  // namespace
