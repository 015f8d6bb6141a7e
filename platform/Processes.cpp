#include "platform/Processes.h"

#include <cerrno>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

int StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                 ProcessHandle& pid) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  // The child starts with the default signal dispositions and an empty mask,
  // whatever this process ignores or blocks (SIGPIPE, say).
  posix_spawnattr_t attributes;
  if (const int code = posix_spawnattr_init(&attributes)) return code;
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t child = -1;
  const int code =
      posix_spawnp(&child, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (code != 0) return code;
  pid = child;
  return 0;
}

int WaitProcess(ProcessHandle pid, ProcessStatus& status) {
  int raw = 0;
  pid_t result;
  do {
    result = waitpid(pid, &raw, 0);
  } while (result < 0 && errno == EINTR);
  if (result < 0) return errno;
  status = ProcessStatus();
  if (WIFEXITED(raw)) {
    status.exited = true;
    status.exit_code = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    status.signal = WTERMSIG(raw);
  }
  return 0;
}

int StartDetachedProcess(const std::string& program, const std::vector<std::string>& arguments) {
  ProcessHandle pid = -1;
  if (const int code = StartProcess(program, arguments, pid)) return code;
  std::thread([pid] {
    ProcessStatus status;
    WaitProcess(pid, status);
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
