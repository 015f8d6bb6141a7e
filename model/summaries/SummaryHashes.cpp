#include "model/summaries/SummaryHashes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/collections/Hashes.h"
#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvFormats.h"
#include "platform/LargeArrays.h"

// ---- TSummaryHashBase

uint32_t TSummaryHashBase::InitialCapacity() { return THash::kInitialCapacity; }

TSummaryHashBase::TSummaryHashBase(const TAdvClassInfo& item_class)
    : item_class_(&item_class) {
  // The plain virtual constructor: a collection class keeps its default name.
  TRef<TAdvObject> made(item_class.CreateInstance());
  if (!IsA<TSummary>(made.get())) {
    Error("Create", std::string("Item class ") + item_class.name + " is not a summary");
  }
  probe_.reset(static_cast<TSummary*>(made.release()));
  SetCapacity(InitialCapacity());
}

void TSummaryHashBase::GrowCapacity() {
  const uint32_t prime = THash::PrimeCapacity(2 * uint64_t{Capacity()} + 1);
  if (prime == 0) {
    Error("Expand", Format("Unable to expand table past %d", {THash::kPrimes.back()}));
  }
  SetCapacity(prime);
}

TSummary* TSummaryHashBase::GetProbe() const {
  const TSummary* probe = probe_.get();
  return static_cast<TSummary*>(
      Lookup(probe->HashCode(), [probe](const TAdvHashable& item) { return item.Equals(probe); }));
}

void TSummaryHashBase::Clear() {
  inherited::Clear();
  pool_.Clear();
}

TSummary* TSummaryHashBase::PooledCopy(const TSummary& item) {
  TRef<TSummary> copy(pool_.Get().Make(item.ClassType()));
  copy->Assign(&item);
  return copy.release();
}

TSummary* TSummaryHashBase::InsertProbeCopy() {
  TSummary* copy = PooledCopy(*probe_);
  Link(copy);
  return copy;
}

TSummary* TSummaryHashBase::InsertCopy(const TSummary& item) {
  TSummary* copy = PooledCopy(item);
  Insert(copy);
  return copy;
}

TSummary* TSummaryHashBase::ForceProbe() {
  // A full table grows before the look-up, as TAdvHash::Force does, so that
  // the bucket order does not depend on which keys were present.
  if (Count() >= Threshold()) Rehash();
  if (TSummary* present = GetProbe()) return present;
  return InsertProbeCopy();
}

// ---- TSummaryHash

namespace {

// Names mostly come back as they were stored: bytes first, case second.
bool SameName(std::string_view stored, std::string_view name) {
  return stored.size() == name.size() &&
         (std::memcmp(stored.data(), name.data(), name.size()) == 0 ||
          AsciiEqualsIgnoreCase(stored, name));
}

}  // namespace

uint32_t TSummaryHash::HashOf(std::string_view name) { return StringHashBase27(name); }

TSummary* TSummaryHash::Get(std::string_view name, uint32_t hash) const {
  return static_cast<TSummary*>(Lookup(hash, [name](const TAdvHashable& item) {
    return SameName(static_cast<const TSummary&>(item).Name(), name);
  }));
}

TSummary* TSummaryHash::Force(std::string_view name, uint32_t hash) {
  if (Count() >= Threshold()) Rehash();
  if (TSummary* present = Get(name, hash)) return present;
  Probe().SetName(name);
  return InsertProbeCopy();
}

TSummary* TSummaryHash::ForceFresh(std::string_view name, uint32_t hash) {
  if (Count() >= Threshold()) Rehash();
  if (TSummary* present = Get(name, hash)) return present;
  TRef<TSummary> item(ItemPool().Make(ItemClass()));
  item->NameFresh(name, hash);
  Link(item.get());  // raises (growing its index) before it changes anything
  return item.release();
}

// ---- THashSummaries

THashSummaries::THashSummaries() : cursor_(MakeRef<TSummaryIterator>()) {}

TSummaryHash& THashSummaries::Items() {
  Settle();
  if (!items_) [[unlikely]] {
    items_ = MakeRef<TSummaryHash>(Class().ItemClass());
    cursor_->SetHash(items_.get());
  }
  return *items_;
}

TSummary* THashSummaries::Force(std::string_view name) { return Items().Force(name); }

TSummary* THashSummaries::Get(std::string_view name) { return Items().Get(name); }

void THashSummaries::Delete(TSummary& item) { Items().Remove(&item); }

void THashSummaries::Add(TSummary* item) { Items().Insert(item); }

void THashSummaries::First() {
  Items();
  cursor_->First();
}

TSummary* THashSummaries::Next() {
  TSummary* current = cursor_->CurrentSummary();
  cursor_->Next();
  return current;
}

bool THashSummaries::More() const { return cursor_->More(); }

int32_t THashSummaries::GetCount() const {
  Settle();
  return items_ ? items_->Count() : 0;
}

void THashSummaries::Reset() {
  inherited::Reset();
  if (items_) items_->Clear();
}

