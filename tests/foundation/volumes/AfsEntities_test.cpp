/*
 * Tests files, folders, streams, iterators and lists of the AFS layer against a volume kept in
 * memory. An entity passes its calls to its volume with the handle it got from OpenFile, and its
 * stream reads and writes through that same handle. TMemoryVolume stores texts by name and logs
 * opens, closes and date changes, so a test can compare the exact order of calls. A folder's Open
 * walks an iterator borrowed from the volume, copies the entries and hands the iterator back,
 * which iterators_closed makes visible.
 */
#include "foundation/volumes/AfsEntities.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/foundation/volumes/VolumesTesting.h"

using volumes_testing::ExpectRaises;

namespace {

// A volume of texts held in memory; records what it was asked.
class TMemoryVolume : public TAfsVolume {
  ADV_CLASS(TMemoryVolume, TAfsVolume)

  struct OpenState {
    std::string name;
    int64_t position = 0;
  };

  // Contents by name. The map orders names by byte value, so an iterator meets "B.log" before
  // "a.log".
  std::map<std::string, std::string> files;
  std::vector<std::string> calls;
  bool fail_iteration = false;
  int iterators_closed = 0;

  // Create empties an existing text, and every mode except read adds a missing name. The handle is
  // the address of the new OpenState, so each open has its own position even on the same file.
  TAfsHandle OpenFile(const std::string& name, uint8_t mode, uint8_t share) override {
    calls.push_back("OpenFile " + name + " " + std::to_string(mode) + " " + std::to_string(share));
    if (mode == kAfsModeCreate) files[name].clear();
    if (mode != kAfsModeRead) files.try_emplace(name);
    // Held by pointer, because the handles are addresses: growth of the vector must not move the
    // states.
    opens_.push_back(std::make_unique<OpenState>(OpenState{name, 0}));
    return reinterpret_cast<TAfsHandle>(opens_.back().get());
  }
  // Only logs the call. The state stays in opens_ for as long as the volume lives.
  void CloseFile(TAfsHandle handle) override { calls.push_back("CloseFile " + At(handle).name); }
  void Read(TAfsHandle handle, void* buffer, int32_t count) override {
    OpenState& open = At(handle);
    files[open.name].copy(static_cast<char*>(buffer), static_cast<std::size_t>(count),
                          static_cast<std::size_t>(open.position));
    open.position += count;
  }
  // Replaces up to count characters at the position and extends the text when fewer remain:
  // "hello" written at 0 into an empty text gives five characters and position 5. A position
  // beyond the end makes replace throw.
  void Write(TAfsHandle handle, const void* buffer, int32_t count) override {
    OpenState& open = At(handle);
    std::string& text = files[open.name];
    text.replace(static_cast<std::size_t>(open.position), static_cast<std::size_t>(count),
                 static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    open.position += count;
  }
  double GetFileModified(TAfsHandle /*handle*/) override { return 45000.5; }
  void SetFileModified(TAfsHandle handle, double modified) override {
    calls.push_back("SetFileModified " + At(handle).name + " " + std::to_string(modified));
  }
  int64_t GetFileSize(TAfsHandle handle) override {
    return static_cast<int64_t>(files[At(handle).name].size());
  }
  int64_t GetFilePosition(TAfsHandle handle) override { return At(handle).position; }
  void SetPosition(TAfsHandle handle, int64_t position) override { At(handle).position = position; }
  // Defined further down, where TMemoryIterator is a complete type.
  TAfsIterator* OpenIterator() override;
  void CloseIterator(TAfsIterator* iterator) override {
    ++iterators_closed;
    AdvFree(iterator);
  }

 private:
  // Valid only for handles that OpenFile of this class returned; nothing checks the cast.
  static OpenState& At(TAfsHandle handle) { return *reinterpret_cast<OpenState*>(handle); }
  std::vector<std::unique_ptr<OpenState>> opens_;
};

class TMemoryIterator : public TAfsIterator {
  ADV_CLASS(TMemoryIterator, TAfsIterator)

  void First() override {
    // First must run before any other step, since at_ points into no map until then.
    at_ = volume()->files.begin();
    file_->SetVolume(Volume());
  }
  void Next() override { ++at_; }
  bool More() const override { return at_ != volume()->files.end(); }
  // Returns the same file object for every entry, merely renamed, and the iterator keeps
  // ownership. A caller that wants to keep an entry must copy it.
  TAfsEntity* Current() override {
    if (volume()->fail_iteration) Error("Current", "listing failed");
    file_->SetName(at_->first);
    return file_.get();
  }
  // The inherited call hands out the descriptor with size and date reset; only the name is filled
  // in here.
  TAfsDescriptor* Details() override {
    TAfsDescriptor* details = inherited::Details();
    details->SetName(at_->first);
    return details;
  }

