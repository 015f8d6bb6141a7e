/*
 * Checks which buttons the summary after an import offers and what each answers, then the box
 * shown when a storage is closed. The offering rule is tested first as a plain function over
 * inputs, without a window. The dialogs run modally, so their calls return only once the dialog
 * has ended; a script pushed beforehand does the checks and the clicks from inside that run.
 */
#include "views/storages/InputsDialogs.h"

#include <string>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/LifeCycles.h"
#include "controls/QelView.h"
#include "foundation/widgets/ModalRunners.h"
#include "model/inputs/Inputs.h"
#include "model/inputs/StreamInputs.h"
#include "model/selection/Synopses.h"
#include "tests/views/ViewTesting.h"
#include "views/storages/InputSummaries.h"
#include "views/storages/PurgeDialogs.h"

namespace {

// An input read to `percent` with `issues` issues.
TStreamInput* SummaryInputAt(TInputs& inputs, const std::string& name, int percent, int issues) {
  auto* input = new TStreamInput();
  input->SetName(name);
  // With a count of 100 the index equals the percentage; finer fractions need a larger count set
  // afterwards.
  input->SetCount(100);
  input->SetIndex(percent);
  for (int i = 0; i < issues; ++i) input->Issues()->Add("bad", TInputIssueStyle::Format, -1, -1);
  inputs.Add(input);
  return input;
}

TEST(InputsSummary, ContinueShowsWhenTheLimitStoppedAnInputPartWay) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> inputs;  // percent read, issues
    int32_t limit;
    bool resume;
    int32_t smallest;
  };
  // Resuming needs an input that is both short of 100 % and at or over the limit in issues, and
  // the smallest such percentage is reported, or 100 if there is none. In "smallest of two" the
  // inputs at 70 and 40 have reached 5 issues while the one at 10 has none, so the result is 40
  // and not 10. With a limit of 0 or less even an input without issues qualifies.
  const Case cases[] = {
      {"no issues", {{100, 0}}, 2, false, 100},
      {"stopped at 40 %", {{100, 0}, {40, 2}}, 2, true, 40},
      {"below the limit", {{40, 1}}, 2, false, 100},
      {"all read", {{100, 3}, {100, 2}}, 2, false, 100},
      {"smallest of two", {{70, 5}, {40, 5}, {10, 0}}, 5, true, 40},
      {"limit 0 counts all", {{10, 0}}, 0, true, 10},
      {"negative limit", {{99, 0}, {100, 0}}, -1, true, 99},
      {"none", {}, 2, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRef<TInputs> inputs = MakeRef<TInputs>();
    int64_t total = 0;
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
      SummaryInputAt(*inputs, "i" + std::to_string(i), c.inputs[i].first, c.inputs[i].second);
      // The total is handed over separately and decides the review offer alone, whereas the limit
      // is compared with each input's own issues: "all read" has 5 in total and still offers no
      // resuming.
      total += c.inputs[i].second;
    }
    const TSummaryOffer offer = SummaryOfferFor(inputs.get(), total, c.limit);
    EXPECT_EQ(offer.review, total > 0);
    EXPECT_EQ(offer.resume, c.resume);
    EXPECT_EQ(offer.smallest, c.smallest);
  }
  // Read fractions round to whole percents: 99.6 % counts as read.
  TRef<TInputs> inputs = MakeRef<TInputs>();
  // A count of 1000 allows tenths of a percent.
  SummaryInputAt(*inputs, "a", 0, 2)->SetCount(1000);
  inputs->GetInput(0)->SetName("a");
  static_cast<TStreamInput*>(inputs->GetInput(0))->SetIndex(996);
  EXPECT_FALSE(SummaryOfferFor(inputs.get(), 2, 2).resume);
  // 994 of 1000 is 99.4 %, which rounds down to 99 and so still counts as stopped part way.
  static_cast<TStreamInput*>(inputs->GetInput(0))->SetIndex(994);
  EXPECT_EQ(SummaryOfferFor(inputs.get(), 2, 2).smallest, 99);
}

