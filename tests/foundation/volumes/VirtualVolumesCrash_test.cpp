// Crashes: a scripted run records the container's bytes after every write,
// size change and clearing; each of those cuts is opened for writing and
// written on, and no page may ever be in two places.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/volumes/VirtualVolumes.h"
#include "tests/foundation/volumes/ContainerChecks.h"
#include "tests/foundation/volumes/VolumesTesting.h"

using namespace volumes_testing;

namespace {

// The container's handle, keeping the whole file after every change.
class TRecordingFile : public TSafeFile {
 public:
  explicit TRecordingFile(std::vector<std::string>* cuts) : cuts_(cuts) {}

  void WriteAt(int64_t offset, const void* buffer, int32_t count) const override {
    TSafeFile::WriteAt(offset, buffer, count);
    cuts_->push_back(ReadWholeFile(Name()));
  }
  void Resize(int64_t size) const override {
    TSafeFile::Resize(size);
    cuts_->push_back(ReadWholeFile(Name()));
  }
  void Clear(int64_t offset, int64_t count) const override {
    TSafeFile::Clear(offset, count);
    cuts_->push_back(ReadWholeFile(Name()));
  }

 private:
  std::vector<std::string>* cuts_;
};

class TRecordedVolume : public TVirtualVolume {
 public:
  explicit TRecordedVolume(std::vector<std::string>* cuts) {
    ReplaceFile(TRef<TSafeFile>(new TRecordingFile(cuts)));
  }
};

std::string CrashFilled(std::size_t size, char c) { return std::string(size, c); }

// Every kind of change: files made, grown with a handle open while others
// are written, deleted, emptied and renamed; a large file's pages freed and
// taken again by another, past several reservations and beyond.
void Script(TVirtualVolume* volume, int32_t p) {
  WriteWholeEntity(volume, "a", CrashFilled(3 * p + 10, 'a'));
  WriteWholeEntity(volume, "b", CrashFilled(100, 'b'));
  auto open = TAfsEntity::CreateOn<TAfsFile>(volume, "c");
  open->OpenWithMode(kAfsModeCreate, kAfsShareRead);
  const std::string c = CrashFilled(5 * p, 'c');
  open->Stream()->Write(c.data(), static_cast<int32_t>(c.size()));
  WriteWholeEntity(volume, "d", CrashFilled(2 * p, 'd'));
  open->Stream()->Write(c.data(), p / 2);
  open->Close();
  volume->Delete("a");
  WriteWholeEntity(volume, "big", CrashFilled(60 * p, 'B'));
  volume->Delete("big");
  // More than was freed: the rest comes from growing the container.
  WriteWholeEntity(volume, "e", CrashFilled(70 * p + 7, 'e'));
  WriteWholeEntity(volume, "b", CrashFilled(3 * p + 1, 'b'), kAfsModeCreate);
  volume->Rename("d", "d2");
  volume->Close();
}

struct TCrashRun {
  std::vector<std::string> cuts;
  std::size_t laid_out = 0;  // cuts before this one may hold no container yet
};

TCrashRun RecordScript(const std::string& path, int32_t p, bool write_through = true) {
  TCrashRun run;
  auto volume = MakeRef<TRecordedVolume>(&run.cuts);
  volume->SetName(path);
  volume->SetAllocation(p);
  volume->SetMode(kAfsModeReadWrite);
  volume->SetWriteThrough(write_through);
  volume->Open();
  run.laid_out = run.cuts.size();
  Script(volume.get(), p);
  return run;
}

// Opens the cut for writing, appends to every file and writes a new one,
// then checks the stored container and what was written. False when the cut
// does not open.
bool WriteOn(const std::string& path, int32_t p) {
  auto volume = TVirtualVolume::CreateNamed(path);
  volume->SetMode(kAfsModeReadWrite);
  try {
    volume->Open();
  } catch (const EAdvanced&) {
    return false;
  }
  const std::vector<std::string> names = EntityNames(volume.get());
  const std::string more = CrashFilled(2 * p + 3, 'm');
  for (const std::string& name : names) {
    auto file = TAfsEntity::CreateOn<TAfsFile>(volume.get(), name);
    file->OpenWithMode(kAfsModeReadWrite, kAfsShareRead);
    file->Stream()->SetPosition(file->Stream()->GetSize());
    file->Stream()->Write(more.data(), static_cast<int32_t>(more.size()));
    file->Close();
  }
  const std::string after = CrashFilled(12 * p + 5, 'n');
  WriteWholeEntity(volume.get(), "after", after);
  volume->Close();

  ExpectPagesAccountedFor(ParseContainer(path), TStoredState::kLeaky);
  volume->SetMode(kAfsModeRead);
  volume->Open();
  EXPECT_EQ(ReadWholeEntity(volume.get(), "after"), after);
  for (const std::string& name : names) {
    const std::string bytes = ReadWholeEntity(volume.get(), name);
    EXPECT_TRUE(bytes.ends_with(more)) << name;
  }
  return true;
}

// Records the script, checks the whole run's container settled, then every
// cut after the container was laid out: it opens and takes more data.
void ExpectTheRunAndEveryCutSound(const TTempFolder& folder, int32_t p, bool write_through,
                                  std::size_t least_cuts) {
  const TCrashRun run = RecordScript(folder / "script.vfs", p, write_through);
  ASSERT_GT(run.cuts.size(), least_cuts);
  {
    SCOPED_TRACE("the whole run");
    ExpectPagesAccountedFor(ParseContainer(folder / "script.vfs"));
  }
  const std::string path = folder / "cut.vfs";
  for (std::size_t k = run.laid_out; k < run.cuts.size(); ++k) {
    SCOPED_TRACE("cut after write " + std::to_string(k));
    WriteWholeFile(path, run.cuts[k]);
    ExpectPagesAccountedFor(ParseContainer(path), TStoredState::kUnsettled);
    EXPECT_TRUE(WriteOn(path, p));
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace

// The directory fits in page 0, so each writing of it is one write: every cut
// after the container was laid out must open and take more data.
TEST(VirtualVolumesCrash, EveryCutOpensAndNoPageIsEverInTwoPlaces) {
  const int32_t p = 512;
  TTempFolder folder;
  const TCrashRun run = RecordScript(folder / "script.vfs", p);
  ASSERT_GT(run.cuts.size(), 100u);
  {
    SCOPED_TRACE("the whole run");
    ExpectPagesAccountedFor(ParseContainer(folder / "script.vfs"));
  }
  const std::string path = folder / "cut.vfs";
  for (std::size_t k = 0; k < run.cuts.size(); ++k) {
    SCOPED_TRACE("cut after write " + std::to_string(k));
    WriteWholeFile(path, run.cuts[k]);
    if (k >= run.laid_out) ExpectPagesAccountedFor(ParseContainer(path), TStoredState::kUnsettled);
    const bool opened = WriteOn(path, p);
    if (k >= run.laid_out) { EXPECT_TRUE(opened); }
    if (::testing::Test::HasFailure()) break;  // one cut's report is enough
  }
}

// Written once (the directory stored at Close only), the container grows by
// many pages at a time: every cut opens and takes more data, and the pages of
// a growth that no file took are cut off when the volume closes.
TEST(VirtualVolumesCrash, AContainerWrittenOnceOpensAfterEveryCutAndEndsWithNoPageUnused) {
  TTempFolder folder;
  ExpectTheRunAndEveryCutSound(folder, 512, /*write_through=*/false, 100);
}

// With 64-byte pages the directory spans many pages: it is stored into fresh
// pages and committed by the one write of page 0, so a cut inside its storing
// leaves the old directory or the new one, and every cut opens.
TEST(VirtualVolumesCrash, CutsInsideALongDirectoryLeaveTheOldOrTheNew) {
  TTempFolder folder;
  ExpectTheRunAndEveryCutSound(folder, 64, /*write_through=*/true, 300);
}

namespace {

// One change of a file, undone by writing back what it overwrote and setting
// the old size again.
struct TUndo {
  int64_t offset = 0;
  std::string old_bytes;
  int64_t old_size = 0;
};

// The container's handle, remembering how to undo every change. Containers
// of 64 KB pages are mostly holes: cuts are visited by undoing the run's
// changes in place, one at a time from the last, instead of copying them.
class TUndoFile : public TSafeFile {
 public:
  explicit TUndoFile(std::vector<TUndo>* log) : log_(log) {}

  void WriteAt(int64_t offset, const void* buffer, int32_t count) const override {
    Remember(offset, count);
    TSafeFile::WriteAt(offset, buffer, count);
  }
  void Resize(int64_t size) const override {
    Remember(size, 0);
    TSafeFile::Resize(size);
  }
  void Clear(int64_t offset, int64_t count) const override {
    Remember(offset, count);
    TSafeFile::Clear(offset, count);
  }

 private:
  void Remember(int64_t offset, int64_t count) const {
    TUndo undo;
    undo.offset = offset;
    undo.old_size = GetSize();
    const int64_t present = std::clamp<int64_t>(undo.old_size - offset, 0, count);
    undo.old_bytes.resize(static_cast<std::size_t>(present));
    ReadAt(offset, undo.old_bytes.data(), static_cast<int32_t>(present));
    log_->push_back(std::move(undo));
  }

  std::vector<TUndo>* log_;
};

class TUndoVolume : public TVirtualVolume {
 public:
  explicit TUndoVolume(std::vector<TUndo>* log) {
    ReplaceFile(TRef<TSafeFile>(new TUndoFile(log)));
  }
};

void UndoOne(const std::string& path, const TUndo& undo) {
  {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(undo.offset);
    file.write(undo.old_bytes.data(), static_cast<std::streamsize>(undo.old_bytes.size()));
  }
  std::filesystem::resize_file(path, static_cast<uintmax_t>(undo.old_size));
}

void UndoAll(const std::string& path, std::vector<TUndo>& log) {
  for (auto undo = log.rbegin(); undo != log.rend(); ++undo) UndoOne(path, *undo);
  log.clear();
}

std::string LongName(int i) { return "reports/2026/december/hits-" + std::to_string(10000 + i); }

}  // namespace

// A storage of about 1,500 files: its directory spans two 64 KB pages. Every
// cut of a file's making, a deletion and the last Close opens, for reading
// with the directory before or after one of them, and for writing.
TEST(VirtualVolumesCrash, DirectoryOfSeveralLargePagesIsOldOrNewAfterEveryCut) {
  const int32_t p = 65536;
  TTempFolder folder;
  const std::string path = folder / "storage.vfs";
  std::set<std::string> names;
  {
    auto volume = TVirtualVolume::CreateNamed(path);
    volume->SetAllocation(p);
    volume->SetMode(kAfsModeReadWrite);
    volume->SetWriteThrough(false);  // one storing, at Close
    volume->Open();
    for (int i = 0; i < 1500; ++i) {
      names.insert(LongName(i));
      volume->CloseFile(volume->OpenFile(LongName(i), kAfsModeCreate, kAfsShareRead));
    }
    volume->Close();
  }
  ASSERT_GT(ParseContainer(path).next[0], 1) << "the directory spans more than page 0";

  // The states a cut may show, in order.
  std::vector<std::set<std::string>> states{names};
  std::vector<TUndo> run;
  {
    auto volume = MakeRef<TUndoVolume>(&run);
    volume->SetName(path);
    volume->SetMode(kAfsModeReadWrite);
    volume->Open();
    WriteWholeEntity(volume.get(), "added", "new hits");
    states.push_back(states.back());
    states.back().insert("added");
    volume->Delete(LongName(700));
    states.push_back(states.back());
    states.back().erase(LongName(700));
    volume->Close();
  }
  ASSERT_GT(run.size(), 10u);

  for (std::size_t k = run.size() + 1; k-- > 0;) {
    SCOPED_TRACE("cut after change " + std::to_string(k));
    if (k < run.size()) UndoOne(path, run[k]);
    std::vector<TUndo> check;
    auto volume = MakeRef<TUndoVolume>(&check);
    volume->SetName(path);
    volume->SetMode(kAfsModeRead);
    ASSERT_NO_THROW(volume->Open());
    const std::vector<std::string> listed = EntityNames(volume.get());
    const std::set<std::string> seen(listed.begin(), listed.end());
    EXPECT_NE(std::find(states.begin(), states.end(), seen), states.end());
    volume->Close();
    volume->SetMode(kAfsModeReadWrite);
    ASSERT_NO_THROW(volume->Open());
    WriteWholeEntity(volume.get(), "probe", "written after the cut");
    volume->Close();
    volume->SetMode(kAfsModeRead);
    volume->Open();
    EXPECT_EQ(ReadWholeEntity(volume.get(), "probe"), "written after the cut");
    volume->Close();
    UndoAll(path, check);
    if (::testing::Test::HasFailure()) break;
  }
}
