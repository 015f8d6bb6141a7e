#include "foundation/volumes/Volumes.h"

#include <string>

#include <gtest/gtest.h>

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

TEST(Volumes, NamedStreamStorageOnlyOnNtfs) {
  TTempFolder folder;
  // The test folder lies on the system's temporary file system, never NTFS.
  EXPECT_FALSE(TNTFSVolume::Accepts(folder / "storage"));
  EXPECT_EQ(MakeRef<TNTFSVolume>()->GetDescription(), "Vorlex NTFS Storage");
}
