// Containers with edited bytes: each must open with a clear error, or open and
// read what is sound, without growing the file, looping, or handing one page
// to two files.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/VXRVolumes.h"
#include "foundation/volumes/VirtualVolumes.h"
#include "tests/TestData.h"
#include "tests/foundation/volumes/ContainerChecks.h"
#include "tests/foundation/volumes/VolumesTesting.h"

using namespace volumes_testing;

namespace {

std::string Filled(std::size_t size, char c) { return std::string(size, c); }

// A container of page size P holding "a" (4 pages, 'a' bytes) and "b" (2
// pages, 'b' bytes), and, when asked, a deleted file's 3 pages on the stack.
std::string MakeContainer(const TTempFolder& folder, int32_t page_size, bool with_free = false) {
  const std::string path = folder / "damaged.vfs";
  auto volume = TVirtualVolume::CreateNamed(path);
  volume->SetAllocation(page_size);
  volume->SetMode(kAfsModeReadWrite);
  volume->Open();
  WriteWholeEntity(volume.get(), "a", Filled(3 * page_size + 10, 'a'));
  if (with_free) WriteWholeEntity(volume.get(), "gone", Filled(2 * page_size + 1, 'g'));
  WriteWholeEntity(volume.get(), "b", Filled(page_size + 5, 'b'));
  if (with_free) volume->Delete("gone");
  volume->Close();
  return path;
}

TRef<TVirtualVolume> OpenVolume(const std::string& path, uint8_t mode = kAfsModeRead) {
  auto volume = TVirtualVolume::CreateNamed(path);
  volume->SetMode(mode);
  volume->Open();
  return volume;
}

// Offset of the end of a directory entry's name in a container whose
// directory lies in page 0; the entry's page value follows 1 byte later, its
// size 6 and its tail 15 bytes later.
int64_t EntryAt(const std::string& path, const std::string& name) {
  const std::string bytes = ReadWholeFile(path);
  const std::string key = "\x03" + Int32(static_cast<int32_t>(name.size())) + name;
  const auto at = bytes.find(key);
  EXPECT_NE(at, std::string::npos) << name;
  return static_cast<int64_t>(at + key.size());
}

// The pages of a file's chain in order.
std::vector<int32_t> StoredChainOf(const StoredContainer& stored, const std::string& name) {
  std::vector<int32_t> pages;
  for (int32_t n = stored.entries.at(name).page; n != -1; n = stored.next[n]) pages.push_back(n);
  return pages;
}

// The pages of "a" (MakeContainer's four), whose chain is then broken after
// the second: its link leads out of the container.
std::vector<int32_t> BreakChainOfA(const std::string& path, int32_t page_size) {
  const std::vector<int32_t> pages = StoredChainOf(ParseContainer(path), "a");
  EXPECT_EQ(pages.size(), 4u);
  if (pages.size() == 4) PatchFile(path, PageAt(page_size, pages[1]), Int32(1 << 30));
  return pages;
}

}  // namespace

