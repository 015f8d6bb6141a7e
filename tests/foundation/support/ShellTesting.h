#pragma once

// A recording desktop opener for tests of the shell services: an "xdg-open"
// first on PATH that appends its arguments to a log (each followed by a NUL
// byte, each run ended by a line feed, written at once) and exits with
// $OPENER_EXIT (0 when unset). The opener is not waited for by the code under
// test, so tests wait for the runs to appear. Beside it, a recording sink of
// the failures of openers that no caller watches.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/application/AdvShells.h"
#include "tests/foundation/support/FileTesting.h"

namespace support_testing {

// What `read` answers once it holds at least `count` items, or after `limit`:
// the openers run and end on their own time.
template <typename TRead>
auto WaitForCount(std::size_t count, std::chrono::seconds limit, const TRead& read) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    auto items = read();
    if (items.size() >= count || std::chrono::steady_clock::now() > deadline) return items;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The runs of the opener, each as its arguments.
using TOpenerRuns = std::vector<std::vector<std::string>>;

class TRecordingOpener {
 public:
  TRecordingOpener() {
    const std::string program =
        folder_.Write("bin/xdg-open",
                      "#!/usr/bin/python3\n"
                      "import os, sys\n"
                      "record = b''.join(os.fsencode(a) + b'\\0' for a in sys.argv[1:]) + b'\\n'\n"
                      "fd = os.open(os.environ['OPENER_LOG'], os.O_WRONLY | os.O_APPEND | "
                      "os.O_CREAT, 0o600)\n"
                      "os.write(fd, record)\n"
                      "os.close(fd)\n"
                      "sys.exit(int(os.environ.get('OPENER_EXIT', '0')))\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  }

  const TTempFolder& Folder() const { return folder_; }
  std::string BinFolder() const { return folder_ / "bin"; }

  // The runs recorded so far, each as its arguments.
  TOpenerRuns Runs() const {
    TOpenerRuns runs;
    const std::string raw = ReadWholeFile(folder_ / "opener.log");
    std::vector<std::string> run;
    std::string argument;
    for (const char c : raw) {
      if (c == '\0') {
        run.push_back(argument);
        argument.clear();
      } else if (c == '\n' && argument.empty()) {
        runs.push_back(run);
        run.clear();
      } else {
        argument += c;
      }
    }
    return runs;
  }

  // The runs once there are at least `count` (or after ten seconds).
  TOpenerRuns WaitForRuns(std::size_t count) const {
    return WaitForCount(count, std::chrono::seconds(10), [this] { return Runs(); });
  }

 private:
  TTempFolder folder_;
  TEnvironmentScope environment_{
      {"PATH", folder_.Path() + "bin:" + std::string(std::getenv("PATH"))},
      {"OPENER_LOG", folder_ / "opener.log"},
      {"OPENER_EXIT", std::nullopt}};
};

// Installs, for its life, a sink of unwatched openers' failures that keeps
// each (target, code) it is told, on whatever thread tells it.
class TRecordingOpenerSink {
 public:
  using TFailure = std::pair<std::string, int32_t>;

  TRecordingOpenerSink()
      : state_(std::make_shared<TState>()),
        previous_(SetShellOpenFailedSink([state = state_](const std::string& target, int32_t code) {
          std::lock_guard<std::mutex> guard(state->lock);
          state->failures.emplace_back(target, code);
        })) {}
  ~TRecordingOpenerSink() { SetShellOpenFailedSink(std::move(previous_)); }
  TRecordingOpenerSink(const TRecordingOpenerSink&) = delete;
  TRecordingOpenerSink& operator=(const TRecordingOpenerSink&) = delete;

  std::vector<TFailure> Failures() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->failures;
  }
  // The failures once there are at least `count` (or after a minute).
  std::vector<TFailure> WaitForFailures(std::size_t count) const {
    return WaitForCount(count, std::chrono::seconds(60), [this] { return Failures(); });
  }

 private:
  // Shared with the openers' waiting threads, which may outlive the sink.
  struct TState {
    mutable std::mutex lock;
    std::vector<TFailure> failures;
  };
  std::shared_ptr<TState> state_;
  TShellOpenFailedSink previous_;
};

}  // namespace support_testing
