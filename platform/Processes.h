#pragma once

// Starting programs. A program is started with posix_spawn and an argument
// vector, never through a shell, so no argument is interpreted: blanks,
// quotes, '$' and ';' reach the program as they are. The program is looked
// up on PATH when its name holds no '/'. The child inherits the environment
// and the standard handles; handles opened by the platform layers are not
// inherited (they are opened close-on-exec).

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// A started program: its process id (the running program's own id is
// ProcessId() of Files.h).
using ProcessHandle = int;

// How a started program ended.
struct ProcessStatus {
  bool exited = false;  // it ended by itself; exit_code holds its code
  int exit_code = 0;
  int signal = 0;  // the signal that ended it, when it did not exit
};

// Starts `program` with `arguments` (argv[0] is the program's name, added
// here). Answers 0 and the child's id, or the errno of the failure (ENOENT
// when the program is not found, EACCES when it cannot be run).
int StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                 ProcessHandle& pid);

// Waits until the child ends and reaps it. Answers 0 or the errno of waitpid.
int WaitProcess(ProcessHandle pid, ProcessStatus& status);

// StartProcess without waiting: the child is reaped on a thread of its own
// when it ends, whenever that is. Answers as StartProcess.
int StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments);
// StartDetachedProcess that hands how the child ended to `on_exit` (when
// set), on the reaping thread, not the caller's.
int StartWatchedProcess(const std::string& program, const std::vector<std::string>& arguments,
                        std::function<void(const ProcessStatus&)> on_exit);

// Asks the child to end (SIGTERM). Answers 0 or the errno of kill.
int TerminateProcess(ProcessHandle pid);

// StartProcess, then WaitProcess.
int RunProcess(const std::string& program, const std::vector<std::string>& arguments,
               ProcessStatus& status);

// What RunProcessWithInput gives the child and how long it waits.
struct ProcessLimits {
  std::size_t max_output = 1 << 20;  // bytes of standard output kept
  int timeout_ms = 30000;            // after this the child's group is ended
  // Asked at least every 100 ms while the child runs, on the waiting thread;
  // true ends the child's group as the time-out does. Unset: never.
  std::function<bool()> stop_requested;
};

// How RunProcessWithInput went. `output` holds the first max_output bytes
// of the child's standard output; `output_cut` tells that more came (the
// rest is read and dropped, so the child never blocks on a full pipe).
// `errors` holds the first max_output bytes of its standard error.
// `timed_out` tells that the child's process group was ended (SIGKILL) when
// the time ran out, `stopped` that it was ended because stop_requested
// answered true; `status` then holds that signal.
struct ProcessRun {
  ProcessStatus status;
  std::string output;
  bool output_cut = false;
  std::string errors;
  bool timed_out = false;
  bool stopped = false;
};

// Starts `program` in a process group of its own, writes `input` to its
// standard input and closes it, and collects its standard output and error,
// until both end and the child has ended, or the time runs out. Answers
// 0, or the errno of a failure to start, to make the pipes or to wait (the
// child is ended and reaped then too).
int RunProcessWithInput(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& input, const ProcessLimits& limits, ProcessRun& run);

}  // namespace platform