TEST(InputsSummary, AnswersReviewCloseContinueAndContinueIgnoring) {
  view_testing::UseScreenshotFont();
  TRef<TInputs> inputs = MakeRef<TInputs>();
  SummaryInputAt(*inputs, "/logs/proxy.log", 40, 2);
  TRef<TSynopsis> synopsis = MakeRef<TSynopsis>();
  synopsis->AddLine("Imported <b>12</b> hits from 1 file.", 0);
  synopsis->AddLine("2 log file issues were found.", 1);
  struct Case {
    const char* press;
    bool ignore;
    int32_t answer;
  };
  // Ticking chkIgnore turns the answer of btnContinue from 4 into 5; the input at 40 % with 2
  // issues under a limit of 2 makes both optional buttons appear.
  const Case cases[] = {{"btnReview", false, 1}, {"btnClose", false, 2},
                        {"btnContinue", false, 4}, {"btnContinue", true, 5}, {"", false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press) + (c.ignore ? " ignoring" : ""));
    auto dialog = CreateInitialised<TdlgInputs>();
    dialog->SetSynopsis(synopsis.get());
    dialog->SetInputs(inputs.get());
    dialog->SetIssueTotal(2);
    dialog->SetLimit(2);
    // The case without a button pushes no script, and its run must end with the same answer as
    // btnClose.
    if (*c.press) {
      // The script captures the loop's locals by reference, which holds because ExecuteSummary
      // runs it within the same iteration.
      PushModalScript([&](QDialog& shown) {
        EXPECT_TRUE(dialog->btnReview->isVisible());
        EXPECT_TRUE(dialog->btnContinue->isVisible());
        EXPECT_TRUE(dialog->chkIgnore->isVisible());
        EXPECT_TRUE(dialog->btnContinue->isDefault());
        EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
        // Clicks near the left edge, where the tick mark is, because the default position is the
        // widget's centre, which may lie beyond the text of a wide check box.
        if (c.ignore) QTest::mouseClick(dialog->chkIgnore, Qt::LeftButton, {}, QPoint(4, 4));
        // Both lines in sight at the dialog's own size.
        EXPECT_EQ(view_testing::ListFaults(*dialog->fmeSynopsis->vewSynopsis), "");
        if (std::string(c.press) == "btnReview" && !c.ignore) {
          view_testing::SaveScreenshot(shown, "storages", "inputs-summary", QSize());
        }
        // The names in the table must match the buttons' object names, as the lookup goes by them.
        QTest::mouseClick(shown.findChild<QPushButton*>(QString::fromLatin1(c.press)), Qt::LeftButton);
      });
    }
    EXPECT_EQ(dialog->ExecuteSummary(), c.answer);
  }
  // Read to the end and without issues: neither button.
  TRef<TInputs> done = MakeRef<TInputs>();
  SummaryInputAt(*done, "/logs/all.log", 100, 0);
  auto dialog = CreateInitialised<TdlgInputs>();
  dialog->SetSynopsis(synopsis.get());
  dialog->SetInputs(done.get());
  dialog->SetLimit(2);
  PushModalScript([&](QDialog&) {
    EXPECT_FALSE(dialog->btnReview->isVisible());
    EXPECT_FALSE(dialog->btnContinue->isVisible());
    EXPECT_FALSE(dialog->pnlIgnore->isVisible());
    EXPECT_EQ(view_testing::ListFaults(*dialog->fmeSynopsis->vewSynopsis), "");
    dialog->btnClose->click();
  });
  EXPECT_EQ(dialog->ExecuteSummary(), 2);
  // An empty synopsis shows nothing.
  TRef<TSynopsis> empty = MakeRef<TSynopsis>();
  dialog->SetSynopsis(empty.get());
  EXPECT_EQ(dialog->ExecuteSummary(), 2);
  // The last run had no script, so it had to return unaided; a count of 0 also proves that the
  // earlier scripts were all used up.
  EXPECT_EQ(PendingModalScripts(), 0);
}

TEST(PurgeDialog, OkIsFirstAndDeletingIsAskedByItsOwnBox) {
  auto dialog = CreateInitialised<TdlgPurge>();
  // Both rounds share one dialog, so the unticked round goes first and does not depend on the box
  // being reset between runs.
  for (bool purge : {false, true}) {
    PushModalScript([&](QDialog& shown) {
      shown.activateWindow();
      // The application reports a focus widget only for its active window, so the window is made
      // active before the focus is compared.
      QApplication::setActiveWindow(&shown);
      EXPECT_EQ(QApplication::focusWidget(), dialog->btnOk);
      EXPECT_EQ(view_testing::UnnamedControls(shown), std::vector<std::string>{});
      if (purge) {
        dialog->chkPurge->setFocus();
        QTest::keyClick(dialog->chkPurge, Qt::Key_Space);
        view_testing::SaveScreenshot(shown, "storages", "close", QSize(420, 160));
      }
      // The key goes straight to btnOk, even in the round where the focus has moved to the check
      // box.
      QTest::keyClick(dialog->btnOk, Qt::Key_Return);
    });
    EXPECT_TRUE(dialog->Execute());
    EXPECT_EQ(dialog->GetPurge(), purge);
  }
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Close Storage"));
}

}  // namespace
