/*
 * Presents a volume's own iterator as a walk over the day stores, passing over the other entries.
 * Start borrows an iterator from the volume and Stop hands it back; in between, calls that need a
 * position go through Walk, which raises when nothing was started, while More simply answers
 * false. An entry's day and kind are read from its name alone.
 */
#include "model/storage/StorageIterators.h"

#include <charconv>

#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/VirtualVolumes.h"
#include "model/storage/Storages.h"

TRef<TStorageIterator> TStorageIterator::CreateOn(TStorage* storage) {
  auto iterator = MakeRef<TStorageIterator>();
  iterator->storage_ = storage;
  return iterator;
}

TStorageIterator::~TStorageIterator() {
  try {
    Stop();
  } catch (const EAdvanced&) {
    // a volume that fails to give its iterator back is not this one's to report
  }
}

TAfsIterator& TStorageIterator::Walk(const char* method) const {
  if (!iterator_) Error(method, "Iterator not started.");
  return *iterator_;
}

void TStorageIterator::Start() {
  Stop();
  if (!storage_ || !storage_->Volume()) Error("Start", "Volume not assigned.");
  iterator_ = storage_->Volume()->OpenIterator();
}

void TStorageIterator::Stop() {
  if (!iterator_) return;
  TAfsIterator* iterator = iterator_;
  // Cleared before the volume is called, so a CloseIterator that throws is not repeated by the
  // Stop in the destructor.
  iterator_ = nullptr;
  storage_->Volume()->CloseIterator(iterator);
}

void TStorageIterator::SkipParts() {
  TAfsIterator& walk = Walk("Next");
  // Ends on a store or past the last entry: "_a", "" and "12" leave the walk on "12".
  while (walk.More()) {
    const std::string& name = walk.Current()->Name();
    if (!name.empty() && name[0] != '_') break;
    walk.Next();
  }
}

void TStorageIterator::First() {
  Walk("First").First();
  SkipParts();
}

void TStorageIterator::Next() {
  Walk("Next").Next();
  SkipParts();
}

void TStorageIterator::Last() { Walk("Last").Last(); }

bool TStorageIterator::More() const { return iterator_ && iterator_->More(); }

TAfsEntity* TStorageIterator::Current() const { return Walk("Current").Current(); }

std::string TStorageIterator::GetName() const { return Current()->Name(); }

bool TStorageIterator::IsContentStore() const {
  const std::string& name = Current()->Name();
  return !name.empty() && name[0] == '+';
}

int32_t TStorageIterator::GetDay() const {
  const std::string& name = Current()->Name();
  const char* first = name.data() + (IsContentStore() ? 1 : 0);
  const char* last = name.data() + name.size();
  int32_t day = 0;
  // from_chars accepts no leading plus, hence the skip above. "+42" gives 42; "42x" stops early
  // and a number beyond int32 reports an error, so both give 0.
  auto [end, error] = std::from_chars(first, last, day);
  if (error != std::errc() || end != last) return 0;
  return day;
}

int64_t TStorageIterator::GetStoreSize() const {
  // A paged container's directory holds each file's size (what an open
  // handle answers too): counting a storage's days opens none of them.
  if (auto* pages = AdvCast<TVirtualIterator>(&Walk("GetStoreSize"))) {
    return pages->Details()->Size();
  }
  TAfsEntity* entity = Current();
  entity->OpenWithMode(kAfsModeRead, kAfsShareRead);
  int64_t size = 0;
  // The entity is closed on both ways out, so a failing stream does not leave the store open.
  try {
    size = entity->Stream()->GetSize();
  } catch (...) {
    entity->Close();
    throw;
  }
  entity->Close();
  return size;
}
