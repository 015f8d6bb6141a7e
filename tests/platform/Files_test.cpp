#include "platform/Files.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/FileStatus.h"
#include "platform/PositionedFiles.h"
#include "tests/foundation/support/FileTesting.h"

namespace {

using namespace support_testing;

constexpr int64_t kMiB = 1 << 20;

uint64_t AllocatedBytes(const std::string& path) {
  platform::FileStatus status;
  EXPECT_TRUE(platform::QueryFile(path, status));
  return status.allocated;
}

// Growing a file by its size and clearing a written range leave holes: the
// bytes read as zeros and take no disk, and the size is what was asked.
TEST(Files, ExtendingAndClearingLeaveHolesThatReadAsZeros) {
  TTempFolder temp;
  const std::string path = temp / "sparse.bin";
  const platform::FileHandle file = platform::OpenFile(
      path, platform::FileAccess::ReadWrite, platform::FileCreation::CreateAlways);
  ASSERT_NE(file, platform::kInvalidFile);
  ASSERT_TRUE(platform::TruncateFile(file, 8 * kMiB));
  const std::string data(2 * kMiB, 'd');
  ASSERT_TRUE(platform::WriteFileAt(file, data.data(), data.size(), 3 * kMiB));
  ASSERT_TRUE(platform::SyncFile(file));
  EXPECT_EQ(platform::FileSizeOf(file), 8 * kMiB);
  EXPECT_GE(AllocatedBytes(path), static_cast<uint64_t>(2 * kMiB));
  EXPECT_LT(AllocatedBytes(path), static_cast<uint64_t>(3 * kMiB));

  // Cleared from inside the data to past the end: the size stays.
  ASSERT_TRUE(platform::ZeroFileRange(file, 3 * kMiB + 100, 8 * kMiB));
  ASSERT_TRUE(platform::SyncFile(file));
  EXPECT_EQ(platform::FileSizeOf(file), 8 * kMiB);
  EXPECT_LT(AllocatedBytes(path), static_cast<uint64_t>(kMiB));

  std::string back(8 * kMiB, 'x');
  ASSERT_EQ(platform::ReadFileAt(file, back.data(), back.size(), 0), 8 * kMiB);
  EXPECT_EQ(back.substr(3 * kMiB, 100), std::string(100, 'd'));
  back.replace(3 * kMiB, 100, 100, '\0');
  EXPECT_EQ(back.find_first_not_of('\0'), std::string::npos);
  EXPECT_TRUE(platform::CloseFile(file));
}

}  // namespace
