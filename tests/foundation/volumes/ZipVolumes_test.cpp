/*
 * Checks a read-only volume over a zip archive, both with archives assembled in memory and with
 * stored ones made by common tools. Archive bytes are written to a temporary file, the volume's
 * Open reads the directory at the end of it, and entries are then read by name through entities,
 * streams or raw handles. The tests separate two stages of failure: a broken directory must stop
 * Open and leave no entries, while a damaged or unsupported entry raises only when it is opened or
 * read. The last tests cover changes the volume refuses and names that would climb out of a
 * folder.
 */
#include "tests/TestData.h"
#include "foundation/volumes/ZipVolumes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/support/AdvDates.h"
#include "foundation/volumes/WindowsVolumes.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/foundation/volumes/ZipTesting.h"

using namespace volumes_testing;
using namespace zip_testing;

namespace {

// The text is the same on every run, and each line differs from the others, so a wrong position
// shows in the content. The remainder keeps the last part of the address below 250. A line has 25
// fixed bytes plus its numbers, so 20,000 lines make 640,090 bytes.
std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "192.0.2." + std::to_string(i % 250) + " GET /page/" + std::to_string(i) + " 200\r\n";
  return text;
}

// The archives of data/zip, written by common tools (see the README there).
std::string FixturePath(const std::string& name) {
  const std::filesystem::path folder = TestDataFolder() / "foundation/volumes";
  return (folder / "data/zip" / name).string();
}

// The access.log of those archives.
std::string FixtureLog() {
  // This has to match the archived file byte for byte. The index also serves as the minute, which
  // is why there are 60 lines, and the last number runs from 1000 to 1413. The longest line has 59
  // characters and fits the buffer.
  std::string text;
  char line[100];
  for (int i = 0; i < 60; ++i) {
    std::snprintf(line, sizeof line, "2004-02-29 13:%02d:07 192.0.2.%d GET /page/%d.html 200 %d\r\n",
                  i, i, i, 1000 + i * 7);
    text += line;
  }
  return text;
}

// An archive written to a temporary folder and opened as a volume.
class TArchive {
 public:
  // The constructor does not call Open. Tests do so themselves, which lets them catch what a bad
  // archive raises.
  explicit TArchive(const std::string& bytes) : path_(folder_ / "logs.zip") {
    WriteWholeFile(path_, bytes);
    volume_ = TZipVolume::CreateNamed(path_);
  }
  const std::string& Path() const { return path_; }
  TZipVolume& Volume() { return *volume_; }
  std::string Folder(const std::string& name) const { return folder_ / name; }

  // The whole entry read through an entity's stream.
  std::string ReadEntry(const std::string& name) { return ReadWholeEntity(volume_.get(), name); }

  std::vector<std::string> Names() { return EntityNames(volume_.get()); }

 private:
  // The order of these members matters: the path is built from the folder, and on destruction the
  // volume goes first, before the folder that holds its file.
  TTempFolder folder_;
  std::string path_;
  TRef<TZipVolume> volume_;
};

}  // namespace

