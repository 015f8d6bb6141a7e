#include "foundation/volumes/Volumes.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/FileStatus.h"
#include "tests/foundation/volumes/ContainerChecks.h"
#include "tests/foundation/volumes/VolumesTesting.h"

using namespace volumes_testing;

TEST(Volumes, StorageContainerUses64KPagesAndIsMadeWhenMissing) {
  TTempFolder folder;
  const std::string path = folder / "storage.vfs";
  auto volume = TVFSVolume::CreateNamed(path);
  EXPECT_EQ(volume->GetAllocation(), 65536);
  EXPECT_EQ(volume->Mode(), kAfsModeReadWrite);
  EXPECT_TRUE(volume->WriteThrough());
  EXPECT_EQ(volume->GetDescription(), "Vorlex VFS Storage");
  volume->Open();
  auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "Periods");
  file->OpenWithMode(kAfsModeReadWrite, kAfsShareRead);
  file->Stream()->Write("day", 3);
  file->Close();
  volume->Close();

  const StoredContainer stored = ParseContainer(path);
  EXPECT_EQ(stored.bytes.substr(0, 13), Header(65536));
  EXPECT_EQ(stored.page_count, 3);
  EXPECT_EQ(stored.entries.at("Periods").size, 3);
  ExpectPagesAccountedFor(stored);

  // Opened again read-write, the page size comes from the header.
  auto again = TVFSVolume::CreateNamed(path);
  again->Open();
  EXPECT_TRUE(again->Exists("periods"));
}

// A new storage is mostly pages that hold a few bytes: the container's
// disk use follows its data, not its size. Pages never written, and pages
// freed by a deletion or an emptying, are holes that read as zeros.
TEST(Volumes, StorageContainerTakesDiskForItsDataOnly) {
  TTempFolder folder;
  const std::string path = folder / "storage.vfs";
  auto volume = TVFSVolume::CreateNamed(path);
  volume->Open();
  for (int i = 0; i < 16; ++i) {
    WriteWholeEntity(volume.get(), "Part" + std::to_string(i), "header " + std::to_string(i));
  }
  WriteWholeEntity(volume.get(), "Large", std::string(3 * 65536 + 10, 'L'));
  WriteWholeEntity(volume.get(), "Emptied", std::string(2 * 65536, 'E'));
  WriteWholeEntity(volume.get(), "Emptied", "short");
  WriteWholeEntity(volume.get(), "Gone", std::string(2 * 65536, 'G'));
  volume->Delete("Gone");

  // A page never written past its first bytes reads as zeros (the read
  // stays inside the file's one page).
  auto part = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "Part3");
  part->OpenWithMode(kAfsModeRead, kAfsShareRead);
  std::string page(65536 - 1, 'x');
  part->Stream()->Read(page.data(), static_cast<int32_t>(page.size()));
  part->Close();
  EXPECT_EQ(page.substr(0, 8), "header 3");
  EXPECT_EQ(page.find_first_not_of('\0', 8), std::string::npos);
  volume->Close();

  const StoredContainer stored = ParseContainer(path);
  ExpectPagesAccountedFor(stored);
  EXPECT_GE(stored.page_count, 25);
  platform::FileStatus status;
  ASSERT_TRUE(platform::QueryFile(path, status));
  EXPECT_EQ(status.size, stored.bytes.size());
  // The data: the large file's four pages, and a 4 KB block (the usual
  // smallest) for each of the other pages in use.
  EXPECT_LT(status.allocated, 4 * 65536 + 30 * 4096) << "of " << status.size << " bytes";
}

TEST(Volumes, NamedStreamStorageOnlyOnNtfs) {
  TTempFolder folder;
  // The test folder lies on the system's temporary file system, never NTFS.
  EXPECT_FALSE(TNTFSVolume::Accepts(folder / "storage"));
  EXPECT_EQ(MakeRef<TNTFSVolume>()->GetDescription(), "Vorlex NTFS Storage");
}