 private:
  // The cast holds because OpenIterator below is what creates these iterators, with a
  // TMemoryVolume as their volume.
  TMemoryVolume* volume() const { return static_cast<TMemoryVolume*>(Volume()); }
  std::map<std::string, std::string>::iterator at_;
  TRef<TAfsFile> file_ = MakeRef<TAfsFile>();
};

// The caller receives a bare pointer and must return it through CloseIterator, which frees it.
TAfsIterator* TMemoryVolume::OpenIterator() {
  auto* iterator = new TMemoryIterator;
  iterator->SetVolume(this);
  return iterator;
}

}  // namespace

TEST(AfsEntities, NewEntityReadsSharingReadAccess) {
  auto entity = MakeRef<TAfsFile>();
  EXPECT_EQ(entity->Mode(), kAfsModeRead);
  EXPECT_EQ(entity->Share(), kAfsShareRead);
  EXPECT_FALSE(entity->IsAssigned());
  EXPECT_FALSE(entity->Stream()->IsBound());
}

TEST(AfsEntities, OpenWithoutVolumeFailsAndLeavesStreamUnbound) {
  auto entity = MakeRef<TAfsFile>();
  entity->SetName("a.txt");
  ExpectRaises<EAfs>([&] { entity->Open(); }, "AFS volume not assigned.");
  EXPECT_FALSE(entity->Stream()->IsBound());
  // An unbound stream raises an error instead of reporting a size of zero.
  ExpectRaises<EAfs>([&] { entity->Stream()->GetSize(); }, "File is not open.");
}

TEST(AfsEntities, StreamGoesThroughTheVolumeWithTheEntitysHandle) {
  auto volume = MakeRef<TMemoryVolume>();
  auto entity = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "log.txt");
  entity->SetShare(kAfsShareReadWrite).OpenWithMode(kAfsModeCreate, kAfsShareReadWrite);
  TAfsStream* stream = entity->Stream();
  ASSERT_TRUE(stream->IsBound());
  stream->Write("hello", 5);
  EXPECT_EQ(stream->GetSize(), 5);
  // Readable is the size less the position: 5 - 5 = 0 here, and 5 - 1 = 4 after the move below.
  EXPECT_EQ(stream->Readable(), 0);  // positioned at the end
  stream->SetPosition(1);
  EXPECT_EQ(stream->Readable(), 4);
  char bytes[4];
  stream->Read(bytes, 4);
  EXPECT_EQ(std::string(bytes, 4), "ello");
  EXPECT_EQ(entity->GetModified(), 45000.5);
  ExpectRaises<EAfs>([&] { stream->SetSize(0); }, "Not implemented");
  entity->Close();
  entity->Close();  // no handle: nothing
  EXPECT_FALSE(stream->IsBound());
  // The numbers are mode and share as the volume received them. A single CloseFile shows that the
  // second Close never reached it.
  EXPECT_EQ(volume->calls, (std::vector<std::string>{"OpenFile log.txt 2 2", "CloseFile log.txt"}));
  EXPECT_EQ(volume->files["log.txt"], "hello");
}

TEST(AfsEntities, OpenFileSetsNameModeAndShare) {
  auto volume = MakeRef<TMemoryVolume>();
  auto entity = MakeRef<TAfsFile>();
  entity->SetVolume(volume.get());
  entity->OpenFile("b.txt", kAfsModeReadWrite, kAfsShareExclusive);
  EXPECT_EQ(entity->Name(), "b.txt");
  EXPECT_EQ(entity->Mode(), kAfsModeReadWrite);
  EXPECT_EQ(entity->Share(), kAfsShareExclusive);
  entity->SetModified(2.0);
  // std::to_string prints six decimals, hence 2.000000.
  EXPECT_EQ(volume->calls.back(), "SetFileModified b.txt 2.000000");
  // Opened again while open: the first handle goes back before the next.
  entity->OpenFile("c.txt", kAfsModeRead, kAfsShareRead);
  entity->Close();
  EXPECT_EQ(volume->calls,
            (std::vector<std::string>{"OpenFile b.txt 1 0", "SetFileModified b.txt 2.000000",
                                      "CloseFile b.txt", "OpenFile c.txt 0 1", "CloseFile c.txt"}));
}

