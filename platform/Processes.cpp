/*
 * Starts children with posix_spawnp and turns their wait statuses into ProcessStatus. Each start
 * goes through SpawnProgram, which resets the child's signal state; the pipe variant adds
 * descriptor moves and a process group. An ended child stays a zombie until it is waited for, so
 * StartProcess must be followed by one WaitProcess, while the watched and detached starts leave
 * that wait to a detached thread. Failures come back as errno values, success as 0.
 */
#include "platform/Processes.h"
#include "platform/ProcessSpawns.h"

#include <cerrno>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// posix_spawnp with the default signal dispositions and an empty mask in the
// child, whatever this process ignores or blocks (SIGPIPE, say); `actions`
// may be null. `own_group` puts the child in a process group of its own.
int SpawnProgram(const std::string& program, const std::vector<std::string>& arguments,
                 const posix_spawn_file_actions_t* actions, bool own_group, pid_t& child) {
  // The entries point into the caller's strings, which stay alive through the spawn. Two arguments
  // make four entries: the program's name, both arguments and the closing null.
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attributes;
  if (const int code = posix_spawnattr_init(&attributes)) return code;
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (own_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group 0 makes the child's own pid its group id, so that kill with the negated pid reaches
    // the child and what it started in that group.
    posix_spawnattr_setpgroup(&attributes, 0);
  }
  posix_spawnattr_setflags(&attributes, flags);

  child = -1;
  const int code =
      posix_spawnp(&child, program.c_str(), actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return code;
}

}  // namespace

int SpawnProgramWithPipes(const std::string& program, const std::vector<std::string>& arguments,
                          int input_fd, int output_fd, int error_fd, ProcessHandle& pid) {
  posix_spawn_file_actions_t actions;
  if (const int code = posix_spawn_file_actions_init(&actions)) return code;
  // The copies made by dup2 lose close-on-exec, so the child keeps 0, 1 and 2 even when the
  // originals close at exec.
  posix_spawn_file_actions_adddup2(&actions, input_fd, 0);
  posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
  posix_spawn_file_actions_adddup2(&actions, error_fd, 2);
  pid_t child = -1;
  const int code = SpawnProgram(program, arguments, &actions, true, child);
  posix_spawn_file_actions_destroy(&actions);
  if (code != 0) return code;
  pid = child;
  return 0;
}

int StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                 ProcessHandle& pid) {
  pid_t child = -1;
  if (const int code = SpawnProgram(program, arguments, nullptr, false, child)) return code;
  pid = child;
  return 0;
}

int WaitProcess(ProcessHandle pid, ProcessStatus& status) {
  int raw = 0;
  pid_t result;
  // A signal handler can interrupt the wait before the child is reaped, so EINTR means waiting
  // again.
  do {
    result = waitpid(pid, &raw, 0);
  } while (result < 0 && errno == EINTR);
  if (result < 0) return errno;
  NoteProcessStatus(raw, status);
  return 0;
}

void NoteProcessStatus(int raw, ProcessStatus& status) {
  status = ProcessStatus();
  // A child that calls exit(3) gives exited true and exit_code 3; one ended by SIGKILL leaves
  // exited false and sets signal to 9.
  if (WIFEXITED(raw)) {
    status.exited = true;
    status.exit_code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    status.signal = WTERMSIG(raw);
  }
}

int StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments) {
  return StartWatchedProcess(program, arguments, nullptr);
}

int StartWatchedProcess(const std::string& program, const std::vector<std::string>& arguments,
                        std::function<void(const ProcessStatus&)> on_exit) {
  ProcessHandle pid = -1;
  if (const int code = StartProcess(program, arguments, pid)) return code;
  // The thread holds its own copies of pid and on_exit because it can outlive this call; on_exit
  // is skipped when the wait fails.
  std::thread([pid, on_exit = std::move(on_exit)] {
    ProcessStatus status;
    if (WaitProcess(pid, status) == 0 && on_exit) on_exit(status);
  }).detach();
  return 0;
}

int TerminateProcess(ProcessHandle pid) { return kill(pid, SIGTERM) == 0 ? 0 : errno; }

int RunProcess(const std::string& program, const std::vector<std::string>& arguments,
               ProcessStatus& status) {
  ProcessHandle pid = -1;
  if (const int code = StartProcess(program, arguments, pid)) return code;
  return WaitProcess(pid, status);
}

}  // namespace platform
