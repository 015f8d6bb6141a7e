#pragma once

// The scheduler tests' common ground: a fake crontab command first on PATH
// (a guard stops any test that would reach the user's real table), its table
// in a private folder, and the runner's state folder beside it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/schedulers/AdvSchedulers.h"
#include "platform/Files.h"
#include "platform/Programs.h"

namespace fake_crontab {

// A crontab command that keeps the table in $FAKE_CRONTAB_FILE; it can be
// told to fail its read ($FAKE_CRONTAB_FAIL) or to hang ($FAKE_CRONTAB_HANG).
inline constexpr const char* kFakeCrontabScript = R"(#!/bin/sh
[ -n "$FAKE_CRONTAB_HANG" ] && exec sleep 30
case "$1" in
  -l) [ -n "$FAKE_CRONTAB_FAIL" ] && { echo "crontab: cannot read" >&2; exit 1; }
      [ -f "$FAKE_CRONTAB_FILE" ] || { echo "no crontab for tester" >&2; exit 1; }
      cat "$FAKE_CRONTAB_FILE" ;;
  -) cat > "$FAKE_CRONTAB_FILE.new" && mv "$FAKE_CRONTAB_FILE.new" "$FAKE_CRONTAB_FILE" ;;
  *) exit 2 ;;
esac
)";

inline const std::string kForeignLines =
    "MAILTO=me@example.org\n15 3 * * * /usr/bin/backup 50\\% off\n";
inline const std::string kExampleUnique = "00A1B2C3D4E5F607";

inline std::string ReadFakeTableFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFakeTableFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class TFakeCrontabFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::path(::testing::TempDir()) /
            ("fake-crontab-" + std::to_string(platform::ProcessId()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "bin");
    std::filesystem::create_directories(root_ / "state");
    WriteFakeTableFile(root_ / "bin" / "crontab", kFakeCrontabScript);
    std::filesystem::permissions(root_ / "bin" / "crontab", std::filesystem::perms::owner_all);
    SaveVariable("PATH", (root_ / "bin").string() + ":" + Variable("PATH"));
    SaveVariable("FAKE_CRONTAB_FILE", Table().string());
    SaveVariable("XDG_CONFIG_HOME", (root_ / "config").string());
    SaveVariable("FAKE_CRONTAB_FAIL", "");
    SaveVariable("FAKE_CRONTAB_HANG", "");
    // The guard: a test that would reach the user's real crontab stops here.
    ASSERT_EQ(platform::FindProgramOnPath("crontab"), (root_ / "bin" / "crontab").string());
  }

  void TearDown() override {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
      it->second.empty() ? ::unsetenv(it->first.c_str())
                         : ::setenv(it->first.c_str(), it->second.c_str(), 1);
    std::filesystem::remove_all(root_);
  }

  static std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
  }
  void SaveVariable(const char* name, const std::string& value) {
    saved_.emplace_back(name, Variable(name));
    value.empty() ? ::unsetenv(name) : ::setenv(name, value.c_str(), 1);
  }

  std::filesystem::path Table() const { return root_ / "table"; }
  std::string StateFolder() const { return (root_ / "state").string(); }

  // A job for the example task with a daily trigger at 09:30 from 2026-12-01.
  void SaveExampleJob(TAdvScheduler& scheduler, uint32_t kind = 1) {
    TAdvScheduledTask task;
    task.Name = "Tallador Ambertin 4.3 [" + kExampleUnique + "]";
    ASSERT_TRUE(scheduler.Activate(task));
    task.SetApplicationName("/opt/tallador/TalladorAmbertin43");
    task.SetParameters("-Task \"" + kExampleUnique + "\"");
    const int index = task.Triggers.Add();
    TAdvScheduledTaskTrigger& trigger = task.Triggers.GetTrigger(index);
    trigger.SetKind(static_cast<int>(kind));
    trigger.SetStart(DateEncode(2026, 12, 1) + 9.5 / 24);
    trigger.Commit();
    task.Save();
  }

  std::filesystem::path root_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace fake_crontab