TEST(VirtualVolumesDamage, HeaderAndDirectoryFaultsStopTheOpen) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> damage;
    const char* message;
  };
  const int32_t p = 64;  // the directory of two files spans three pages
  const Case cases[] = {
      {"length byte", [](auto& path) { PatchFile(path, 0, "\x05"); }, "Signature mismatch."},
      {"signature", [](auto& path) { PatchFile(path, 4, "X"); }, "Signature mismatch."},
      {"version", [](auto& path) { PatchFile(path, 5, Int32(2)); }, "Version mismatch."},
      {"page size", [](auto& path) { PatchFile(path, 9, Int32(0)); }, "Invalid page size."},
      {"page size above the storage's",
       [](auto& path) { PatchFile(path, 9, Int32(65536 + 1)); }, "Invalid page size."},
      {"page size that the file cannot hold",
       [](auto& path) { PatchFile(path, 9, Int32(4096)); },
       "The container is too short to hold its first pages."},
      {"cut in the header",
       [](auto& path) { volumes_testing::WriteWholeFile(path, ReadWholeFile(path).substr(0, 10)); },
       "Attempted to read past end of file"},
      {"cut in page 0",
       [](auto& path) { volumes_testing::WriteWholeFile(path, ReadWholeFile(path).substr(0, 13 + 30)); },
       "The container is too short to hold its first pages."},
      {"cut in page 1",
       [](auto& path) { volumes_testing::WriteWholeFile(path, ReadWholeFile(path).substr(0, PageAt(p, 2) - 1)); },
       "The container is too short to hold its first pages."},
      {"directory class", [](auto& path) { PatchFile(path, PageAt(p, 0) + 8 + 20, "z"); },
       "Expected object TVirtualDescriptors but found object TVirtualDescriptorz"},
      {"directory nil", [](auto& path) { PatchFile(path, PageAt(p, 0) + 8, "\x0a"); },
       "Expected object TVirtualDescriptors"},
      {"directory link out of range",
       [](auto& path) { PatchFile(path, PageAt(p, 0), Int32(99999)); },
       "Page 99999 lies outside the container."},
      {"directory link to page 1", [](auto& path) { PatchFile(path, PageAt(p, 0), Int32(1)); },
       "The page chain is broken at page 0."},
      {"directory ends early",
       [](auto& path) {
         // The directory's second page: where page 0 leads.
         const int32_t second = LoadInt32(ReadWholeFile(path), PageAt(p, 0));
         PatchFile(path, PageAt(p, second), Int32(-1));
       },
       "Attempt to read past end of file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTempFolder folder;
    const std::string path = MakeContainer(folder, p);
    c.damage(path);
    const auto size = ReadWholeFile(path).size();
    for (uint8_t mode : {kAfsModeRead, kAfsModeReadWrite}) {
      auto volume = TVirtualVolume::CreateNamed(path);
      volume->SetMode(mode);
      try {
        volume->Open();
        ADD_FAILURE() << "opened";
      } catch (const EAdvanced& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      }
      EXPECT_EQ(volume->OpenCount(), 0);
    }
    EXPECT_EQ(ReadWholeFile(path).size(), size);
  }
}

TEST(VirtualVolumesDamage, HugeStoredNameLengthEndsAtTheChainsEnd) {
  TTempFolder folder;
  const std::string path = MakeContainer(folder, 512);
  PatchFile(path, EntryAt(path, "a") - 5, Int32(0x7FFFFFFF));
  auto volume = TVirtualVolume::CreateNamed(path);
  ExpectRaises<EAfs>([&] { volume->Open(); }, "Attempt to read past end of file.");
}

