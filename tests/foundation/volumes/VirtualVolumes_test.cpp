#include "foundation/volumes/VirtualVolumes.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/volumes/ContainerChecks.h"
#include "tests/foundation/volumes/VolumesTesting.h"

using namespace volumes_testing;

namespace {

// Entry order in the directory: the table starts with one bucket and grows to
// 3, then 7 buckets; it is walked bucket by bucket, each chain from its
// newest item. Name hashes (the persistence unit's name hash): "$ROOT" 83482,
// "$FREE" 68697, "a.txt" 84100.
//   3 buckets: "$FREE" in 0, "$ROOT" in 1.
//   7 buckets: "$ROOT" in 0, "a.txt" in 2, "$FREE" in 6.

TRef<TVirtualVolume> NewVolume(const std::string& path, int32_t page_size,
                               uint8_t mode = kAfsModeReadWrite) {
  auto volume = TVirtualVolume::CreateNamed(path);
  volume->SetAllocation(page_size);
  volume->SetMode(mode);
  volume->Open();
  return volume;
}

std::string Pattern(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  uint32_t state = seed * 2654435761u + 1;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

}  // namespace

TEST(VirtualVolumes, LaysOutANewContainer) {
  TTempFolder folder;
  const std::string path = folder / "new.vfs";
  auto volume = NewVolume(path, 512);
  volume->Close();
  const std::string directory = Directory(2, Entry("$FREE", 1, 0, 1) + Entry("$ROOT", 0, 0, 0));
  EXPECT_EQ(ReadWholeFile(path),
            Header(512) + PageRecord(512, -1, -1, directory) + PageRecord(512, -1, -1));
  EXPECT_EQ(ReadWholeFile(path).size(), 13u + 2 * (512 + 8));
}

TEST(VirtualVolumes, StoresFilesAndDirectoryAcrossPagesByteForByte) {
  // P = 32: the directory (124 bytes with three entries) spans four pages.
  TTempFolder folder;
  const std::string path = folder / "small.vfs";
  auto volume = NewVolume(path, 32);
  const std::string content = "0123456789abcdefghijklmnopqrstuvwxyzABCD";  // 40 bytes
  WriteWholeEntity(volume.get(), "a.txt", content);
  volume->Close();

  // Each storing of the directory writes it into pages the stored one does
  // not use, then page 0; the replaced pages stay, zeroed, at the chain's end
  // for the next storing. Laying out stored 95 bytes in pages 0, 2, 3.
  // Making "a.txt" took page 4 and stored 124 bytes in 0, 5, 6, 7 (then 2,
  // 3). Its 33rd byte took page 8. Closing it stored the directory in 0, 2,
  // 3 and the new page 9 (then 5, 6, 7, zeroed).
  const std::string directory =
      Directory(3, Entry("$ROOT", 0, 0, 0) + Entry("a.txt", 4, 40, 8) + Entry("$FREE", 1, 0, 1));
  ASSERT_EQ(directory.size(), 124u);
  const std::string expected =
      Header(32) + PageRecord(32, 2, -1, directory.substr(0, 32)) + PageRecord(32, -1, -1) +
      PageRecord(32, 3, 0, directory.substr(32, 32)) +
      PageRecord(32, 9, 2, directory.substr(64, 32)) +
      PageRecord(32, 8, -1, content.substr(0, 32)) + PageRecord(32, 6, 9) + PageRecord(32, 7, 5) +
      PageRecord(32, -1, 6) + PageRecord(32, -1, 4, content.substr(32)) +
      PageRecord(32, 5, 3, directory.substr(96));
  EXPECT_EQ(ReadWholeFile(path), expected);

  volume->SetMode(kAfsModeRead);
  volume->Open();
  EXPECT_EQ(ReadWholeEntity(volume.get(), "A.TXT"), content);
}

TEST(VirtualVolumes, RoundTripsStreamsOfEverySize) {
  struct Case {
    int32_t page_size;
    std::vector<std::size_t> sizes;
  };
  const Case cases[] = {
      {512, {0, 1, 511, 512, 513, 3 * 512 + 5}},
      {65536, {0, 1, 65535, 65536, 65537, 3 * 1024 * 1024 + 77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page_size);
    TTempFolder folder;
    const std::string path = folder / "round.vfs";
    auto volume = NewVolume(path, c.page_size);
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      WriteWholeEntity(volume.get(), "dir/file" + std::to_string(i), Pattern(c.sizes[i], i));
    }
    volume->Close();
    ExpectPagesAccountedFor(ParseContainer(path));

    volume->SetMode(kAfsModeRead);
    volume->Open();
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      SCOPED_TRACE(c.sizes[i]);
      EXPECT_EQ(ReadWholeEntity(volume.get(), "dir/file" + std::to_string(i)),
                Pattern(c.sizes[i], i));
    }
  }
}