namespace {

// How many items apart the steps of the merge pipeline below run.
constexpr std::size_t kMergeLookAhead = 4;

using TSummaryMergeWalk = std::vector<TSummary*, platform::LargeArrayAllocator<TSummary*>>;

// The memory of an item's name (the item itself when the name is held in it):
// its first and last bytes, as a long name (a URL) often spans two lines.
void PrefetchSummaryName(const TSummary& item) {
  const std::string_view name = item.Name();
  platform::PrefetchLine(name.data());
  if (!name.empty()) platform::PrefetchLine(name.data() + name.size() - 1);
}

// The references of an absorbed collection's items not yet released; those
// left when a merge step raises are released with it.
class TAbsorbedSummaries {
 public:
  explicit TAbsorbedSummaries(const TSummaryMergeWalk& walk) : walk_(walk) {}
  TAbsorbedSummaries(const TAbsorbedSummaries&) = delete;
  TAbsorbedSummaries& operator=(const TAbsorbedSummaries&) = delete;
  ~TAbsorbedSummaries() {
    for (std::size_t i = next_; i < walk_.size(); ++i) walk_[i]->Free();
  }
  // Item `i`, merged, released; the next one is i + 1.
  void Release(std::size_t i) {
    next_ = i + 1;
    walk_[i]->Free();
  }

 private:
  const TSummaryMergeWalk& walk_;
  std::size_t next_ = 0;
};

// Merges each item of `walk`, in its order, into the item of the same name
// in `items`, or inserts a copy of it; `absorbed`, when given, releases each
// walk item once merged. With `stored_codes` the walk's items come from a
// summary hash, whose items hold the HashOf of their names: their codes are
// taken as they are rather than computed from the names again.
//
// A worker's copy holds up to millions of items, each merged after a chain
// of dependent reads (the source item, its name, the index slot, the item
// found, its name) that miss the caches in a table this large. Each read is
// asked for some items ahead instead, in the walk order, so that they
// overlap; the look-ups, merges and insertions themselves run one after
// another in that order (the target's walk order depends on it). What is
// asked for ahead is only a hint: an insertion that grows the table in
// between makes it useless, never wrong.
void MergeSummaryWalk(TSummaryHash& items, const TSummaryMergeWalk& walk, bool stored_codes,
                      TAbsorbedSummaries* absorbed) {
  constexpr std::size_t kStep = kMergeLookAhead;
  constexpr std::size_t kRing = 8 * kStep;
  uint32_t hashes[kRing];
  const std::size_t count = walk.size();
  const auto code_of = [stored_codes](const TSummary& item) {
    return stored_codes ? item.HashCode() : TSummaryHash::HashOf(item.Name());
  };
  // Steps start at i + 5 kStep (the source item), then its name, its hash
  // and index slot, the target item in that slot and its name.
  for (std::size_t i = 0; i < std::min(count, 3 * kStep); ++i) {
    hashes[i % kRing] = code_of(*walk[i]);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 5 * kStep < count) platform::PrefetchLine(walk[i + 5 * kStep]);
    if (i + 4 * kStep < count) PrefetchSummaryName(*walk[i + 4 * kStep]);
    if (const std::size_t at = i + 3 * kStep; at < count) {
      hashes[at % kRing] = code_of(*walk[at]);
      items.Prefetch(hashes[at % kRing]);
    }
    if (i + 2 * kStep < count) {
      if (const TAdvHashable* home = items.HomeItem(hashes[(i + 2 * kStep) % kRing])) {
        platform::PrefetchLine(home);
      }
    }
    if (i + kStep < count) {
      if (const TAdvHashable* home = items.HomeItem(hashes[(i + kStep) % kRing])) {
        PrefetchSummaryName(static_cast<const TSummary&>(*home));
      }
    }
    TSummary& item = *walk[i];
    if (TSummary* present = items.Get(item.Name(), hashes[i % kRing])) {
      present->Merge(item);
    } else {
      items.InsertCopy(item);
    }
    if (absorbed) absorbed->Release(i);
  }
}

}  // namespace

void THashSummaries::Merge(const TSummary& other) {
  TSummary::Merge(other);
  auto* source = AdvCast<TSummaries>(const_cast<TSummary*>(&other));
  if (!source || source == this) return;
  TSummaryHash& items = Items();
  TSummaryMergeWalk walk;
  walk.reserve(static_cast<std::size_t>(std::max(source->GetCount(), 0)));
  for (source->First(); source->More();) {
    if (TSummary* item = source->Next()) walk.push_back(item);
  }
  MergeSummaryWalk(items, walk, false, nullptr);
}

void THashSummaries::Absorb(TSummary& other) {
  auto* source = AdvCast<THashSummaries>(&other);
  if (!source || source == this) {
    Merge(other);
    return;
  }
  TSummary::Merge(other);
  TSummaryHash& items = Items();
  TSummaryHash& source_items = source->Items();
  // The walk takes the table's references: each item is released right
  // after its merge, while it is in the caches, rather than in a second
  // walk of the whole table that meets every item cold again.
  TSummaryMergeWalk walk;
  walk.reserve(static_cast<std::size_t>(source_items.Count()));
  source_items.Drain([&walk](TAdvHashable* item) { walk.push_back(static_cast<TSummary*>(item)); });
  {
    TAbsorbedSummaries absorbed(walk);
    MergeSummaryWalk(items, walk, true, &absorbed);
  }
  // No item of the pool is left there: its blocks go back now.
  source_items.Clear();
}

void THashSummaries::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const THashSummaries>(source);
  if (!other) throw EAdvAssign(this, source);
  TSummaryHash& items = Items();
  items.Clear();
  other->Settle();
  if (other->items_) {
    other->items_->ForEach(
        [&items](const TAdvHashable* item) { items.InsertCopy(static_cast<const TSummary&>(*item)); });
  }
}
