/*
 * Runs import actions through the nesting against a stub of the dock's steps that writes each
 * logged step into one string, then compares that string, the busy count and the end depth with
 * expected traces. The stub also answers the summary from a scripted list, which decides whether a
 * further import starts inside the current one. Its summary step reads the depth from the nesting
 * under test, so the back pointer must be set before RunImport is called.
 */
#include "views/storages/ImportNestings.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "views/docks/BusyStates.h"

namespace {

// The dock's steps, recorded, with the summary's answers scripted and the
// busy levels counted by the dock's own busy counter.
class TRecordedImportSteps : public TImportSteps {
 public:
  std::vector<int32_t> answers;
  TBusyState busy;
  TImportNesting* nesting = nullptr;
  std::string log;
  int32_t most_busy = 0;
  bool summary_raises = false;

  void BeginImportAction() override {
    busy.SetBusy(true);
    // The peak is taken right after raising, so two overlapping busy levels would show up as 2.
    most_busy = std::max(most_busy, busy.Count());
    log += "begin ";
  }
  void EndImportAction() override {
    busy.SetBusy(false);
    log += "end ";
  }
  void LeaveBusyLevel() override { busy.SetBusy(false); }
  void ShowImportStatus() override {}
  void KeepSynopsis() override {}
  void RestoreSynopsis() override { log += "restore "; }
  int32_t ShowInputsSummary() override {
    if (summary_raises) throw std::runtime_error("summary");
    // An exhausted script answers 2, the closing answer, so a test that scripts nothing still
    // ends.
    const int32_t answer = answers.empty() ? 2 : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    // The summary always shows inside one busy level, at the depth reached.
    log += "summary@" + std::to_string(nesting->EndDepth()) + "/" + std::to_string(busy.Count()) +
           "=" + std::to_string(answer) + " ";
    return answer;
  }
  void ShowImportIssues() override { log += "issues "; }
  void RunChecks(bool ignore_limit) override { log += ignore_limit ? "check+ignore " : "check "; }
  void ClearInputModule() override { log += "clear "; }
};

TEST(ImportNesting, AnswersDecideWhatFollowsAndBusyEndsWithTheOutermostAction) {
  struct Case {
    std::vector<int32_t> answers;
    const char* log;
  };
  const Case cases[] = {
      {{2}, "begin import summary@1/1=2 clear end "},
      {{1, 2}, "begin import summary@1/1=1 issues restore summary@1/1=2 clear end "},
      // Issues, back to the summary, then continue ignoring further issues.
      {{1, 5, 2},
       "begin import summary@1/1=1 issues restore summary@1/1=5 begin check+ignore "
       "summary@2/1=2 clear clear end "},
      {{4, 4, 2},
       "begin import summary@1/1=4 begin check summary@2/1=4 begin check summary@3/1=2 clear "
       "clear clear end "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    TRecordedImportSteps steps;
    TImportNesting nesting(steps);
    steps.nesting = &nesting;
    steps.answers = c.answers;
    nesting.RunImport([&] { steps.log += "import "; });
    EXPECT_EQ(steps.log, c.log);
    // In the 4, 4, 2 case three begins meet a single end, so the other two levels must be lowered
    // through LeaveBusyLevel, before the next begin, or the peak would pass 1.
    EXPECT_EQ(steps.most_busy, 1);
    EXPECT_FALSE(steps.busy.IsBusy());
    EXPECT_EQ(nesting.EndDepth(), 0);
  }
}

TEST(ImportNesting, EveryImportEndsWhenTheWorkOrTheSummaryFails) {
  TRecordedImportSteps steps;
  TImportNesting nesting(steps);
  steps.nesting = &nesting;
  // Failing work still passes through the summary and the clearing before the exception reaches
  // the caller.
  EXPECT_THROW(nesting.RunImport([] { throw std::runtime_error("import"); }), std::runtime_error);
  EXPECT_EQ(steps.log, "begin summary@1/1=2 clear end ");
  EXPECT_FALSE(steps.busy.IsBusy());
  EXPECT_EQ(nesting.EndDepth(), 0);

  steps.log.clear();
  steps.summary_raises = true;
  EXPECT_THROW(nesting.RunImport([] {}), std::runtime_error);
  // The stub throws before it logs, hence no summary entry, yet clear and end must still run.
  EXPECT_EQ(steps.log, "begin clear end ");
  EXPECT_FALSE(steps.busy.IsBusy());
  EXPECT_EQ(nesting.EndDepth(), 0);
}

}  // namespace