TEST(VirtualVolumes, WritesInPiecesAndPositionsAnywhere) {
  TTempFolder folder;
  auto volume = NewVolume(folder / "pieces.vfs", 64);
  const std::string content = Pattern(1000, 7);
  auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "p");
  file->OpenWithMode(kAfsModeReadWrite, kAfsShareRead);
  TAfsStream* stream = file->Stream();
  for (std::size_t at = 0; at < content.size(); at += 37) {
    const auto step = static_cast<int32_t>(std::min<std::size_t>(37, content.size() - at));
    stream->Write(content.data() + at, step);
  }
  EXPECT_EQ(stream->GetSize(), 1000);
  // Forward, backward, to the end, to the start, and to page boundaries.
  for (int64_t position : {500, 130, 999, 64, 128, 1000, 0, 640, 1}) {
    SCOPED_TRACE(position);
    stream->SetPosition(position);
    EXPECT_EQ(stream->GetPosition(), position);
    const auto count = static_cast<int32_t>(std::min<int64_t>(100, 1000 - position));
    std::string bytes(static_cast<std::size_t>(count), '\0');
    stream->Read(bytes.data(), count);
    EXPECT_EQ(bytes, content.substr(static_cast<std::size_t>(position), bytes.size()));
  }
  // Overwriting in the middle keeps the size.
  stream->SetPosition(60);
  stream->Write("XXXXXXXX", 8);
  EXPECT_EQ(stream->GetSize(), 1000);
  ExpectRaises<EAfs>([&] { stream->SetPosition(1001); }, "Requested index exceeds file size");
  file->Close();
  std::string expected = content;
  expected.replace(60, 8, "XXXXXXXX");
  EXPECT_EQ(ReadWholeEntity(volume.get(), "p"), expected);
}

TEST(VirtualVolumes, FullPageGetsAFollowingEmptyPage) {
  TTempFolder folder;
  const std::string path = folder / "full.vfs";
  auto volume = NewVolume(path, 512);
  const std::string content = Pattern(512, 1);
  auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "f");
  file->OpenWithMode(kAfsModeReadWrite, kAfsShareRead);
  file->Stream()->Write(content.data(), 512);
  TVirtualDescriptor* entry = volume->Descriptors()->FindByName("f");
  EXPECT_EQ(entry->Size(), 512);
  EXPECT_NE(entry->Tail(), entry->Page());
  file->Stream()->SetPosition(512);
  EXPECT_EQ(file->Stream()->Readable(), 0);
  // Beyond Size but inside the last page: whatever the page holds.
  char beyond[10];
  file->Stream()->Read(beyond, 10);
  EXPECT_EQ(std::string(beyond, 10), std::string(10, '\0'));
  file->Stream()->SetPosition(0);
  std::string back(512, '\0');
  file->Stream()->Read(back.data(), 512);
  EXPECT_EQ(back, content);
  // Across the end of the last page.
  file->Stream()->SetPosition(512);
  std::string too_far(513, '\0');
  ExpectRaises<EAfs>([&] { file->Stream()->Read(too_far.data(), 513); },
                     "Attempt to read past end of file.");
  file->Close();
  volume->Close();
  const StoredContainer stored = ParseContainer(path);
  EXPECT_EQ(stored.entries.at("f").page, 2);
  EXPECT_EQ(stored.entries.at("f").tail, 3);
  ExpectPagesAccountedFor(stored);
}

