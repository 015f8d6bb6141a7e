#include "updater/Fettle.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

using support_testing::ReadWholeFile;
using support_testing::TTempFolder;

// A clock that moves only when the run sleeps, and a target that turns
// writable at a given time.
class FakeFettleEnvironment : public TFettleEnvironment {
 public:
  explicit FakeFettleEnvironment(uint32_t start = 0, uint32_t writable_after = 0)
      : now_(start), start_(start), writable_after_(writable_after) {}
  uint32_t TickCount() override { return now_; }
  void Sleep(uint32_t milliseconds) override {
    now_ += milliseconds;
    ++sleeps;
  }
  bool TargetWritable(const std::string&) override {
    return static_cast<uint32_t>(now_ - start_) >= writable_after_;
  }
  int sleeps = 0;

 private:
  uint32_t now_;
  uint32_t start_;
  uint32_t writable_after_;
};

struct FettleRun {
  int exit_code;
  std::string messages;
};

FettleRun RunFettleWith(const std::vector<std::string>& arguments,
                        TFettleEnvironment& environment) {
  std::ostringstream messages;
  const int exit_code = RunFettle(arguments, environment, messages);
  return {exit_code, messages.str()};
}

TEST(Fettle, ReplacesCreatesAndReportsByArguments) {
  struct Case {
    const char* name;
    const char* source;  // nullptr: no source file
    const char* target;  // nullptr: no target file
    const char* quiet_argument;
    int exit_code;
    const char* message;  // a fragment; "" for none at all
  };
  const Case cases[] = {
      {"replaces", "new", "old", nullptr, 1, kFettleSuccessText},
      {"creates a missing target", "new", nullptr, nullptr, 1, kFettleSuccessText},
      {"empty source", "", "old", nullptr, 1, kFettleSuccessText},
      {"quiet", "new", "old", "/q", 1, ""},
      {"upper-case switch is not quiet", "new", "old", "/Q", 1, kFettleSuccessText},
      {"missing source", nullptr, "old", nullptr, 0, "Unable to open file ["},
      {"missing source, quiet", nullptr, "old", "/q", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder temp;
    const std::string source = temp / "source.bin";
    const std::string target = temp / "target.bin";
    if (c.source) temp.Write("source.bin", c.source);
    if (c.target) temp.Write("target.bin", c.target);
    std::vector<std::string> arguments{source, target};
    if (c.quiet_argument) arguments.push_back(c.quiet_argument);
    FakeFettleEnvironment environment;
    const FettleRun run = RunFettleWith(arguments, environment);
    EXPECT_EQ(run.exit_code, c.exit_code);
    if (*c.message == '\0') {
      EXPECT_EQ(run.messages, "");
    } else {
      EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
    }
    const std::string expected_target = c.exit_code == 1 ? c.source : c.target;
    EXPECT_EQ(ReadWholeFile(target), expected_target);
    // Nothing but the two files is left behind.
    EXPECT_LE(temp.Entries().size(), 2u);
  }
}

TEST(Fettle, MissingArgumentsFail) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"only-source"},
        std::vector<std::string>{"", "target"}}) {
    FakeFettleEnvironment environment;
    const FettleRun run = RunFettleWith(arguments, environment);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(run.messages.find("Usage"), std::string::npos);
  }
}

// The target turns writable after 2 seconds: replaced after 20 retries.
// Never writable: the run gives up after 5 seconds, also when the counter
// wraps during the wait, and the target is untouched.
TEST(Fettle, WaitsFiveSecondsForTheTarget) {
  struct Case {
    const char* name;
    uint32_t start;
    uint32_t writable_after;
    int exit_code;
    int sleeps;
  };
  const Case cases[] = {
      {"writable after 2 s", 1000, 2000, 1, 20},
      {"never writable", 1000, 1u << 31, 0, 50},
      {"never writable across the wrap", 0xFFFFF000u, 1u << 31, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTempFolder temp;
    const std::string source = temp.Write("source.bin", "new");
    const std::string target = temp.Write("target.bin", "old");
    FakeFettleEnvironment environment(c.start, c.writable_after);
    const FettleRun run = RunFettleWith({source, target}, environment);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_EQ(environment.sleeps, c.sleeps);
    EXPECT_EQ(ReadWholeFile(target), c.exit_code == 1 ? "new" : "old");
    EXPECT_NE(run.messages.find(c.exit_code == 1 ? kFettleSuccessText : kFettleNotWritableText),
              std::string::npos);
  }
}

// A source that opens but fails to read leaves the old target in place and
// no copy behind (replacing in place would have lost the target).
TEST(Fettle, FailedCopyKeepsTheTarget) {
  TTempFolder temp;
  const std::string target = temp.Write("target.bin", "old");
  FakeFettleEnvironment environment;
  const FettleRun run = RunFettleWith({"/proc/self/mem", target}, environment);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.messages.find("Could not replace the target file"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(temp.Entries(), std::vector<std::string>{"target.bin"});
}

TEST(Fettle, KeepsTheTargetsPermissions) {
  TTempFolder temp;
  const std::string source = temp.Write("source.bin", "new");
  const std::string target = temp.Write("target.bin", "old");
  std::filesystem::permissions(source, std::filesystem::perms(0600));
  std::filesystem::permissions(target, std::filesystem::perms(0750));
  FakeFettleEnvironment environment;
  EXPECT_EQ(RunFettleWith({source, target, "/q"}, environment).exit_code, 1);
  uint32_t mode = 0;
  ASSERT_TRUE(platform::FileModeOf(target, &mode));
  EXPECT_EQ(mode, 0750u);
}

// The real clock and sleep, with a thread that gives the target back its
// write permission while the run waits. Writability is read from the
// owner's permission bit, which holds for a test run as root too.
class PermissionBitFettleEnvironment : public TFettleEnvironment {
 public:
  bool TargetWritable(const std::string& target) override {
    uint32_t mode = 0;
    return platform::FileModeOf(target, &mode) && (mode & 0200) != 0;
  }
};

TEST(Fettle, ReplacesATargetThatTurnsWritableWhileWaiting) {
  TTempFolder temp;
  const std::string source = temp.Write("source.bin", "new");
  const std::string target = temp.Write("target.bin", "old");
  std::filesystem::permissions(target, std::filesystem::perms(0444));
  std::thread unlocker([&target] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    std::filesystem::permissions(target, std::filesystem::perms(0644));
  });
  PermissionBitFettleEnvironment environment;
  const auto started = std::chrono::steady_clock::now();
  const FettleRun run = RunFettleWith({source, target}, environment);
  unlocker.join();
  EXPECT_EQ(run.exit_code, 1) << run.messages;
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400));
}

}  // namespace
