// Crashes: a scripted run records the container's bytes after every write and
// size change; each of those cuts is opened for writing and written on, and
// no page may ever be in two places.

#include <functional>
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

TCrashRun RecordScript(const std::string& path, int32_t p) {
  TCrashRun run;
  auto volume = MakeRef<TRecordedVolume>(&run.cuts);
  volume->SetName(path);
  volume->SetAllocation(p);
  volume->SetMode(kAfsModeReadWrite);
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
  std::vector<std::string> names;
  TAfsIterator* iterator = volume->OpenIterator();
  for (iterator->First(); iterator->More(); iterator->Next()) {
    names.push_back(iterator->Current()->Name());
  }
  volume->CloseIterator(iterator);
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
    if (k >= run.laid_out) EXPECT_TRUE(opened);
    if (::testing::Test::HasFailure()) break;  // one cut's report is enough
  }
}

// With 64-byte pages the directory spans many pages: a cut inside its
// writing may leave one that cannot be read (a clear error), but never one
// that hands out a page twice.
TEST(VirtualVolumesCrash, CutsInsideALongDirectoryFailCleanlyOrHold) {
  const int32_t p = 64;
  TTempFolder folder;
  const TCrashRun run = RecordScript(folder / "script.vfs", p);
  const std::string path = folder / "cut.vfs";
  std::size_t refused = 0;
  for (std::size_t k = run.laid_out; k < run.cuts.size(); ++k) {
    SCOPED_TRACE("cut after write " + std::to_string(k));
    WriteWholeFile(path, run.cuts[k]);
    if (!WriteOn(path, p)) ++refused;
    if (::testing::Test::HasFailure()) break;
  }
  // Most cuts fall outside the directory's writing.
  EXPECT_LT(refused, (run.cuts.size() - run.laid_out) / 2);
}
