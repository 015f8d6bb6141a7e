/*
 * Checks the text log by writing messages and comparing the bytes that reach the disk. The fixture
 * gives each test its own temporary folder, a log with one file in it, and a fixed clock and time
 * zone, so the stamp in front of a line can be compared exactly. On that base the tests cover the
 * level filter, appending, targets that cannot be written, overlong messages and concurrent
 * writers. The last two look at the program's own log and at storing a log's settings.
 */
#include "app/Logs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/support/AdvDates.h"
#include "foundation/support/Clocks.h"
#include "foundation/support/TimeZones.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing log and an empty one look
// the same to the tests. Binary mode keeps the \r\n line ends as they are on disk.
std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class TextLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("textlog-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left under the same name. The folder is not created
    // again here, so the log has to make it, along with Settings, on its first write.
    fs::remove_all(folder_);
    path_ = folder_ / "Settings" / "Tallador.log";
    log_.reset(new TTextLog());
    log_->Files().AddFile(path_.string());
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  fs::path path_;
  TRef<TTextLog> log_;
  // 2026-03-01 13:04:05 UTC, shown in Berlin's winter time (UTC+1) whatever
  // the TZ of the run.
  TFixedClock clock_{1772370245000};
  // Members are built in declaration order and destroyed in reverse, so each scope refers to a
  // clock or zone that already exists and ends before it does. Keep clock_ and berlin_ ahead of
  // their scopes.
  TClockScope scope_{clock_};
  // The offset is in seconds: 3600 turns 13:04:05 UTC into the 14:04:05 that the tests expect.
  TFixedTimeZone berlin_{3600, "CET"};
  TTimeZoneScope zone_scope_{berlin_};
};

