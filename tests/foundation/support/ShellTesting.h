#pragma once

// A recording desktop opener for tests of the shell services: an "xdg-open"
// first on PATH that appends its arguments to a log (each followed by a NUL
// byte, each run ended by a line feed, written at once) and exits with
// $OPENER_EXIT (0 when unset). The opener is not waited for by the code under
// test, so tests wait for the runs to appear.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/foundation/support/FileTesting.h"

namespace support_testing {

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
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      auto runs = Runs();
      if (runs.size() >= count || std::chrono::steady_clock::now() > deadline) return runs;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  TTempFolder folder_;
  TEnvironmentScope environment_{
      {"PATH", folder_.Path() + "bin:" + std::string(std::getenv("PATH"))},
      {"OPENER_LOG", folder_ / "opener.log"},
      {"OPENER_EXIT", std::nullopt}};
};

}  // namespace support_testing
