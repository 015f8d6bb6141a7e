/*
 * Checks which synopsis lines make a run count as failed: each case builds a fresh root, adds one
 * line to it or to a heading below it, and asks ResultHasFailure about the root.
 */
#include "app/tasks/TaskRunners.h"

#include <gtest/gtest.h>

#include "model/selection/Synopses.h"
#include "tests/app/tasks/TasksTesting.h"

namespace {

using namespace tasks_testing;

class TaskRunnersTest : public TTasksFixture {};

TEST_F(TaskRunnersTest, FailedActionsNoLoadersAStopOrAFailedMailMakeARunFail) {
  // Style alone does not settle it: of the style 7 lines only the failed mail counts, and of the
  // two with style 8 only the missing loaders. A failed action of style 15 must also be found one
  // level below the root.
  const struct {
    const char* line;
    uint8_t style;
    bool nested;
    bool failed;
  } cases[] = {
      {"Web", 16, true, false},
      {"There were no specified actions for this task.", 7, false, false},
      {"<b>Run task</b>: Task skipped because it is disabled.", 7, false, false},
      {"Successfully <b>emailed</b> results to specified recipients.", 17, false, false},
      {"Web", 15, true, true},
      {"Unable to locate Loaders. No hits were imported.", 8, false, true},
      // The input module's count of issues under an import, which may be
      // notices only, shares that style.
      {"<b>1</b> log file issue was found.", 8, true, false},
      {"<b>Nightly</b> may not have completed as it was interrupted.", 10, false, true},
      {"<b>Failed to send results by email.</b> <i>refused</i>", 7, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto root = MakeRef<TSynopsis>();
    root->SetStyle(6);
    TSynopsis* parent = c.nested ? root->AddNode("<b>Import new hits</b>", 1) : root.get();
    parent->AddLine(c.line, c.style);
    EXPECT_EQ(ResultHasFailure(*root), c.failed);
  }
}

}  // namespace