TEST_F(TextLogTest, WritesLevelsThroughTheFilter) {
  struct Case {
    uint8_t filter;
    int level;
    const char* line;  // empty: nothing written
  };
  // Level 0 carries no label, 1 to 3 carry INFO, WARNING and ERROR. The default filter drops level
  // 1, and level 8 is dropped even with all levels on. Level 5 under 0xFF passes and is written
  // without a label.
  const Case cases[] = {
      {TLog::kDefaultFilter, 0, "[2026-03-01 14:04:05] hello\r\n"},
      {TLog::kDefaultFilter, 1, ""},
      {TLog::kDefaultFilter, 2, "[2026-03-01 14:04:05] WARNING: hello\r\n"},
      {TLog::kDefaultFilter, 3, "[2026-03-01 14:04:05] ERROR: hello\r\n"},
      {TLog::kAllLevels, 1, "[2026-03-01 14:04:05] INFO: hello\r\n"},
      {TLog::kAllLevels, 8, ""},
      {0xFF, 5, "[2026-03-01 14:04:05] hello\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.filter) + " level " + std::to_string(c.level));
    // The log appends, so the file is removed to leave just this case's line; when the filter
    // drops the message, ReadAll finds no text.
    fs::remove(path_);
    log_->SetFilter(c.filter);
    log_->Write("hello", c.level);
    EXPECT_EQ(ReadAll(path_), c.line);
  }
}

TEST_F(TextLogTest, AppendsAndRecreatesADeletedLogWithItsFolder) {
  log_->Write("one", 0);
  log_->Write("two", 0);
  EXPECT_EQ(ReadAll(path_), "[2026-03-01 14:04:05] one\r\n[2026-03-01 14:04:05] two\r\n");
  // Takes the folder away as well as the file, while the log object stays in use. The next write
  // must build both again, and the new file holds just the third line.
  fs::remove_all(path_.parent_path());
  log_->Write("three", 3);
  EXPECT_EQ(ReadAll(path_), "[2026-03-01 14:04:05] ERROR: three\r\n");
}

TEST_F(TextLogTest, AFileThatCannotBeWrittenIsSkipped) {
  const fs::path second = folder_ / "second.log";
  fs::create_directories(folder_ / "blocked.log");  // a folder where a file should be
  // The blocked entry stands between two writable ones, so the line in second.log shows that the
  // failure does not end the loop over the files.
  log_->Files().AddFile((folder_ / "blocked.log").string());
  log_->Files().AddFile(second.string());
  log_->Write("still", 0);
  EXPECT_EQ(ReadAll(path_), "[2026-03-01 14:04:05] still\r\n");
  EXPECT_EQ(ReadAll(second), "[2026-03-01 14:04:05] still\r\n");
}

TEST_F(TextLogTest, ALongMessageIsCutAtACharacterAndKeepsItsLineEnd) {
  // "é" is two bytes; the cut must not split one.
  std::string message;
  while (message.size() < 9000) message += "\xC3\xA9";
  log_->Write(message, 2);
  const std::string line = ReadAll(path_);
  ASSERT_LE(line.size(), TTextLog::kLineSize);
  // A cut that would split a two-byte character gives up one byte more, so the line may fall short
  // of the limit by one byte but no further.
  EXPECT_GE(line.size(), TTextLog::kLineSize - 1);
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  const std::string kept = line.substr(0, line.size() - 2);
  EXPECT_NE(static_cast<unsigned char>(kept.back()), 0xC3);  // no half character
  // Searching backwards from position 0 can match at the start alone, which makes this a test of
  // the prefix.
  EXPECT_EQ(kept.rfind("[2026-03-01 14:04:05] WARNING: \xC3\xA9", 0), 0u);
}

TEST_F(TextLogTest, ThreadsWriteWholeLines) {
  constexpr int kThreads = 4;
  constexpr int kLines = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Letter and length both identify the thread: 100 times "a", 150 times "b", 200 times "c",
      // 250 times "d". A line mixed from two threads fails the comparison below.
      const std::string text(100 + t * 50, static_cast<char>('a' + t));
      for (int i = 0; i < kLines; ++i) log_->Write(text, 0);
    });
  }
  for (auto& thread : threads) thread.join();
  std::ifstream file(path_, std::ios::binary);
  std::string line;
  int counts[kThreads] = {};
  while (std::getline(file, line)) {
    ASSERT_EQ(line.back(), '\r');
    // The stamp with its brackets and the space after it takes 22 characters. getline has removed
    // \n, so one more character, the \r, comes off the end: 22 + 1 = 23.
    const std::string body = line.substr(22, line.size() - 23);
    const int t = body[0] - 'a';
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    EXPECT_EQ(body, std::string(100 + t * 50, body[0]));
    ++counts[t];
  }
  for (int count : counts) EXPECT_EQ(count, kLines);
}

TEST_F(TextLogTest, TheProgramsLogStartsWithItsFirstLineAndTakesEveryLevel) {
  const fs::path settings = folder_ / "config" / "Vorlex" / "Tallador Ambertin 4.3";
  TRef<TTextLog> log = StartProgramLog(settings.string() + "/", "Vorlex", "Tallador Ambertin 4.3");
  // An INFO message, which the default filter would drop; its presence below shows that the
  // program's log is set to take more.
  log->Write("loaded", 1);
  EXPECT_EQ(ReadAll(settings / "Tallador.log"),
            "[2026-03-01 14:04:05] Vorlex Tallador Ambertin 4.3 starting up\r\n"
            "[2026-03-01 14:04:05] INFO: loaded\r\n");
}

TEST_F(TextLogTest, StoresItsFilterAndFiles) {
  RegisterFoundationClasses();
  Factory().Register(&TTextLog::ClassInfo());
  log_->SetFilter(TLog::kAllLevels);
  log_->Files().AddFile("/var/log/other.log");
  const fs::path stored = folder_ / "log.bin";
  // Nothing has been written through the log in this test, so the folder does not exist yet.
  fs::create_directories(folder_);
  log_->SaveToFile(stored.string());
  TRef<TTextLog> copy(new TTextLog());
  copy->LoadFromFile(stored.string());
  EXPECT_EQ(copy->Filter(), TLog::kAllLevels);
  ASSERT_EQ(copy->Files().Count(), 2);
  EXPECT_EQ(copy->Files().GetFile(0)->Name(), path_.string());
  EXPECT_EQ(copy->Files().GetFile(1)->Name(), "/var/log/other.log");
}

}  // namespace
