// Moving a file to another file system (the test's temporary folder to
// /dev/shm, a tmpfs): what arrives, what a broken-off move leaves, and that
// a move that dies part-way never leaves a partial file under the
// destination's name.

#include "platform/FileOperations.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/foundation/support/FileTesting.h"

namespace {

namespace fs = std::filesystem;

std::string ReadMovedFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names in a folder, sorted by the file system's order.
std::vector<std::string> NamesInMoveTarget(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class FileOperationsAcross : public testing::Test {
 protected:
  void SetUp() override {
    struct stat here {};
    struct stat there {};
    if (stat(source_.Path().c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev) {
      GTEST_SKIP() << "no second file system to move to";
    }
    target_ = "/dev/shm/tallador-moves-" + std::to_string(getpid()) + "/";
    fs::remove_all(target_);
    fs::create_directories(target_);
    // Several copy blocks long, so that a move can be broken off inside it.
    content_.assign(600 * 1024, 'x');
    for (std::size_t i = 0; i < content_.size(); i += 4096) content_[i] = static_cast<char>(i >> 12);
    std::ofstream(source_ / "week.Storage", std::ios::binary) << content_;
  }
  void TearDown() override {
    if (!target_.empty()) fs::remove_all(target_);
  }

  support_testing::TTempFolder source_;
  std::string target_;
  std::string content_;
};

TEST_F(FileOperationsAcross, AMoveArrivesWholeAndLeavesNothingElse) {
  chmod((source_ / "week.Storage").c_str(), 0640);
  ASSERT_TRUE(platform::MoveFile(source_ / "week.Storage", target_ + "week.Storage"));
  EXPECT_FALSE(fs::exists(source_ / "week.Storage"));
  EXPECT_EQ(ReadMovedFile(target_ + "week.Storage"), content_);
  struct stat moved {};
  ASSERT_EQ(stat((target_ + "week.Storage").c_str(), &moved), 0);
  EXPECT_EQ(moved.st_mode & 0777, 0640u);
  EXPECT_EQ(NamesInMoveTarget(target_), std::vector<std::string>{"week.Storage"});

  // Never over a file that is there.
  std::ofstream(source_ / "other", std::ios::binary) << "other";
  errno = 0;
  EXPECT_FALSE(platform::MoveFile(source_ / "other", target_ + "week.Storage"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadMovedFile(target_ + "week.Storage"), content_);
  EXPECT_EQ(ReadMovedFile(source_ / "other"), "other");
}

TEST_F(FileOperationsAcross, AMoveBrokenOffLeavesTheSourceAndNoDestination) {
  const auto stop_after_first_block = [](int64_t copied, int64_t) { return copied == 0; };
  errno = 0;
  EXPECT_FALSE(platform::MoveFile(source_ / "week.Storage", target_ + "week.Storage",
                                  stop_after_first_block));
  EXPECT_EQ(errno, ECANCELED);
  EXPECT_EQ(ReadMovedFile(source_ / "week.Storage"), content_);
  EXPECT_TRUE(NamesInMoveTarget(target_).empty());
}

// A move that dies in the middle of the copy (here the progress callback
// raises, so nothing after it runs, as when the process is killed) leaves at
// most a hidden temporary file: the destination's name never holds a partial
// copy, and a later move puts the whole file there.
TEST_F(FileOperationsAcross, AMoveThatDiesPartWayLeavesNoPartialDestination) {
  struct TKilled {};
  EXPECT_THROW(platform::MoveFile(source_ / "week.Storage", target_ + "week.Storage",
                                  [](int64_t, int64_t) -> bool { throw TKilled(); }),
               TKilled);
  EXPECT_FALSE(fs::exists(target_ + "week.Storage"));
  EXPECT_EQ(ReadMovedFile(source_ / "week.Storage"), content_);
  for (const std::string& name : NamesInMoveTarget(target_)) {
    EXPECT_EQ(name.rfind(".week.Storage.moving-", 0), 0u) << name;
  }

  ASSERT_TRUE(platform::MoveFile(source_ / "week.Storage", target_ + "week.Storage"));
  EXPECT_EQ(ReadMovedFile(target_ + "week.Storage"), content_);
}

}  // namespace