TEST(VirtualVolumes, DeleteFreesTheChainZeroedAndReusesItsLastPageFirst) {
  TTempFolder folder;
  const std::string path = folder / "reuse.vfs";
  auto volume = NewVolume(path, 512);
  WriteWholeEntity(volume.get(), "three", Pattern(2 * 512 + 100, 3));  // pages 2, 3, 4
  WriteWholeEntity(volume.get(), "keep", "kept");
  TVirtualDescriptor* three = volume->Descriptors()->FindByName("three");
  const int32_t first = three->Page();
  const int32_t last = three->Tail();
  volume->Delete("THREE");
  EXPECT_FALSE(volume->Exists("three"));
  EXPECT_EQ(volume->Descriptors()->FindByName("$FREE")->Tail(), last);
  {
    const StoredContainer stored = ParseContainer(path);
    ExpectPagesAccountedFor(stored);
    for (int32_t page = first; page <= last; ++page) {
      EXPECT_EQ(stored.Data(page), std::string(512, '\0')) << "page " << page;
    }
  }
  WriteWholeEntity(volume.get(), "new", "n");
  EXPECT_EQ(volume->Descriptors()->FindByName("new")->Page(), last);
  EXPECT_EQ(volume->Descriptors()->FindByName("$FREE")->Tail(), last - 1);
  EXPECT_EQ(ReadWholeEntity(volume.get(), "keep"), "kept");
  ExpectRaises<EAfs>([&] { volume->Delete("three"); }, "\"three\" does not exist.");
  volume->Close();
  ExpectPagesAccountedFor(ParseContainer(path));
}

TEST(VirtualVolumes, CreateModeEmptiesAFileToOnePage) {
  TTempFolder folder;
  const std::string path = folder / "trunc.vfs";
  auto volume = NewVolume(path, 512);
  WriteWholeEntity(volume.get(), "log", Pattern(1500, 4));
  TVirtualDescriptor* entry = volume->Descriptors()->FindByName("log");
  const int32_t first = entry->Page();
  const int32_t last = entry->Tail();
  auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "log");
  file->OpenWithMode(kAfsModeCreate, kAfsShareRead);
  EXPECT_EQ(file->Stream()->GetSize(), 0);
  EXPECT_EQ(entry->Page(), first);
  EXPECT_EQ(entry->Tail(), first);
  EXPECT_EQ(volume->Descriptors()->FindByName("$FREE")->Tail(), last);
  file->Close();
  ExpectPagesAccountedFor(ParseContainer(path));
  WriteWholeEntity(volume.get(), "log", "short", kAfsModeCreate);
  EXPECT_EQ(ReadWholeEntity(volume.get(), "log"), "short");
}

TEST(VirtualVolumes, NamesAreNormalisedAndCompareIgnoringCase) {
  TTempFolder folder;
  auto volume = NewVolume(folder / "names.vfs", 512);
  WriteWholeEntity(volume.get(), "Reports\\2024\\./Jan.html", "x");
  EXPECT_TRUE(volume->Exists("reports/2024/jan.HTML"));
  EXPECT_TRUE(volume->Exists("reports/x/../2024/Jan.html"));
  EXPECT_FALSE(volume->Exists("/reports/2024/jan.html"));
  ExpectRaises<EAfs>([&] { volume->OpenFile("missing", kAfsModeRead, kAfsShareRead); },
                     "Attempt to read a non-existent file.");
}

