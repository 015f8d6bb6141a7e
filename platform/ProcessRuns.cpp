// RunProcessWithInput (Processes.h): a child fed through one pipe and read
// through another, both served by one poll loop against a deadline, so that
// neither a child that never reads nor one that never stops writing can
// block this process.

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Processes.h"
#include "platform/ProcessSpawns.h"

namespace platform {

namespace {

using RunClock = std::chrono::steady_clock;

struct RunPipe {
  int fds[2] = {-1, -1};
  ~RunPipe() { CloseBoth(); }
  void Close(int side) {
    if (fds[side] >= 0) ::close(fds[side]);
    fds[side] = -1;
  }
  void CloseBoth() { Close(0), Close(1); }
};

// Blocks SIGPIPE on this thread while the child's input is written, so that a
// child which ends without reading gives EPIPE instead of ending us; a
// SIGPIPE raised meanwhile is taken back before the mask is restored.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipe_set_);
    sigaddset(&pipe_set_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    was_pending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe_set_, &old_mask_);
  }
  ~SigpipeBlock() {
    if (!was_pending_) {
      const timespec zero{0, 0};
      while (sigtimedwait(&pipe_set_, nullptr, &zero) == SIGPIPE) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

 private:
  sigset_t pipe_set_;
  sigset_t old_mask_;
  bool was_pending_ = false;
};

int MillisecondsLeft(RunClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - RunClock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// How often a run that can be stopped asks whether it should stop.
constexpr int kStopPollMs = 100;

// Answers ECANCELED when the caller asks the run to stop, else 0.
int CheckRunStopRequest(const ProcessLimits& limits) {
  return limits.stop_requested && limits.stop_requested() ? ECANCELED : 0;
}

// Keeps what fits of `bytes` in `kept` and tells whether some did not fit.
bool KeepBytes(std::string& kept, const char* bytes, std::size_t count, std::size_t max_output) {
  const std::size_t room = max_output - std::min(max_output, kept.size());
  kept.append(bytes, std::min(room, count));
  return count > room;
}

// Reads what `fd` has into `kept`; closes it and sets it to -1 at its end.
void DrainChildPipe(int& fd, std::string& kept, bool& cut, std::size_t max_output) {
  char buffer[16384];
  const ssize_t got = ::read(fd, buffer, sizeof buffer);
  if (got > 0) {
    if (KeepBytes(kept, buffer, static_cast<std::size_t>(got), max_output)) cut = true;
  } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
    ::close(fd);
    fd = -1;
  }
}

// Feeds and drains the child until its output and error output end, the
// deadline passes or a stop is asked for; closes the three ends. Answers 0,
// ETIMEDOUT, ECANCELED or the errno of poll. A negative descriptor is
// skipped by poll.
int ServeChildPipes(int input_fd, int output_fd, int error_fd, const std::string& input,
                    const ProcessLimits& limits, RunClock::time_point deadline,
                    ProcessRun& run) {
  const std::size_t max_output = limits.max_output;
  std::size_t written = 0;
  auto close_all = [&] {
    for (int* fd : {&input_fd, &output_fd, &error_fd})
      if (*fd >= 0) ::close(*fd), *fd = -1;
  };
  if (input.empty()) ::close(input_fd), input_fd = -1;
  bool errors_cut = false;
  while (output_fd >= 0 || error_fd >= 0) {
    pollfd fds[3] = {{output_fd, POLLIN, 0}, {error_fd, POLLIN, 0}, {input_fd, POLLOUT, 0}};
    int wait = MillisecondsLeft(deadline);
    if (wait == 0) {
      close_all();
      return ETIMEDOUT;
    }
    if (const int stop = CheckRunStopRequest(limits)) {
      close_all();
      return stop;
    }
    if (limits.stop_requested) wait = std::min(wait, kStopPollMs);
    if (::poll(fds, 3, wait) < 0) {
      if (errno == EINTR) continue;
      const int code = errno;
      close_all();
      return code;
    }
    if (input_fd >= 0 && fds[2].revents != 0) {
      const ssize_t sent = ::write(input_fd, input.data() + written, input.size() - written);
      if (sent > 0) written += static_cast<std::size_t>(sent);
      if ((sent < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) {
        ::close(input_fd);
        input_fd = -1;
      }
    }
    if (output_fd >= 0 && fds[0].revents != 0)
      DrainChildPipe(output_fd, run.output, run.output_cut, max_output);
    if (error_fd >= 0 && fds[1].revents != 0)
      DrainChildPipe(error_fd, run.errors, errors_cut, max_output);
  }
  close_all();
  return 0;
}

// Waits for the child until the deadline or a stop request; answers 0,
// ETIMEDOUT, ECANCELED or waitpid's errno.
int AwaitChild(pid_t child, const ProcessLimits& limits, RunClock::time_point deadline,
               int& raw) {
  for (;;) {
    const pid_t result = ::waitpid(child, &raw, WNOHANG);
    if (result == child) return 0;
    if (result < 0 && errno != EINTR) return errno;
    if (MillisecondsLeft(deadline) == 0) return ETIMEDOUT;
    if (const int stop = CheckRunStopRequest(limits)) return stop;
    ::usleep(2000);
  }
}

}  // namespace

int RunProcessWithInput(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& input, const ProcessLimits& limits, ProcessRun& run) {
  run = ProcessRun();
  RunPipe to_child;
  RunPipe from_child;
  RunPipe errors_of_child;
  if (::pipe2(to_child.fds, O_CLOEXEC) != 0 || ::pipe2(from_child.fds, O_CLOEXEC) != 0 ||
      ::pipe2(errors_of_child.fds, O_CLOEXEC) != 0)
    return errno;
  ProcessHandle child = -1;
  if (const int code = SpawnProgramWithPipes(program, arguments, to_child.fds[0],
                                             from_child.fds[1], errors_of_child.fds[1], child))
    return code;
  to_child.Close(0);
  from_child.Close(1);
  errors_of_child.Close(1);
  for (int fd : {to_child.fds[1], from_child.fds[0], errors_of_child.fds[0]})
    ::fcntl(fd, F_SETFL, O_NONBLOCK);

  const auto deadline = RunClock::now() + std::chrono::milliseconds(limits.timeout_ms);
  int code = 0;
  {
    SigpipeBlock sigpipe_block;
    code = ServeChildPipes(to_child.fds[1], from_child.fds[0], errors_of_child.fds[0], input,
                           limits, deadline, run);
    // ServeChildPipes closed them.
    to_child.fds[1] = from_child.fds[0] = errors_of_child.fds[0] = -1;
  }
  int raw = 0;
  if (code == 0) code = AwaitChild(child, limits, deadline, raw);
  if (code == 0) {
    NoteProcessStatus(raw, run.status);
    return 0;
  }
  // Out of time, stopped or a failure: end the whole group, so that nothing the child
  // started lives on, and reap the child.
  ::kill(-child, SIGKILL);
  pid_t result;
  do {
    result = ::waitpid(child, &raw, 0);
  } while (result < 0 && errno == EINTR);
  if (result == child) NoteProcessStatus(raw, run.status);
  if (code == ECANCELED) {
    run.stopped = true;
    return 0;
  }
  if (code != ETIMEDOUT) return code;
  run.timed_out = true;
  return 0;
}

}  // namespace platform