TEST(VirtualVolumesDamage, BadEntryFailsOnlyItsOwnFile) {
  struct Case {
    const char* what;
    int64_t offset_after_name;
    std::string bytes;
  };
  const Case cases[] = {
      {"page out of range", 1, Int32(99999)},
      {"page of the directory", 1, Int32(0)},
      {"tail out of range", 15, Int32(-7)},
      {"negative size", 6, Int64(-1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTempFolder folder;
    const std::string path = MakeContainer(folder, 512);
    PatchFile(path, EntryAt(path, "b") + c.offset_after_name, c.bytes);
    auto volume = OpenVolume(path);
    EXPECT_EQ(ReadWholeEntity(volume.get(), "a"), Filled(3 * 512 + 10, 'a'));
    ExpectRaises<EAfs>([&] { volume->OpenFile("b", kAfsModeRead, kAfsShareRead); },
                       "The directory entry of \"b\" is damaged.");
  }
}

TEST(VirtualVolumesDamage, BadLinksInAFileStopItsReadWithoutGrowingTheContainer) {
  const int32_t p = 512;
  struct Case {
    const char* what;
    // Edits the links of file "a" (pages given in chain order).
    std::function<void(const std::string& path, const std::vector<int32_t>& pages)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"link out of range",
       [](auto& path, auto& pages) { PatchFile(path, PageAt(p, pages[1]), Int32(1 << 30)); },
       "lies outside the container."},
      {"link to page 1",
       [](auto& path, auto& pages) { PatchFile(path, PageAt(p, pages[1]), Int32(1)); },
       "The page chain is broken"},
      {"link to another file's page",
       [](auto& path, auto& pages) { PatchFile(path, PageAt(p, pages[1]), Int32(pages[3] + 1)); },
       "The page chain is broken"},
      {"cycle whose links agree",
       [](auto& path, auto& pages) {
         PatchFile(path, PageAt(p, pages[3]), Int32(pages[0]));
         PatchFile(path, PageAt(p, pages[0]) + 4, Int32(pages[3]));
       },
       "The page chain is broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTempFolder folder;
    const std::string path = MakeContainer(folder, p);
    const std::vector<int32_t> pages = StoredChainOf(ParseContainer(path), "a");
    ASSERT_EQ(pages.size(), 4u);
    c.damage(path, pages);
    const auto size = ReadWholeFile(path).size();

    auto volume = OpenVolume(path);
    const TAfsHandle handle = volume->OpenFile("a", kAfsModeRead, kAfsShareRead);
    // Far more than the file holds: the walk must stop by itself.
    std::string buffer(static_cast<std::size_t>(p) * 64, '\0');
    ExpectRaises<EAfs>(
        [&] { volume->Read(handle, buffer.data(), static_cast<int32_t>(buffer.size())); },
        c.message);
    // What lies before the damage reads.
    EXPECT_EQ(buffer.substr(0, p), Filled(p, 'a'));
    volume->CloseFile(handle);
    EXPECT_EQ(ReadWholeEntity(volume.get(), "b"), Filled(p + 5, 'b'));
    volume->Close();
    EXPECT_EQ(ReadWholeFile(path).size(), size);
  }
}

TEST(VirtualVolumesDamage, TruncatedContainerReadsWhatIsLeft) {
  const int32_t p = 512;
  TTempFolder folder;
  const std::string path = MakeContainer(folder, p);
  const StoredContainer stored = ParseContainer(path);
  // Cut in the middle of the last page, which belongs to "b".
  const int32_t last = stored.page_count - 1;
  ASSERT_EQ(stored.entries.at("b").tail, last);
  volumes_testing::WriteWholeFile(path, stored.bytes.substr(0, static_cast<std::size_t>(PageAt(p, last) + 100)));

  auto volume = OpenVolume(path);
  EXPECT_EQ(volume->PageCount(), last);
  EXPECT_EQ(ReadWholeEntity(volume.get(), "a"), Filled(3 * p + 10, 'a'));
  ExpectRaises<EAfs>([&] { volume->OpenFile("b", kAfsModeRead, kAfsShareRead); },
                     "The directory entry of \"b\" is damaged.");
  volume->Close();
  EXPECT_EQ(ReadWholeFile(path).size(), static_cast<std::size_t>(PageAt(p, last) + 100));

  // Writing takes whole new pages; the part page is made whole again without
  // the bytes that were cut.
  volume->SetMode(kAfsModeReadWrite);
  volume->Open();
  WriteWholeEntity(volume.get(), "c", "c");
  WriteWholeEntity(volume.get(), "d", Filled(p + 1, 'd'));
  EXPECT_EQ(ReadWholeEntity(volume.get(), "c"), "c");
  EXPECT_EQ(ReadWholeEntity(volume.get(), "d"), Filled(p + 1, 'd'));
  EXPECT_EQ(ReadWholeEntity(volume.get(), "a"), Filled(3 * p + 10, 'a'));
  volume->Close();
  const StoredContainer after = ParseContainer(path);
  ASSERT_EQ(after.entries.at("c").page, last);
  EXPECT_EQ(after.Data(last), "c" + std::string(p - 1, '\0'));
}

TEST(VirtualVolumesDamage, UnsoundFreeStackIsNeverHandedOut) {
  const int32_t p = 512;
  struct Case {
    const char* what;
    // Edits the stack, given its pages from the top down (above page 1).
    std::function<void(const std::string& path, const std::vector<int32_t>& stack)> damage;
  };
  const Case cases[] = {
      {"link out of range",
       [](auto& path, auto& stack) { PatchFile(path, PageAt(p, stack[0]) + 4, Int32(99999)); }},
      {"link into the directory",
       [](auto& path, auto& stack) { PatchFile(path, PageAt(p, stack[1]) + 4, Int32(0)); }},
      {"cycle",
       [](auto& path, auto& stack) { PatchFile(path, PageAt(p, stack[1]) + 4, Int32(stack[0])); }},
      // What a writer that stopped before storing its directory leaves: the
      // stored top is a page that a file now uses.
      {"top in use by a file",
       [](auto& path, auto&) {
         const int32_t in_use = ParseContainer(path).entries.at("b").page;
         PatchFile(path, EntryAt(path, "$FREE") + 15, Int32(in_use));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TTempFolder folder;
    const std::string path = MakeContainer(folder, p, /*with_free=*/true);
    const StoredContainer stored = ParseContainer(path);
    std::vector<int32_t> stack;
    for (int32_t n = stored.entries.at("$FREE").tail; n != 1; n = stored.previous[n]) {
      stack.push_back(n);
    }
    ASSERT_EQ(stack.size(), 3u);
    c.damage(path, stack);

    auto volume = OpenVolume(path, kAfsModeReadWrite);
    WriteWholeEntity(volume.get(), "new", Filled(3 * p, 'n'));
    TVirtualDescriptor* added = volume->Descriptors()->FindByName("new");
    EXPECT_GE(added->Page(), stored.page_count) << "a page of the old stack was handed out";
    volume->Close();
    volume->SetMode(kAfsModeRead);
    volume->Open();
    EXPECT_EQ(ReadWholeEntity(volume.get(), "a"), Filled(3 * p + 10, 'a'));
    EXPECT_EQ(ReadWholeEntity(volume.get(), "b"), Filled(p + 5, 'b'));
    EXPECT_EQ(ReadWholeEntity(volume.get(), "new"), Filled(3 * p, 'n'));
  }
}

// Headers found by fuzzing that asked for pages of up to 2 GB: the page size
// is refused before anything is sized by it, plain and inside a program.
TEST(VirtualVolumesDamage, FuzzedHeadersAreRefusedBeforeAnythingIsSized) {
  const std::filesystem::path data = TestDataFolder() / "foundation/volumes/data/findings";
  struct Case {
    const char* file;
    bool report;  // opened as a self-viewing report program
  };
  const Case cases[] = {
      {"qvfs/qvfs-1-huge-page-size.qvfs", false},
      {"qvfs/qvfs-1-fuzzer-timeout-58a458d9", false},
      {"vxr/qvfs-1-exe-container-timeout-8a767a07", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TTempFolder folder;
    const std::string bytes = ReadWholeFile((data / c.file).string());
    ASSERT_FALSE(bytes.empty());
    const std::string path = folder / (c.report ? "report.exe" : "found.vfs");
    volumes_testing::WriteWholeFile(path, bytes);
    for (uint8_t mode : {kAfsModeRead, kAfsModeReadWrite}) {
      TRef<TVirtualVolume> volume;
      if (c.report) {
        volume = TTalladorVolume::CreateNamed(path);
      } else {
        volume = TVirtualVolume::CreateNamed(path);
      }
      volume->SetMode(mode);
      ExpectRaises<EAfs>([&] { volume->Open(); }, "Invalid page size.");
      EXPECT_EQ(volume->OpenCount(), 0);
    }
    EXPECT_EQ(ReadWholeFile(path), bytes) << "the file was changed";
  }
}

// Two entries on one chain: reading goes on, writing would give the pages to
// both, so the container is not opened for it.
TEST(VirtualVolumesDamage, TwoEntriesOnOneChainRefuseWriting) {
  TTempFolder folder;
  const std::string path = MakeContainer(folder, 512);
  const StoredContainer stored = ParseContainer(path);
  PatchFile(path, EntryAt(path, "b") + 1, Int32(stored.entries.at("a").page));
  auto reader = OpenVolume(path);
  EXPECT_EQ(ReadWholeEntity(reader.get(), "a"), Filled(3 * 512 + 10, 'a'));
  reader->Close();
  const std::string bytes = ReadWholeFile(path);
  auto writer = TVirtualVolume::CreateNamed(path);
  writer->SetMode(kAfsModeReadWrite);
  ExpectRaises<EAfs>([&] { writer->Open(); }, "belongs to two files.");
  EXPECT_EQ(ReadWholeFile(path), bytes);
}

// A chain broken after the page of byte Size, with the stored Tail still the
// old last page: the file reads, and an append must land where its chain
// leads (it went to the stale Tail, which the chain no longer reaches).
TEST(VirtualVolumesDamage, ChainBrokenAfterItsSizeIsCutThereForAnAppend) {
  const int32_t p = 512;
  const struct {
    const char* what;
    int64_t size;  // the stored size edited to lie before the break
  } cases[] = {
      {"broken right after the page of Size", p + 20},
      {"a sound page between them", 47},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TTempFolder folder;
    const std::string path = MakeContainer(folder, p);
    const std::vector<int32_t> pages = BreakChainOfA(path, p);
    ASSERT_EQ(pages.size(), 4u);
    PatchFile(path, EntryAt(path, "a") + 6, Int64(c.size));
    ASSERT_EQ(ParseContainer(path).entries.at("a").tail, pages[3]);
    const std::string old = Filled(static_cast<std::size_t>(c.size), 'a');

    auto volume = OpenVolume(path, kAfsModeReadWrite);
    EXPECT_EQ(ReadWholeEntity(volume.get(), "a"), old);
    const TAfsHandle handle = volume->OpenFile("a", kAfsModeReadWrite, kAfsShareRead);
    volume->SetPosition(handle, volume->GetFileSize(handle));
    const std::string more = Filled(700, 'm');
    volume->Write(handle, more.data(), static_cast<int32_t>(more.size()));
    volume->CloseFile(handle);
    volume->Close();

    volume->SetMode(kAfsModeRead);
    volume->Open();
    EXPECT_EQ(ReadWholeEntity(volume.get(), "a"), old + more);
    EXPECT_EQ(ReadWholeEntity(volume.get(), "b"), Filled(p + 5, 'b'));
    volume->Close();
    // The pages past the break belong to nothing; none is in two places.
    ExpectPagesAccountedFor(ParseContainer(path), TStoredState::kLeaky);
  }
}

// Broken before the page of byte Size, the chain cannot be mended: an append
// fails at the break rather than write at the stored Tail, here a page of
// another file.
TEST(VirtualVolumesDamage, ChainBrokenBeforeItsSizeTakesNoAppend) {
  const int32_t p = 512;
  TTempFolder folder;
  const std::string path = MakeContainer(folder, p);
  ASSERT_EQ(BreakChainOfA(path, p).size(), 4u);
  PatchFile(path, EntryAt(path, "a") + 15, Int32(ParseContainer(path).entries.at("b").page));

  auto volume = OpenVolume(path, kAfsModeReadWrite);
  const TAfsHandle handle = volume->OpenFile("a", kAfsModeReadWrite, kAfsShareRead);
  ExpectRaises<EAfs>([&] { volume->SetPosition(handle, volume->GetFileSize(handle)); },
                     "lies outside the container.");
  volume->CloseFile(handle);
  // Emptied, the file is whole again and takes bytes.
  WriteWholeEntity(volume.get(), "a", Filled(p + 3, 'n'), kAfsModeCreate);
  volume->Close();

  volume->SetMode(kAfsModeRead);
  volume->Open();
  EXPECT_EQ(ReadWholeEntity(volume.get(), "b"), Filled(p + 5, 'b'));
  EXPECT_EQ(ReadWholeEntity(volume.get(), "a"), Filled(p + 3, 'n'));
  volume->Close();
  ExpectPagesAccountedFor(ParseContainer(path), TStoredState::kLeaky);
}