TEST(VirtualVolumes, IteratorSkipsTheVolumesOwnEntries) {
  TTempFolder folder;
  auto volume = NewVolume(folder / "iter.vfs", 512);
  WriteWholeEntity(volume.get(), "a", "1");
  WriteWholeEntity(volume.get(), "b", "22");
  std::vector<std::string> seen;
  TAfsIterator* iterator = volume->OpenIterator();
  for (iterator->First(); iterator->More(); iterator->Next()) {
    TAfsEntity* current = iterator->Current();
    EXPECT_EQ(current->Volume(), volume.get());
    TAfsDescriptor* details = iterator->Details();
    EXPECT_EQ(details->Name(), current->Name());
    EXPECT_EQ(details->Modified(), -1);
    seen.push_back(current->Name() + "=" + std::to_string(details->Size()));
  }
  volume->CloseIterator(iterator);
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"a=1", "b=2"}));
}

TEST(VirtualVolumes, RenameMovesTheEntryButNeverOntoAnother) {
  TTempFolder folder;
  const std::string path = folder / "rename.vfs";
  auto volume = NewVolume(path, 512);
  WriteWholeEntity(volume.get(), "one", "1");
  WriteWholeEntity(volume.get(), "two", "2");
  ExpectRaises<EAfs>([&] { volume->Rename("one", "TWO"); }, "\"TWO\" already exists.");
  ExpectRaises<EAfs>([&] { volume->Rename("none", "x"); }, "\"none\" does not exist.");
  EXPECT_EQ(ReadWholeEntity(volume.get(), "one"), "1");
  EXPECT_EQ(ReadWholeEntity(volume.get(), "two"), "2");
  volume->Rename("one", "sub\\three");
  EXPECT_FALSE(volume->Exists("one"));
  volume->Close();
  // Stored at once (WriteThrough).
  EXPECT_EQ(ParseContainer(path).entries.count("sub/three"), 1u);
  volume->Open();
  EXPECT_EQ(ReadWholeEntity(volume.get(), "sub/three"), "1");
}

TEST(VirtualVolumes, PageSizeIsFixedOnceTheContainerHoldsData) {
  TTempFolder folder;
  const std::string path = folder / "size.vfs";
  auto fresh = TVirtualVolume::CreateNamed(path);
  EXPECT_EQ(fresh->GetAllocation(), 512);
  fresh->SetAllocation(1024);
  fresh->SetMode(kAfsModeReadWrite);
  fresh->Open();
  EXPECT_EQ(ReadWholeFile(path).substr(9, 4), Int32(1024));
  ExpectRaises<EAfs>([&] { fresh->SetAllocation(2048); },
                     "Cannot set page size on established volume.");
  fresh->Close();
  ExpectRaises<EAfs>([&] { fresh->SetAllocation(2048); },
                     "Cannot set page size on established volume.");

  // A new volume on the existing container refuses too, and takes the page
  // size from the header.
  auto again = TVirtualVolume::CreateNamed(path);
  ExpectRaises<EAfs>([&] { again->SetAllocation(2048); },
                     "Cannot set page size on established volume.");
  again->Open();
  EXPECT_EQ(again->GetAllocation(), 1024);
  ExpectRaises<EAfs>([&] { again->SetAllocation(0); }, "Page size must be above 0.");
  // No larger pages than a container's header may hold.
  ExpectRaises<EAfs>([&] { TVirtualVolume::CreateNamed(folder / "big.vfs")->SetAllocation(65537); },
                     "Page size must not exceed 65536.");
}

TEST(VirtualVolumes, OpensNestedAndLaysOutAgainInCreateMode) {
  TTempFolder folder;
  const std::string path = folder / "nest.vfs";
  auto volume = NewVolume(path, 512);
  WriteWholeEntity(volume.get(), "a", "1");
  volume->Open();
  EXPECT_EQ(volume->OpenCount(), 2);
  volume->Close();
  EXPECT_TRUE(volume->Exists("a"));
  volume->Close();
  EXPECT_EQ(volume->OpenCount(), 0);
  EXPECT_FALSE(volume->Exists("a"));  // the directory is forgotten

  volume->SetMode(kAfsModeCreate);
  volume->Open();
  EXPECT_FALSE(volume->Exists("a"));
  volume->Close();
  EXPECT_EQ(ReadWholeFile(path).size(), 13u + 2 * (512 + 8));
  EXPECT_TRUE(volume->VolumeExists());
  volume->DeleteVolume();
  EXPECT_FALSE(volume->VolumeExists());
}