TEST(AfsEntities, EntityKeepsItsVolumeAliveAndCloneSharesIt) {
  auto volume = MakeRef<TMemoryVolume>();
  auto entity = TAfsEntity::CreateOn<TAfsFile>(volume.get(), "x");
  entity->SetMode(kAfsModeReadWrite);
  // The one reference is the entity's. The test's own volume variable does not show in the count,
  // which is why it falls to 0 at the end while the volume is still in use.
  EXPECT_EQ(volume->ReferenceCount(), 1);
  TRef<TAfsFile> copy(AdvClone(entity.get()));
  EXPECT_EQ(copy->Volume(), volume.get());
  EXPECT_EQ(copy->Name(), "x");
  EXPECT_EQ(copy->Mode(), kAfsModeReadWrite);
  EXPECT_EQ(volume->ReferenceCount(), 2);
  copy.reset();
  entity.reset();
  EXPECT_EQ(volume->ReferenceCount(), 0);
}

TEST(AfsEntities, ContainerListsCopiesOfTheVolumesEntries) {
  auto volume = MakeRef<TMemoryVolume>();
  volume->files = {{"a.log", "1"}, {"B.log", "22"}};
  auto folder = TAfsEntity::CreateOn<TAfsFolder>(volume.get(), "");
  folder->Open();
  // The iterator is already back when Open returns, so the entries read below cannot depend on it.
  EXPECT_EQ(volume->iterators_closed, 1);
  ASSERT_EQ(folder->Entities()->Count(), 2);
  // The lookup ignores case: "b.LOG" finds the entry stored as "B.log".
  auto* b = AdvCast<TAfsFile>(folder->Entities()->GetByName("b.LOG"));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "B.log");
  EXPECT_EQ(b->Volume(), volume.get());
  folder->Close();
  EXPECT_EQ(folder->Entities()->Count(), 0);
}

TEST(AfsEntities, ContainerGivesTheIteratorBackWhenTheWalkFails) {
  auto volume = MakeRef<TMemoryVolume>();
  volume->files = {{"a.log", "1"}};
  volume->fail_iteration = true;
  auto folder = TAfsEntity::CreateOn<TAfsFolder>(volume.get(), "");
  ExpectRaises<EAfs>([&] { folder->Open(); }, "listing failed");
  // Current raised in the middle of the walk, yet the iterator was still returned, and exactly
  // once.
  EXPECT_EQ(volume->iterators_closed, 1);
}

TEST(AfsEntities, IteratorDetailsStartUnknown) {
  auto volume = MakeRef<TMemoryVolume>();
  volume->files = {{"a.log", "1"}};
  TAfsIterator* iterator = volume->OpenIterator();
  iterator->First();
  TAfsDescriptor* details = iterator->Details();
  // Altered on purpose: the next call to Details must not carry these values over to its answer.
  details->SetSize(99);
  details->SetModified(7);
  details = iterator->Details();
  EXPECT_EQ(details->Name(), "a.log");
  EXPECT_EQ(details->Size(), 0);
  EXPECT_EQ(details->Modified(), -1);
  // The test took the iterator itself, so it must also hand it back.
  volume->CloseIterator(iterator);
}

TEST(AfsEntities, BaseVolumeOperations) {
  auto volume = MakeRef<TAfsVolume>();
  EXPECT_EQ(volume->GetAllocation(), 0);
  EXPECT_EQ(volume->GetDelimiter(), "\\");
  EXPECT_EQ(volume->Mode(), kAfsModeRead);
  ExpectRaises<EAfs>([&] { volume->SetAllocation(4096); }, "Cannot set allocation unit size.");
  ExpectRaises<EAdvanced>([&] { volume->OpenFile("a", 0, 1); }, "Abstract Error");
  volume->Open();  // the base does nothing
  volume->Close();
}

TEST(AfsEntities, ListComparesNamesIgnoringCase) {
  auto list = MakeRef<TAfsFiles>();
  for (const char* name : {"b", "C", "a"}) {
    auto file = MakeRef<TAfsFile>();
    file->SetName(name);
    // Release gives the file up to the list, so the TRef no longer frees it.
    list->Add(file.release());
  }
  list->SortedBy();
  // Byte order would put "C" first; ignoring case gives a, b, C.
  EXPECT_EQ(list->GetEntity(0)->Name(), "a");
  EXPECT_EQ(list->GetEntity(1)->Name(), "b");
  EXPECT_EQ(list->GetEntity(2)->Name(), "C");
  ExpectRaises<EAdvItems>([&] { list->Add(MakeRef<TAdvObject>().release()); }, "Can only contain");
}

TEST(AfsEntities, DescriptorAssignCopiesAllThree) {
  auto source = MakeRef<TAfsDescriptor>();
  source->SetName("x.log");
  // Needs more than 32 bits, so a copy through a narrower integer would show.
  source->SetSize(1LL << 40);
  source->SetModified(45000.25);
  auto copy = MakeRef<TAfsDescriptor>();
  copy->Assign(source.get());
  EXPECT_EQ(copy->Name(), "x.log");
  EXPECT_EQ(copy->Size(), 1LL << 40);
  EXPECT_EQ(copy->Modified(), 45000.25);
}
