/*
 * Runs real shell commands through the process runner and checks what comes back: output, errors,
 * exit status, the output bound and the time-out. The tests share one helper, which expects the
 * start to succeed and leaves the child's own result in the returned run.
 */
#include "platform/Processes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "platform/Files.h"

namespace {

platform::ProcessRun RunShellWithInput(const std::string& script, const std::string& input,
                              platform::ProcessLimits limits = {}) {
  platform::ProcessRun run;
  EXPECT_EQ(platform::RunProcessWithInput("/bin/sh", {"-c", script}, input, limits, run), 0);
  return run;
}

TEST(ProcessRuns, FeedsInputAndCollectsOutputAndExitCode) {
  std::string input;
  // The lines come to 208,890 bytes. Since cat writes while it reads, a runner that fed all input
  // before reading output would block with both pipes full.
  for (int i = 0; i < 20000; ++i) input += "line " + std::to_string(i) + "\n";  // beyond a pipe
  const platform::ProcessRun run = RunShellWithInput("cat; echo oops >&2; exit 3", input);
  EXPECT_EQ(run.output, input);
  EXPECT_EQ(run.errors, "oops\n");
  EXPECT_FALSE(run.output_cut);
  EXPECT_FALSE(run.timed_out);
  EXPECT_TRUE(run.status.exited);
  EXPECT_EQ(run.status.exit_code, 3);
}

TEST(ProcessRuns, KeepsOnlyTheBoundOfOutputAndDrainsTheRest) {
  platform::ProcessLimits limits;
  limits.max_output = 10;
  // The exit code is that of tr, the last command of the pipeline. It can be 0 only if tr could
  // write all 300,000 bytes, so the runner must go on reading after the 10 it keeps.
  const platform::ProcessRun run = RunShellWithInput("head -c 300000 /dev/zero | tr '\\0' x", "", limits);
  EXPECT_EQ(run.output, std::string(10, 'x'));
  EXPECT_TRUE(run.output_cut);
  EXPECT_TRUE(run.status.exited);
  EXPECT_EQ(run.status.exit_code, 0);
}

TEST(ProcessRuns, AChildThatNeverReadsItsInputStillEnds) {
  // The child closes its input at once, and 1 MiB does not fit in a pipe, so the runner's write
  // fails. That must neither end the test program by SIGPIPE nor lose the output.
  const platform::ProcessRun run = RunShellWithInput("exec 0<&-; echo done", std::string(1 << 20, 'y'));
  EXPECT_EQ(run.output, "done\n");
  EXPECT_TRUE(run.status.exited);
}

TEST(ProcessRuns, TimeOutEndsTheWholeProcessGroup) {
  // The child starts a grandchild that holds the output open and would
  // outlive it; the time-out must end both.
  const std::string marker = ::testing::TempDir() + "/process_runs_grandchild_" +
                             std::to_string(platform::ProcessId());
  platform::ProcessLimits limits;
  // The limit of 300 ms falls before the grandchild's touch at 600 ms.
  limits.timeout_ms = 300;
  const platform::ProcessRun run =
      RunShellWithInput("(sleep 0.6; touch '" + marker + "') & echo started; sleep 30", "", limits);
  EXPECT_TRUE(run.timed_out);
  EXPECT_FALSE(run.status.exited);
  EXPECT_EQ(run.status.signal, SIGKILL);
  EXPECT_EQ(run.output, "started\n");
  platform::ProcessStatus slept;
  // Waiting one second passes the moment of the touch, so an absent marker shows that the
  // grandchild was ended too.
  platform::RunProcess("sleep", {"1"}, slept);
  EXPECT_FALSE(platform::FileIsPresent(marker));
  platform::RemoveFile(marker);
}

TEST(ProcessRuns, AMissingProgramAnswersItsError) {
  platform::ProcessRun run;
  EXPECT_EQ(platform::RunProcessWithInput("no-such-program-anywhere-41", {}, "x", {}, run), ENOENT);
}

}  // namespace