TEST(VirtualVolumes, ReadModeNeedsTheContainer) {
  TTempFolder folder;
  auto volume = TVirtualVolume::CreateNamed(folder / "absent.vfs");
  ExpectRaises<EAfs>([&] { volume->Open(); }, "absent.vfs]");
  EXPECT_EQ(volume->OpenCount(), 0);
  EXPECT_FALSE(volume->VolumeExists());
}

TEST(VirtualVolumes, WithoutWriteThroughTheDirectoryWaitsForClose) {
  TTempFolder folder;
  const std::string path = folder / "late.vfs";
  auto volume = NewVolume(path, 512);
  volume->SetWriteThrough(false);
  WriteWholeEntity(volume.get(), "a", "1");
  EXPECT_TRUE(volume->Dirty());
  EXPECT_EQ(ParseContainer(path).entries.count("a"), 0u);
  volume->Close();
  EXPECT_EQ(ParseContainer(path).entries.count("a"), 1u);
}

// Without write-through a new file's first page waits in its handle and goes
// out in one write: its own reads, a second handle and the volume's closing
// each see it whole, also after the handle moved back inside it.
TEST(VirtualVolumes, WithoutWriteThroughANewFilesHeldPageIsSeenByEveryReader) {
  TTempFolder folder;
  const std::string path = folder / "held.vfs";
  auto volume = NewVolume(path, 64);
  volume->SetWriteThrough(false);
  auto writer = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "a");
  writer->OpenWithMode(kAfsModeCreate, kAfsShareRead);
  auto& stream = *writer->Stream();
  stream.Write("header..", 8);
  stream.SetPosition(2);
  stream.Write("XY", 2);
  stream.SetPosition(0);
  std::string own(8, '\0');
  stream.Read(own.data(), 8);
  EXPECT_EQ(own, "heXYer..");
  EXPECT_EQ(ReadWholeEntity(volume.get(), "a"), "heXYer..");
  const std::string rest = Pattern(100, 7);  // on into further pages
  stream.Write(rest.data(), static_cast<int32_t>(rest.size()));
  writer->Close();
  EXPECT_EQ(ReadWholeEntity(volume.get(), "a"), "heXYer.." + rest);

  auto open = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "b");
  open->OpenWithMode(kAfsModeCreate, kAfsShareRead);
  open->Stream()->Write("kept", 4);
  volume->Close();  // with "b" still open
  open->Close();
  ExpectPagesAccountedFor(ParseContainer(path));
  volume->SetMode(kAfsModeRead);
  volume->Open();
  EXPECT_EQ(ReadWholeEntity(volume.get(), "b"), "kept");
  EXPECT_EQ(ReadWholeEntity(volume.get(), "a"), "heXYer.." + rest);
}

TEST(VirtualVolumes, FixedAnswers) {
  auto volume = MakeRef<TVirtualVolume>();
  EXPECT_EQ(volume->GetSignature(), "QVFS");
  EXPECT_EQ(volume->GetVersion(), 1);
  EXPECT_EQ(volume->GetBaseOffset(), 0);
  EXPECT_EQ(volume->GetDelimiter(), "\\");
  EXPECT_EQ(volume->GetFileModified(0), -1);
  EXPECT_TRUE(volume->WriteThrough());
  ExpectRaises<EAfs>([&] { volume->Deallocate(2); }, "Unimplemented");
}