TEST(ZipVolumes, ReadsEntriesOfEveryCommonForm) {
  const std::string big = Lines(40000);  // deflated beyond several 64 KB buffers
  struct Case {
    const char* label;
    TZipLayout layout;
  };
  // A trailing "true" in a case sets zip64_end of the layout, which adds the Zip64 end record and
  // its locator. The entry's own zip64 flag changes only that entry's fields, so both are set
  // together here.
  const std::vector<Case> cases = {
      {"deflated", {{{.name = "access.log", .content = big}}}},
      {"stored", {{{.name = "access.log", .content = big, .method = 0}}}},
      {"data descriptor", {{{.name = "access.log", .content = big, .descriptor = true}}}},
      {"stored with data descriptor",
       {{{.name = "access.log", .content = big, .method = 0, .descriptor = true}}}},
      {"zip64 fields and end records",
       {{{.name = "access.log", .content = big, .zip64 = true}}, true}},
      {"zip64 block after another extra block",
       {{{.name = "access.log", .content = big, .zip64 = true, .timestamp_block = true}}, true}},
      {"zip64 with data descriptor",
       {{{.name = "access.log", .content = big, .descriptor = true, .zip64 = true}}, true}},
      {"empty entry", {{{.name = "access.log", .content = ""}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TZipLayout layout = c.layout;
    // A second entry shows that the reader finds its way past the first one's data, extra blocks
    // and descriptor.
    layout.entries.push_back({.name = "notes.txt", .content = "after", .method = 0});
    // The comment is 17 bytes long, so the end record starts 39 bytes before the end of the file
    // and not at the usual 22. The reader has to search for it.
    layout.comment = "made for the test";
    TArchive archive(BuildZip(layout));
    archive.Volume().Open();
    EXPECT_EQ(archive.Names(), (std::vector<std::string>{"access.log", "notes.txt"}));
    // The expected text is taken from the layout, so the check also holds for the empty entry.
    EXPECT_EQ(archive.ReadEntry("access.log"), layout.entries[0].content);
    EXPECT_EQ(archive.ReadEntry("notes.txt"), "after");
    archive.Volume().Close();
  }
}

TEST(ZipVolumes, ReadsArchivesOfCommonTools) {
  const std::string log = FixtureLog();
  const std::vector<std::string> all = {"access.log", "ACCESS.LOG", "notes.txt"};
  for (const char* name : {"plain.zip", "streamed.zip", "zip64.zip", "zip64-streamed.zip"}) {
    SCOPED_TRACE(name);
    TArchive archive(ReadWholeFile(FixturePath(name)));
    archive.Volume().Open();
    // The last archive has no ACCESS.LOG. In the others, two names that differ only in case must
    // stay two entries with their own contents.
    const bool twins = std::string(name) != "zip64-streamed.zip";
    const std::vector<std::string> names =
        twins ? all : std::vector<std::string>{"access.log", "notes.txt"};
    EXPECT_EQ(archive.Names(), names);
    EXPECT_EQ(archive.ReadEntry("access.log"), log);
    EXPECT_EQ(archive.ReadEntry("notes.txt"), "stored, not compressed\n");
    if (twins) {
      EXPECT_EQ(archive.ReadEntry("ACCESS.LOG"), "upper case twin\r\n");
    }
    auto file = TAfsEntity::CreateOn<TAfsFile>(&archive.Volume(), "access.log");
    file->OpenWithMode(kAfsModeRead, kAfsShareRead);
    // Times are days with a fraction: 13:45:30 is 49,530 seconds, or about 0.57326 of a day. The
    // tolerance of 1e-6 day is less than a tenth of a second.
    EXPECT_NEAR(file->GetModified(), DateEncode(2004, 2, 29) + (13 * 3600 + 45 * 60 + 30) / 86400.0,
                1e-6);
    file->Close();
  }
}

TEST(ZipVolumes, IteratorDetailsAndEntryTimes) {
  TArchive archive(BuildZip({{{.name = "a.log", .content = "12345"}}}));
  archive.Volume().Open();
  TAfsIterator* iterator = archive.Volume().OpenIterator();
  iterator->First();
  ASSERT_TRUE(iterator->More());
  TAfsDescriptor* details = iterator->Details();
  EXPECT_EQ(details->Name(), "a.log");
  EXPECT_EQ(details->Size(), 5);
  // The date and time are the defaults of the entry plan. Zip stores seconds in steps of two, and
  // 30 is even, so nothing is lost.
  const double expected = DateEncode(2004, 2, 29) + (13 * 3600 + 45 * 60 + 30) / 86400.0;
  EXPECT_NEAR(details->Modified(), expected, 1e-6);
  iterator->Next();
  EXPECT_FALSE(iterator->More());
  archive.Volume().CloseIterator(iterator);

  auto file = TAfsEntity::CreateOn<TAfsFile>(&archive.Volume(), "a.log");
  file->OpenWithMode(kAfsModeRead, kAfsShareRead);
  EXPECT_NEAR(file->GetModified(), expected, 1e-6);
  EXPECT_EQ(file->Stream()->GetSize(), 5);
  file->Close();
}

TEST(ZipVolumes, HeaderCopiesCarryEveryField) {
  const std::string text = Lines(30);
  TArchive archive(BuildZip({{{.name = "a.log", .content = text, .zip64 = true}}, true}));
  archive.Volume().Open();
  // The entry belongs to the volume, while the clone below is a separate object that is compared
  // with it.
  const TCentralFileHeader& entry = *archive.Volume().GetEntry(0);
  TRef<TCentralFileHeader> copy(AdvClone(&entry));
  EXPECT_EQ(copy->Signature(), kZipCentralHeaderSignature);
  EXPECT_EQ(copy->FileName(), "a.log");
  EXPECT_EQ(copy->Extra(), entry.Extra());
  // With Zip64, the 32-bit fields hold only the marker 0xFFFFFFFF, and the real values come from
  // the extra block. A copy must carry both, so the plain accessors still give the real size and
  // offset. The offset is 0 because the entry opens the archive.
  EXPECT_EQ(copy->CompressedSize32(), 0xFFFFFFFFu);
  EXPECT_EQ(copy->UncompressedSize(), static_cast<int64_t>(text.size()));
  EXPECT_EQ(copy->CompressedSize(), entry.CompressedSize());
  EXPECT_EQ(copy->Crc32(), entry.Crc32());
  EXPECT_EQ(copy->DosDateTime(), entry.DosDateTime());
  EXPECT_EQ(copy->LocalHeaderOffset32(), 0xFFFFFFFFu);
  EXPECT_EQ(copy->LocalHeaderOffset(), 0);
  EXPECT_EQ(copy->VersionMadeBy(), entry.VersionMadeBy());

  // A local header takes the fields the two share; another record refuses.
  auto local = MakeRef<TLocalFileHeader>();
  local->Assign(&entry);
  EXPECT_EQ(local->FileName(), "a.log");
  EXPECT_EQ(local->UncompressedSize(), static_cast<int64_t>(text.size()));
  EXPECT_THROW(copy->Assign(MakeRef<TEndOfCentralDir>().get()), EAdvAssign);
}

TEST(ZipVolumes, NamesAreMatchedExactlyAndTheLastDuplicateWins) {
  TArchive archive(BuildZip({{
      {.name = "LOG.TXT", .content = "upper"},
      {.name = "log.txt", .content = "lower", .method = 0},
      {.name = "Log.txt", .content = "first"},
      {.name = "Log.txt", .content = "second"},
  }}));
  archive.Volume().Open();
  EXPECT_EQ(archive.ReadEntry("LOG.TXT"), "upper");
  EXPECT_EQ(archive.ReadEntry("log.txt"), "lower");
  EXPECT_EQ(archive.ReadEntry("Log.txt"), "second");
  // No entry is spelled this way, though four match it when case is ignored.
  EXPECT_FALSE(archive.Volume().Exists("log.TXT"));
  ExpectRaises<EAfs>([&] { archive.ReadEntry("log.TXT"); }, "File not found");
}

TEST(ZipVolumes, PositioningBackwardsDecodesAgainFromTheStart) {
  const std::string big = Lines(20000);
  // Stored and deflated entries take different ways to a position, so both must give the same
  // results.
  for (uint16_t method : {uint16_t{0}, uint16_t{8}}) {
    SCOPED_TRACE(method);
    TArchive archive(BuildZip({{{.name = "big.log", .content = big, .method = method}}}));
    archive.Volume().Open();
    auto file = TAfsEntity::CreateOn<TAfsFile>(&archive.Volume(), "big.log");
    file->OpenWithMode(kAfsModeRead, kAfsShareRead);
    TAfsStream* stream = file->Stream();
    std::string part(100000, '\0');
    // This reads beyond the first 64 KB, so the next step goes back to data that a buffer of that
    // size no longer holds. A deflate stream cannot be run backwards and has to be decoded again
    // from its start.
    stream->Read(part.data(), 100000);
    EXPECT_EQ(stream->GetPosition(), 100000);
    stream->SetPosition(10);
    EXPECT_EQ(stream->GetPosition(), 10);
    std::string again(50, '\0');
    stream->Read(again.data(), 50);
    EXPECT_EQ(again, big.substr(10, 50));
    // Moving from 60 to 300,000 skips data that was never asked for. Of the 640,090 bytes, 340,090
    // are then left to read.
    stream->SetPosition(300000);
    EXPECT_EQ(stream->Readable(), static_cast<int64_t>(big.size()) - 300000);
    std::string rest(static_cast<size_t>(stream->Readable()), '\0');
    // This read reaches the end of the entry, where a CRC error can be raised. None may appear
    // here, although the position went back in between.
    stream->Read(rest.data(), static_cast<int32_t>(rest.size()));
    EXPECT_EQ(rest, big.substr(300000));
    file->Close();
  }
}

TEST(ZipVolumes, DamagedEntriesFailWhenRead) {
  const std::string text = Lines(500);
  std::string flipped = text;
  // One changed bit keeps the length the same, so only the checksum can reveal it.
  flipped[100] ^= 0x20;
  struct Case {
    const char* label;
    TZipEntryPlan plan;
    const char* error;
  };
  // BuildZip computes the CRC and the full size from "content" even when "data" replaces the
  // stored bytes, which is how each mismatch arises. Bytes of 0xFF are invalid from the start,
  // since their low bits announce a deflate block type that is reserved.
  const std::vector<Case> cases = {
      {"recorded CRC differs",
       {.name = "e", .content = text, .recorded_crc = 0x12345678},
       "CRC error"},
      {"stored bytes changed",
       {.name = "e", .content = text, .method = 0, .data = flipped},
       "CRC error"},
      {"deflate data cut short",
       {.name = "e", .content = text, .data = RawDeflate(text).substr(0, 40)},
       "Unexpected end of compressed data"},
      {"stored data shorter than its size",
       {.name = "e", .content = text, .method = 0, .data = text.substr(0, 10)},
       "Unexpected end of archive data"},
      {"not deflate data",
       {.name = "e", .content = text, .data = std::string(64, '\xFF')},
       "data error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TArchive archive(BuildZip({{c.plan}}));
    // Open stands outside the try block: damage in an entry's data must not keep the archive from
    // opening.
    archive.Volume().Open();
    try {
      archive.ReadEntry("e");
      ADD_FAILURE() << "nothing raised";
    } catch (const EAdvanced& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
  }
}

TEST(ZipVolumes, NeverYieldsMoreThanTheRecordedSize) {
  // The deflate data holds 100,000 bytes; the record claims 10.
  const std::string plain(100000, 'A');
  // Only the recorded size is changed. The compressed data and the CRC still belong to all 100,000
  // bytes.
  TArchive archive(BuildZip({{{.name = "bomb", .content = plain, .recorded_size = 10}}}));
  archive.Volume().Open();
  auto file = TAfsEntity::CreateOn<TAfsFile>(&archive.Volume(), "bomb");
  file->OpenWithMode(kAfsModeRead, kAfsShareRead);
  EXPECT_EQ(file->Stream()->Readable(), 10);
  std::string buffer(11, '\0');
  // The refused read must leave the position at 0. Otherwise the next read of 10 bytes would fail
  // with this same error and not with the CRC error.
  ExpectRaises<EAfs>([&] { file->Stream()->Read(buffer.data(), 11); }, "Read past end of file.");
  // The ten bytes themselves come out, and their CRC is not the recorded one.
  ExpectRaises<EAfs>([&] { file->Stream()->Read(buffer.data(), 10); }, "CRC error");
  file->Close();
}

TEST(ZipVolumes, InvalidArchivesFailToOpenWithTheirReason) {
  const std::string good = BuildZip({{{.name = "a.log", .content = Lines(50)},
                                      {.name = "b.log", .content = Lines(60), .zip64 = true}},
                                     true});
  // A digital signature record big enough to be taken for a second entry.
  const std::string signature = Le(0x05054B50, 4) + Le(60, 2) + std::string(60, '\0');
  struct Case {
    const char* label;
    std::string bytes;
    const char* error;
  };
  std::vector<Case> cases = {
      {"not an archive", "This is a plain text log file, not an archive at all.", ""},
      {"empty file", "", ""},
      {"digital signature where an entry should be",
       BuildZip({{{.name = "a", .content = "x"}}, false, "", signature, 2}), "Digital signature"},
      {"more entries than the directory holds",
       BuildZip({{{.name = "a", .content = "x"}}, false, "", "", 40}), ""},
  };
  // Cut anywhere in the directory or end records, the archive loses its end.
  for (size_t cut : {size_t{1}, size_t{21}, size_t{22}, size_t{60}, size_t{100}, size_t{150}}) {
    cases.push_back({"truncated", good.substr(0, good.size() - cut), ""});
  }
  // A locator that points at no Zip64 end record.
  std::string bad_locator = good;
  // The archive has no comment, so its last 22 bytes are the end record and the 20 before them the
  // locator. Within the locator, the record's offset follows the signature and a disk number of 4
  // bytes each, hence the 8 below.
  const size_t locator = bad_locator.size() - 22 - 20;
  bad_locator.replace(locator + 8, 8, Le(3, 8));
  cases.push_back({"zip64 locator leads nowhere", bad_locator, "Zip64 locator"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TArchive archive(c.bytes);
    // A case without its own error text expects the general message about the directory structure.
    const std::string expected =
        *c.error ? c.error : "Invalid signature while reading directory structure.";
    try {
      archive.Volume().Open();
      ADD_FAILURE() << "opened";
    } catch (const EAfs& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
    // Entries read before the failure must not remain: in the digital signature case, the first
    // entry is well formed and still has to go.
    EXPECT_EQ(archive.Volume().Entries()->Count(), 0);
  }
}

namespace {

// Opens the archive and reads every entry to its end; true when it opened.
// Whatever fails must fail with the system's own errors.
bool OpenAndReadAll(const std::string& path) {
  // Errors outside the caught classes pass through and fail the calling test. The result tells
  // only whether Open succeeded, so an archive with damaged entries still counts as opened.
  auto volume = TZipVolume::CreateNamed(path);
  try {
    volume->Open();
  } catch (const EAfs&) {
    return false;
  }
  std::string chunk(4096, '\0');
  for (int32_t i = 0; i < volume->Entries()->Count(); ++i) {
    // The handle is declared outside the try block so that a file whose reading fails can still be
    // closed. It stays 0 when OpenFile itself raises, and then there is nothing to close.
    TAfsHandle handle = 0;
    try {
      handle = volume->OpenFile(volume->GetEntry(i)->FileName(), kAfsModeRead, kAfsShareRead);
      // The last step reads only what is left: 5,000 bytes are read as 4,096 and then 904. An
      // empty entry is opened and closed without a read.
      for (int64_t left = volume->GetFileSize(handle); left > 0; left -= 4096) {
        volume->Read(handle, chunk.data(), static_cast<int32_t>(std::min<int64_t>(left, 4096)));
      }
    } catch (const EAdvanced&) {
      // A damaged entry fails on its own.
    }
    if (handle) volume->CloseFile(handle);
  }
  return true;
}

}  // namespace

// Every byte of a real archive flipped, and the archive cut at every length:
// each opens and reads, or fails with the system's own error, in bounded
// memory and time. The file is changed in place, one byte at a time.
TEST(ZipVolumes, SurvivesEveryFlippedOrCutByte) {
  const std::string original = ReadWholeFile(FixturePath("streamed.zip"));
  TTempFolder folder;
  const std::string path = folder / "damaged.zip";
  WriteWholeFile(path, original);
  int opened = 0;
  {
    // Opening for both input and output keeps the existing content. The enclosing block closes the
    // stream before the file is resized below.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    for (size_t at = 0; at < original.size(); ++at) {
      // The mask is not zero, so the byte always changes; four of its bits are turned.
      const char flipped = static_cast<char>(original[at] ^ 0xA5);
      // The volume opens the file on its own and would not see a byte still held in this stream's
      // buffer, hence the flush.
      file.seekp(static_cast<std::streamoff>(at)).write(&flipped, 1).flush();
      opened += OpenAndReadAll(path);
      // Putting the byte back keeps the damage to one byte at a time and leaves the file whole for
      // the cuts that follow.
      file.seekp(static_cast<std::streamoff>(at)).write(&original[at], 1).flush();
    }
  }
  // Flips in the data of an entry leave the directory readable.
  EXPECT_GT(opened, 100);
  // The sizes run from one byte less than the original down to 0. The file only ever shrinks, so
  // it need not be written again. Every cut takes away part of the end record, so none of these
  // may open.
  for (size_t size = original.size(); size-- > 0;) {
    std::filesystem::resize_file(path, size);
    EXPECT_FALSE(OpenAndReadAll(path)) << size;
  }
}

TEST(ZipVolumes, LocalHeaderMustStandWhereTheDirectorySays) {
  std::string bytes = BuildZip({{{.name = "a.log", .content = Lines(20)}}});
  // This is the first byte of the local header's signature. Open still succeeds because it relies
  // on the directory, and the mismatch appears when the entry is read.
  bytes[0] = 'X';
  TArchive archive(bytes);
  archive.Volume().Open();
  ExpectRaises<EAfs>([&] { archive.ReadEntry("a.log"); }, "Local header signature mismatch");
}

TEST(ZipVolumes, RefusesWhatItCannotReadOrChange) {
  // BuildZip compresses only method 8, so the entry with method 12 holds plain bytes, which do not
  // matter as it is refused before decoding. Bit 0 of the flags marks an entry as encrypted.
  TArchive archive(BuildZip({{{.name = "a", .content = "x"},
                              {.name = "bzip2", .content = "x", .method = 12},
                              {.name = "secret", .content = "x", .flags = 1}}}));
  archive.Volume().Open();
  TZipVolume& volume = archive.Volume();
  ExpectRaises<EAfs>([&] { archive.ReadEntry("bzip2"); }, "Unsupported compression method 12");
  ExpectRaises<EAfs>([&] { archive.ReadEntry("secret"); }, "Encrypted entries are not supported");
  ExpectRaises<EAfs>([&] { volume.Format(); }, "(TZipVolume.Format): Not supported");
  ExpectRaises<EAfs>([&] { volume.DeleteVolume(); }, "(TZipVolume.Delete): Not supported");
  ExpectRaises<EAfs>([&] { volume.Rename("a", "b"); }, "(TZipVolume.Rename): Not supported");
  ExpectRaises<EAfs>([&] { volume.Delete("a"); }, "(TZipVolume.Delete): Not supported");
  // The handle is a valid one, so the refusals below are about changing the archive and not about
  // a bad handle.
  const TAfsHandle handle = volume.OpenFile("a", kAfsModeRead, kAfsShareRead);
  ExpectRaises<EAfs>([&] { volume.Write(handle, "y", 1); }, "(TZipVolume.Write): Not supported");
  ExpectRaises<EAfs>([&] { volume.SetFileModified(handle, 1.0); }, "SetModified");
  volume.CloseFile(handle);
  EXPECT_TRUE(volume.VolumeExists());
  // The refused DeleteVolume must have left the archive file in place.
  EXPECT_TRUE(std::filesystem::exists(archive.Path()));
}

TEST(ZipVolumes, EntryNamesNeverBecomePathsOutsideAFolder) {
  // Entries copied from an archive into a folder volume: a name that climbs
  // out of the folder is refused there, and nothing is written outside.
  TArchive archive(BuildZip({{{.name = "../evil", .content = "owned"},
                              {.name = "/tmp/evil-absolute", .content = "owned"},
                              {.name = "good.log", .content = "fine"}}}));
  archive.Volume().Open();
  EXPECT_EQ(archive.ReadEntry("../evil"), "owned");  // readable as data
  // The folder does not exist until the target volume is opened, and it lies one level below the
  // temporary folder, so "../evil" would land beside the archive.
  const std::string target_folder = archive.Folder("out/");
  auto target = TWindowsVolume::CreateNamed(target_folder);
  target->SetMode(kAfsModeReadWrite);
  target->Open();
  std::vector<std::string> refused;
  for (const std::string& name : archive.Names()) {
    const std::string content = archive.ReadEntry(name);
    auto copy = TAfsEntity::CreateOn<TAfsFile>(target.get(), name);
    try {
      // The smaller of the file's and the volume's modes counts, so this opens as read-write,
      // which is enough to make a missing file.
      copy->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
      copy->Stream()->Write(content.data(), static_cast<int32_t>(content.size()));
      copy->Close();
    } catch (const EAfs& e) {
      // The error must be the refusal of the name; any other failure while copying fails the test.
      EXPECT_NE(std::string(e.what()).find("leads outside the volume"), std::string::npos);
      refused.push_back(name);
    }
  }
  EXPECT_EQ(refused, (std::vector<std::string>{"../evil", "/tmp/evil-absolute"}));
  // Besides the raised errors, the disk is checked at the places where the two names would have
  // led.
  EXPECT_FALSE(std::filesystem::exists(archive.Folder("evil")));
  EXPECT_FALSE(std::filesystem::exists("/tmp/evil-absolute"));
  EXPECT_EQ(ReadWholeFile(target_folder + "good.log"), "fine");
}
