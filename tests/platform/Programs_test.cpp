#include "platform/Programs.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Processes.h"

namespace {

using platform::ProcessProgram;

// A child of this program (a fork) that waits to be ended.
pid_t ForkWaitingProgramChild() {
  const pid_t child = ::fork();
  if (child == 0) {
    for (;;) ::pause();
  }
  return child;
}

// Ended by SIGKILL and, unless `reap` is false, reaped.
void EndProgramChild(pid_t child, bool reap) {
  ::kill(child, SIGKILL);
  siginfo_t info{};
  // WNOWAIT: the child has ended but keeps its id until it is reaped.
  ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | (reap ? 0 : WNOWAIT));
}

// The id of a process, by the program it runs or whether it still lives.
TEST(ProgramOfProcess, TellsThisProgramFromAnotherAndFromNone) {
  EXPECT_EQ(platform::ProgramOfProcess(platform::ProcessId()), ProcessProgram::kThisProgram);
  EXPECT_EQ(platform::ProgramOfProcess(0), ProcessProgram::kNone);
  EXPECT_EQ(platform::ProgramOfProcess(-5), ProcessProgram::kNone);
  EXPECT_EQ(platform::ProgramOfProcess(int64_t{1} << 40), ProcessProgram::kNone);

  const pid_t forked = ForkWaitingProgramChild();
  ASSERT_GT(forked, 0);
  EXPECT_EQ(platform::ProgramOfProcess(forked), ProcessProgram::kThisProgram);
  EndProgramChild(forked, false);
  EXPECT_EQ(platform::ProgramOfProcess(forked), ProcessProgram::kNone) << "ended, not reaped";
  EndProgramChild(forked, true);
  EXPECT_EQ(platform::ProgramOfProcess(forked), ProcessProgram::kNone) << "reaped";

  platform::ProcessHandle other = 0;
  ASSERT_EQ(platform::StartProcess("sleep", {"30"}, other), 0);
  EXPECT_EQ(platform::ProgramOfProcess(other), ProcessProgram::kOtherProgram);
  EndProgramChild(other, true);
}

}  // namespace