// The stored free stack and directory agree with the pages in use after every
// step; while a handle is still open no page is in two places, also when
// writing the directory itself takes pages.
TEST(VirtualVolumes, StoredStateNeverHoldsAPageTwiceWhileFilesGrow) {
  TTempFolder folder;
  const std::string path = folder / "steady.vfs";
  auto volume = NewVolume(path, 64);
  WriteWholeEntity(volume.get(), "big", Pattern(64 * 12, 1));
  volume->Delete("big");  // thirteen pages on the stack
  ExpectPagesAccountedFor(ParseContainer(path));

  auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "growing");
  file->OpenWithMode(kAfsModeReadWrite, kAfsShareRead);
  const std::string chunk = Pattern(64 * 3, 2);
  file->Stream()->Write(chunk.data(), static_cast<int32_t>(chunk.size()));
  {
    SCOPED_TRACE("handle still open");
    ExpectPagesAccountedFor(ParseContainer(path), TStoredState::kUnsettled);
  }
  // Long names make the directory outgrow its chain, taking stack pages
  // after "$FREE" was written out.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const TAfsHandle handle = volume->OpenFile(std::string(60, static_cast<char>('a' + i)),
                                               kAfsModeReadWrite, kAfsShareRead);
    ExpectPagesAccountedFor(ParseContainer(path), TStoredState::kUnsettled);
    volume->CloseFile(handle);
  }
  file->Close();
  volume->Close();
  ExpectPagesAccountedFor(ParseContainer(path));
  volume->Open();
  EXPECT_EQ(ReadWholeEntity(volume.get(), "growing"), chunk);
}

// The volume's own entries cannot be reached as files, and a file with an
// open handle is neither deleted nor emptied under it.
TEST(VirtualVolumes, RefusesReservedNamesAndChangesUnderOpenHandles) {
  TTempFolder folder;
  const std::string path = folder / "guard.vfs";
  auto volume = NewVolume(path, 512);
  WriteWholeEntity(volume.get(), "kept", Pattern(1500, 5));
  const std::vector<std::function<void()>> reserved = {
      [&] { volume->Delete("$FREE"); },
      [&] { volume->Delete("$root"); },
      [&] { volume->Rename("$FREE", "x"); },
      [&] { volume->Rename("kept", "$Root"); },
      [&] { volume->OpenFile("$free", kAfsModeReadWrite, kAfsShareRead); },
      [&] { volume->OpenFile("./$ROOT", kAfsModeRead, kAfsShareRead); },
  };
  for (std::size_t i = 0; i < reserved.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectRaises<EAfs>(reserved[i], "is reserved.");
  }

  const TAfsHandle reader = volume->OpenFile("kept", kAfsModeRead, kAfsShareRead);
  ExpectRaises<EAfs>([&] { volume->Delete("KEPT"); }, "\"kept\" is open.");
  ExpectRaises<EAfs>([&] { volume->OpenFile("kept", kAfsModeCreate, kAfsShareRead); },
                     "\"kept\" is open.");
  volume->CloseFile(reader);
  volume->Close();
  const StoredContainer stored = ParseContainer(path);
  EXPECT_EQ(stored.entries.at("kept").size, 1500);
  EXPECT_EQ(stored.entries.at("$FREE").page, 1);
  EXPECT_EQ(stored.entries.count("$ROOT"), 1u);
  ExpectPagesAccountedFor(stored);

  volume->Open();
  {
    // An entity released while open gives its handle back.
    auto dropped = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "kept");
    dropped->OpenWithMode(kAfsModeRead, kAfsShareRead);
  }
  EXPECT_EQ(volume->Files()->Count(), 0);
  volume->Delete("kept");
  EXPECT_FALSE(volume->Exists("kept"));
}

// Storages keep their header in the file with the empty name.
TEST(VirtualVolumes, EmptyNameIsAFileLikeAnyOther) {
  TTempFolder folder;
  const std::string path = folder / "header.vfs";
  auto volume = NewVolume(path, 512);
  WriteWholeEntity(volume.get(), "", "header");
  WriteWholeEntity(volume.get(), "other", "o");
  EXPECT_TRUE(volume->Exists(""));
  EXPECT_EQ(ReadWholeEntity(volume.get(), ""), "header");
  volume->Close();
  EXPECT_EQ(ParseContainer(path).entries.at("").size, 6);
}

