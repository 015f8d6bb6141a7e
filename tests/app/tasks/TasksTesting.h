/*
 * Gives the batch task tests surroundings that stay the same from run to run. TTasksFixture sets
 * up locale, clock and zone as members and makes an empty folder that its destructor removes.
 * TFakeScheduler hands out job objects that work directly on the states in its jobs map, so a test
 * can prepare answers there and read back what was done.
 */
#pragma once

// The batch task tests' common ground: registered classes, a pinned clock,
// locale and zone, a private folder, and a scheduler binding of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "app/tasks/SchedulerBindings.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/Locales.h"
#include "foundation/support/TimeZones.h"
#include "platform/Files.h"
#include "tests/app/SettingsFixture.h"

namespace tasks_testing {

// 2026-06-15 12:00:00 UTC.
inline constexpr int64_t kTasksNow = 1781524800000;

// Binary mode keeps the carriage returns, so the bytes can be compared with golden files. A file
// that cannot be opened gives an empty string.
inline std::string ReadTaskFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// A job that remembers what was done to it.
struct TFakeJobState {
  std::string status = "Ready";
  std::string schedule = "At 08:00 every day";
  std::string next_run = "6/16/2026 8:00:00 AM";
  bool enabled = true;
  std::string application;
  std::string parameters;
  int saves = 0;
};

class TFakeScheduledJob : public TAdvScheduledJob {
 public:
  // The state stays in the scheduler's map and is only referred to: adding other jobs leaves the
  // reference valid, deleting this job does not.
  TFakeScheduledJob(TFakeJobState& state, bool stored) : state_(state), stored_(stored) {}
  void ReloadTriggers() override {}
  bool Stored() const override { return stored_ || state_.saves > 0; }
  std::string StatusText() const override { return state_.status; }
  std::string ScheduleText() const override { return state_.schedule; }
  std::string NextRunText() const override { return state_.next_run; }
  bool Enabled() const override { return state_.enabled; }
  void SetEnabled(bool enabled) override { state_.enabled = enabled; }
  void SetApplication(const std::string& path) override { state_.application = path; }
  void SetParameters(const std::string& parameters) override { state_.parameters = parameters; }
  void Save() override { ++state_.saves; }

 private:
  TFakeJobState& state_;
  bool stored_;
};

// Jobs by name; `connectable` false stands for a scheduler that is not
// there. A job activated before it is in `jobs` is new (not stored).
class TFakeScheduler : public TAdvSchedulerBinding {
 public:
  bool connectable = true;
  bool connected = false;
  bool activates = true;
  std::map<std::string, TFakeJobState> jobs;
  std::vector<std::string> deleted;

  bool Connected() const override { return connected; }
  bool Connect() override { return connected = connectable; }
  std::unique_ptr<TAdvScheduledJob> Activate(const std::string& job) override {
    if (!activates) return nullptr;
    // Looked up before jobs[job] below, which inserts a missing entry and would make a new job
    // seem stored.
    const bool stored = jobs.count(job) > 0;
    return std::make_unique<TFakeScheduledJob>(jobs[job], stored);
  }
  bool Delete(const std::string& job) override {
    // Recorded before the erase, so a name is listed even when there is no such job and the answer
    // is false.
    deleted.push_back(job);
    return jobs.erase(job) > 0;
  }
};

class TTasksFixture : public ::testing::Test {
 protected:
  TTasksFixture() {
    RegisterSettingsTestClasses();
    folder_ = std::filesystem::temp_directory_path() /
              ("batch-tasks-" + std::to_string(platform::ProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an ended run with the same process number and test name may have left.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~TTasksFixture() override { std::filesystem::remove_all(folder_); }

  std::string InFolder(const std::string& name) const { return (folder_ / name).string(); }

  TLocaleScope locale_{TLocale()};
  // The clock and the zone are declared before their scopes: members are destroyed in reverse, so
  // a scope ends while its object still exists. The time is in milliseconds since 1970; divided by
  // 86400000 it is 20619.5 days, hence noon.
  TFixedClock clock_{kTasksNow};
  TClockScope clock_scope_{clock_};
  TFixedTimeZone utc_{0, "UTC"};
  TTimeZoneScope zone_scope_{utc_};
  std::filesystem::path folder_;
};

}  // namespace tasks_testing
