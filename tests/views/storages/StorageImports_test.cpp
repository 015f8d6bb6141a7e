/*
 * Runs real imports of small Squid logs through the import flow of the storages view and checks
 * which windows follow and how the busy state is kept. The fixture's host callbacks raise and
 * lower busy_ and count their calls, while queued scripts answer the windows in the order they
 * open. A storage must be set on imports_ before Nesting().RunImport, which wraps the input
 * module's import and shows the summary after it. Some scripts are traps that must still be
 * pending at the end, which proves that no window opened.
 */
#include "views/storages/StorageImports.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include "controls/QelView.h"
#include "foundation/widgets/ModalRunners.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/views/ViewTesting.h"
#include "views/docks/BusyStates.h"
#include "views/storages/InputsDialogs.h"
#include "views/storages/IssueDialogs.h"
#include "views/storages/IssueFrames.h"

namespace {

using import_testing::ImportFixture;

using import_testing::SquidLinesWithBadOnes;

// The issues of every input in the tree.
int64_t IssuesBelow(const TInputs& inputs) {
  // Collects the inputs with issues from the whole tree into a temporary list, whose total is the
  // result; it is 0 when nothing is found.
  TRef<TInputs> found = MakeRef<TInputs>();
  TStorageImports::CollectIssueInputs(inputs, *found);
  return found->GetIssueTotal();
}

// Stands in for the dock: begin_action raises the busy count and notes its highest value, while
// end_action and leave_busy_level both lower it.
class StorageImports : public ImportFixture {
 protected:
  void SetUp() override {
    ImportFixture::SetUp();
    TStorageImports::THost host;
    host.begin_action = [this] {
      busy_.SetBusy(true);
      most_busy_ = std::max(most_busy_, busy_.Count());
      ++begun_;
    };
    host.end_action = [this] {
      busy_.SetBusy(false);
      ++ended_;
    };
    // Lowers the count without adding to ended_, which is why the nested import below ends with
    // two begins but one end.
    host.leave_busy_level = [this] { busy_.SetBusy(false); };
    imports_ = std::make_unique<TStorageImports>(*inputs_, host);
  }
  void TearDown() override {
    // The imports object was built on *inputs_, so it goes before the base fixture is torn down.
    imports_.reset();
    // A script left over from a failed test would otherwise answer a window of the next one.
    ClearModalScripts();
    ImportFixture::TearDown();
  }

  std::unique_ptr<TStorageImports> imports_;
  TBusyState busy_;
  int most_busy_ = 0;
  int begun_ = 0;
  int ended_ = 0;
};

// The road of an import the issue limit stops: the summary offers the
// issues and Continue; the issues, back to the summary, then Continue
// ignoring further issues runs a second import inside the first, whose own
// summary closes. The dock stays busy at one level throughout.
TEST_F(StorageImports, IssuesThenBackThenContinueIgnoringKeepsOneBusyLevel) {
  view_testing::UseScreenshotFont();
  TStorage* storage =
      NewStorage("Proxy", "Squid Proxy", WriteLog("proxy.log", SquidLinesWithBadOnes(7, {1, 3, 5})));
  ASSERT_TRUE(storage);
  // Of the seven lines, 1, 3 and 5 are bad. The limit of 2 stops the first import at its second
  // issue, so the list shows three rows: the input and two issues.
  inputs_->SetIssueLimit(2);
  imports_->SetStorage(storage);
  std::string road;
  PushModalScript([&](QDialog& shown) {
    auto& summary = dynamic_cast<TdlgInputs&>(shown);
    road += "summary ";
    EXPECT_TRUE(summary.btnReview->isVisible());
    EXPECT_TRUE(summary.btnContinue->isVisible());
    EXPECT_EQ(busy_.Count(), 1);
    summary.btnReview->click();
  });
  PushModalScript([&](QDialog& shown) {
    auto& issues = dynamic_cast<TdlgIssues&>(shown);
    road += "issues ";
    EXPECT_EQ(issues.fmeIssues->Rows().Count(), 3);  // the input expanded, its two issues
    view_testing::SaveScreenshot(shown, "storages", "import-issues", QSize(640, 420));
    issues.btnCancel->click();
  });
  PushModalScript([&](QDialog& shown) {
    auto& summary = dynamic_cast<TdlgInputs&>(shown);
    road += "summary ";
    EXPECT_TRUE(summary.btnContinue->isVisible());
    summary.chkIgnore->setChecked(true);
    summary.btnContinue->click();
  });
  PushModalScript([&](QDialog& shown) {
    auto& summary = dynamic_cast<TdlgInputs&>(shown);
    road += "summary ";
    EXPECT_FALSE(summary.btnContinue->isVisible());
    EXPECT_EQ(busy_.Count(), 1);
    // The second import was started from the first one's summary, so both ends are still open
    // here, yet the busy count is 1.
    EXPECT_EQ(imports_->Nesting().EndDepth(), 2);
    summary.btnClose->click();
  });
  imports_->Nesting().RunImport([&] { inputs_->ImportNew(); });
  EXPECT_EQ(road, "summary issues summary summary ");
  EXPECT_EQ(PendingModalScripts(), 0);
  EXPECT_EQ(most_busy_, 1);
  EXPECT_FALSE(busy_.IsBusy());
  // Two begins are balanced by one end and one leave, so the count returns to zero without having
  // passed 1.
  EXPECT_EQ(begun_, 2);
  EXPECT_EQ(ended_, 1);
  EXPECT_EQ(imports_->Nesting().EndDepth(), 0);
  EXPECT_EQ(storage->GetHits(), 4u);
  EXPECT_EQ(IssuesBelow(*storage->Inputs()), 3);
  EXPECT_EQ(inputs_->Problems().Count(), 0);  // the module cleared

  // Reviewing later: dismissing every issue keeps them dismissed.
  PushModalScript([&](QDialog& shown) {
    dynamic_cast<TdlgIssues&>(shown).btnDismissAll->click();
  });
  EXPECT_TRUE(imports_->ReviewIssues());
  EXPECT_EQ(IssuesBelow(*storage->Inputs()), 0);
}

TEST_F(StorageImports, AnImportThatReportsNothingShowsNoSummary) {
  TStorage* storage =
      NewStorage("Clean", "Squid Proxy", WriteLog("clean.log", SquidLinesWithBadOnes(5, {})));
  ASSERT_TRUE(storage);
  inputs_->SetIssueLimit(2);
  imports_->SetStorage(storage);
  // A trap: it fails the test if a window opens, and the pending count of 1 below shows that it
  // was not used.
  PushModalScript([&](QDialog&) { ADD_FAILURE() << "no window was to show"; });
  imports_->Nesting().RunImport([&] { inputs_->ImportNew(); });
  EXPECT_EQ(inputs_->Synopsis().Count(), 0);
  EXPECT_EQ(PendingModalScripts(), 1);
  ClearModalScripts();
  EXPECT_EQ(storage->GetHits(), 5u);
  EXPECT_FALSE(busy_.IsBusy());
  // Nothing is shown while the program closes.
  TStorageImports::THost closing;
  closing.terminating = [] { return true; };
  TStorageImports quiet(*inputs_, closing);
  TRef<TSynopsis> synopsis = MakeRef<TSynopsis>();
  synopsis->AddLine("Imported", 0);
  // The synopsis has a line to report, so it is the terminating callback that keeps the summary
  // from opening.
  EXPECT_EQ(quiet.ShowInputsSummary(*synopsis), 2);
}

}  // namespace