TEST(VirtualVolumes, ReleasingAnOpenVolumeStoresItsDirectory) {
  TTempFolder folder;
  const std::string path = folder / "released.vfs";
  {
    auto volume = NewVolume(path, 512);
    volume->SetWriteThrough(false);
    volume->Open();  // opened twice, closed never
    WriteWholeEntity(volume.get(), "late", "stored when released");
  }
  const StoredContainer stored = ParseContainer(path);
  EXPECT_EQ(stored.entries.at("late").size, 20);
  ExpectPagesAccountedFor(stored);
}

// Neither the bytes nor the name of a deleted file stay in the container, also
// when the directory shrinks and when it was read from the file first.
TEST(VirtualVolumes, DeletedFilesLeaveNoTrace) {
  TTempFolder folder;
  const std::string path = folder / "trace.vfs";
  auto volume = NewVolume(path, 64);
  WriteWholeEntity(volume.get(), "kept", "KEPT");
  WriteWholeEntity(volume.get(), "secret-name-one", "secret content one");
  volume->Close();
  volume->Open();
  WriteWholeEntity(volume.get(), "secret-name-two", std::string(200, 'S'));
  volume->Delete("secret-name-one");
  volume->Delete("Secret-Name-Two");
  volume->Close();
  const std::string bytes = ReadWholeFile(path);
  for (const char* trace : {"secret-name", "secret content", "SSSS"}) {
    EXPECT_EQ(bytes.find(trace), std::string::npos) << trace;
  }
  EXPECT_NE(bytes.find("kept"), std::string::npos);
  const StoredContainer stored = ParseContainer(path);
  EXPECT_EQ(stored.directory_rest, std::string(stored.directory_rest.size(), '\0'));
  ExpectPagesAccountedFor(stored);
}

// Every storing writes the directory apart from the stored one: it takes
// turns between two sets of pages, so storing it again and again neither
// grows the container nor leaves a page unaccounted for.
TEST(VirtualVolumes, RestoringTheDirectoryTakesTurnsBetweenTwoSetsOfPages) {
  TTempFolder folder;
  const std::string path = folder / "turns.vfs";
  auto volume = NewVolume(path, 64);
  for (int i = 0; i < 8; ++i) WriteWholeEntity(volume.get(), "file" + std::to_string(i), "x");
  volume->Rename("file0", "renamed");
  const int32_t pages = ParseContainer(path).page_count;
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    volume->Rename(i % 2 ? "file0" : "renamed", i % 2 ? "renamed" : "file0");
    const StoredContainer stored = ParseContainer(path);
    EXPECT_EQ(stored.page_count, pages);
    ExpectPagesAccountedFor(stored);
    if (::testing::Test::HasFailure()) break;
  }
  volume->Close();
  volume->SetMode(kAfsModeRead);
  volume->Open();
  EXPECT_EQ(ReadWholeEntity(volume.get(), "renamed"), "x");
}

namespace {

// A volume whose every page taken adds a long entry to its directory, so
// that writing the directory never settles.
class TGrowingVolume : public TVirtualVolume {
 public:
  bool grow = false;

  int32_t Allocate() override {
    const int32_t page = TVirtualVolume::Allocate();
    if (grow) Descriptors()->ForceByName("grown" + std::to_string(++added_) + std::string(300, 'g'));
    return page;
  }

 private:
  int added_ = 0;
};

}  // namespace

TEST(VirtualVolumes, DirectoryThatNeverSettlesRaises) {
  TTempFolder folder;
  auto volume = MakeRef<TGrowingVolume>();
  volume->SetName(folder / "unsettled.vfs");
  volume->SetAllocation(64);
  volume->SetMode(kAfsModeReadWrite);
  volume->Open();
  // Free pages, so that the directory grows a page at a time.
  WriteWholeEntity(volume.get(), "freed", Pattern(64 * 40, 9));
  volume->Delete("freed");
  ExpectRaises<EAfs>(
      [&] {
        volume->grow = true;
        volume->OpenFile("x", kAfsModeCreate, kAfsShareRead);
      },
      "The directory kept changing while it was stored.");
  volume->grow = false;
}
