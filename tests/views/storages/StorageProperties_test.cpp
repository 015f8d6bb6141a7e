#include "views/storages/StorageProperties.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/foundation/support/FileTesting.h"

namespace {

std::string StorageFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StorageProperties, MovesRenameAcrossFoldersCaseAndFileSystems) {
  support_testing::TTempFolder root;
  std::filesystem::create_directory(root.Path() + "other");
  root.Write("Taken.Storage", "someone else's");
  // A folder on another file system, when the machine has one (/dev/shm is
  // a memory file system on Linux): the move copies and deletes there.
  std::string elsewhere;
  struct stat tmp {}, shm {};
  if (::stat(root.Path().c_str(), &tmp) == 0 && ::stat("/dev/shm", &shm) == 0 &&
      tmp.st_dev != shm.st_dev && ::access("/dev/shm", W_OK) == 0) {
    elsewhere = "/dev/shm/tallador-move-" + std::to_string(::getpid()) + ".Storage";
  }
  struct Case {
    std::string to;
    std::string reason;  // empty: moved
  };
  std::vector<Case> cases = {
      {root.Path() + "proxy.Storage", ""},  // letter case only
      {root.Path() + "other/Proxy.Storage", ""},
      {root.Path() + "missing/Proxy.Storage", "No such file or directory"},
      {root.Path() + "Taken.Storage", "File exists"},
  };
  if (!elsewhere.empty()) cases.push_back({elsewhere, ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    const std::string from = root.Write("Proxy.Storage", "stored bytes");
    const std::string message = MoveStorageFile(from, c.to);
    if (c.reason.empty()) {
      EXPECT_EQ(message, "");
      EXPECT_FALSE(std::filesystem::exists(from));
      EXPECT_EQ(StorageFileText(c.to), "stored bytes");
      std::filesystem::remove(c.to);
    } else {
      EXPECT_EQ(message, "Unable to rename the storage to\r'" + c.to + "'\r\r[" + c.reason + "]");
      EXPECT_EQ(StorageFileText(from), "stored bytes");
    }
  }
  EXPECT_EQ(StorageFileText(root.Path() + "Taken.Storage"), "someone else's");
}

// The memory file system beside the temporary folder, when the machine
// has one as another file system; empty otherwise.
std::string OtherFileSystemFolder(const std::string& beside) {
  struct stat here {}, shm {};
  if (::stat(beside.c_str(), &here) == 0 && ::stat("/dev/shm", &shm) == 0 &&
      here.st_dev != shm.st_dev && ::access("/dev/shm", W_OK) == 0) {
    return "/dev/shm/";
  }
  return {};
}

// A move to another file system copies block by block: each block is told
// with the whole's size, and a stop part-way leaves the file where it was
// with no part copied. A move within one file system does not copy.
TEST(StorageProperties, AMoveAcrossFileSystemsTellsItsProgressAndCanBeStopped) {
  support_testing::TTempFolder root;
  const std::string other = OtherFileSystemFolder(root.Path());
  EXPECT_FALSE(StorageMoveCopies(root.Write("Near.Storage", "x"), root.Path() + "Far.Storage"));
  if (other.empty()) GTEST_SKIP() << "no second file system";
  const std::string bytes(1 << 20, 's');  // eight blocks of the copy
  const std::string to = other + "tallador-move-" + std::to_string(::getpid()) + ".Storage";
  const std::string from = root.Write("Proxy.Storage", bytes);
  EXPECT_TRUE(StorageMoveCopies(from, to));
  std::vector<int64_t> told;
  std::string message = MoveStorageFile(from, to, [&told](int64_t copied, int64_t total) {
    EXPECT_EQ(total, 1 << 20);
    told.push_back(copied);
    return told.size() < 3;
  });
  EXPECT_EQ(message, "The storage was not moved: the move was stopped.");
  EXPECT_EQ(told.size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(to));
  EXPECT_EQ(StorageFileText(from), bytes);
  told.clear();
  message = MoveStorageFile(from, to, [&told](int64_t copied, int64_t) {
    told.push_back(copied);
    return true;
  });
  EXPECT_EQ(message, "");
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), 1 << 20);
  EXPECT_FALSE(std::filesystem::exists(from));
  EXPECT_EQ(StorageFileText(to), bytes);
  std::filesystem::remove(to);
}

TEST(StorageProperties, ReadOnlyTakesWriteBitsAndGivesTheOwnersBack) {
  support_testing::TTempFolder root;
  const std::string path = root.Write("Proxy.Storage", "x");
  struct Case {
    mode_t before;
    bool read_only;
    mode_t after;
  };
  const Case cases[] = {
      {0600, true, 0400}, {0664, true, 0444}, {0755, true, 0555},
      {0400, false, 0600}, {0444, false, 0644}, {0640, false, 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + (c.read_only ? " read-only" : " writable"));
    ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
    EXPECT_EQ(StorageFileReadOnly(path), (c.before & S_IWUSR) == 0);
    EXPECT_TRUE(SetStorageFileReadOnly(path, c.read_only));
    struct stat data {};
    ASSERT_EQ(::stat(path.c_str(), &data), 0);
    EXPECT_EQ(data.st_mode & 07777, c.after);
    EXPECT_EQ(StorageFileReadOnly(path), c.read_only);
  }
  ::chmod(path.c_str(), 0600);
  EXPECT_FALSE(StorageFileReadOnly(root.Path() + "none.Storage"));
  EXPECT_FALSE(SetStorageFileReadOnly(root.Path() + "none.Storage", true));
}

}  // namespace
