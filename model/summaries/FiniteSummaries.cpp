/*
 * Counts hits by dictionary index and gives the counts names afterwards. Prepare picks an array of
 * slots or a hash keyed by index, GetByIndex fills whichever was picked, and Complete names the
 * counted entries and folds them into the name hash. The calls belong in that order, and merging
 * waits until after Complete. The slots are plain owning pointers, so ReleaseSlots runs before the
 * array is rebuilt or dropped.
 */
#include "model/summaries/FiniteSummaries.h"

#include "foundation/collections/Hashes.h"

// ---- TFiniteSummary

void TFiniteSummary::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TFiniteSummary>(source);
  if (!other) throw EAdvAssign(this, source);
  index_ = other->index_;  // the hash code came with the source
}

// ---- TFiniteHash

TFiniteHash::TFiniteHash(const TAdvClassInfo& item_class) : TSummaryHashBase(item_class) {
  // The probe is an instance of the item class, so this one test backs the unchecked casts in
  // Force and Get.
  if (!IsA<TFiniteSummary>(&Probe())) {
    Error("Create", std::string("Item class ") + item_class.name + " is not a TFiniteSummary");
  }
}

TFiniteSummary* TFiniteHash::Force(int32_t index) {
  if (Count() >= Threshold()) Rehash();
  if (TFiniteSummary* present = Get(index)) return present;
  static_cast<TFiniteSummary&>(Probe()).SetIndex(index);
  return static_cast<TFiniteSummary*>(InsertProbeCopy());
}

// ---- TFiniteSummaries

TFiniteSummaries::~TFiniteSummaries() { ReleaseSlots(); }

void TFiniteSummaries::BadIndex() const {
  throw EAdvanced(this, "RetreiveSummary", "Possibly corrupt normalisation");
}

TFiniteSummary* TFiniteSummaries::CreateSlot(int32_t index) {
  // Made in the pool of the items the slot will be folded among: a
  // dictionary of thousands of entries costs no allocation per entry.
  TRef<TAdvObject> made(Items().ItemPool().Make(Class().ItemClass()));
  auto* item = AdvCast<TFiniteSummary>(made.get());
  if (!item) Error("GetByIndex", "The item class is not a TFiniteSummary");
  // The reference would free the item if the check raised; from here the slot array is to own it.
  made.release();
  item->SetIndex(index);
  SetUpItem(*item);
  slots_[static_cast<uint32_t>(index)] = item;
  return item;
}

TFiniteSummary* TFiniteSummaries::GetSparse(int32_t index) {
  // As unsigned, -1 becomes 4294967295, so one comparison catches negative indexes as well as
  // those past a known size.
  if (size_ != -1 && static_cast<uint32_t>(index) >= size_) BadIndex();
  if (!sparse_) Error("GetByIndex", "Not prepared");
  return sparse_->Force(index);
}

void TFiniteSummaries::ReleaseSlots() {
  for (TFiniteSummary*& item : slots_) {
    AdvFree(item);
    item = nullptr;
  }
  slots_.clear();
  slots_.shrink_to_fit();
}

void TFiniteSummaries::Prepare() {
  inherited::Prepare();
  ReleaseSlots();
  sparse_.reset();
  size_ = GetDictionarySize();
  dense_ = !Filtered() && size_ != -1;
  if (dense_) {
    slots_.assign(static_cast<std::size_t>(std::max<int64_t>(size_, 0)), nullptr);
  } else {
    sparse_ = MakeRef<TFiniteHash>(Class().ItemClass());
    SetUpItem(sparse_->Probe());
  }
  // Complete makes items through this probe when it folds the sparse hash.
  SetUpItem(Items().Probe());
}

void TFiniteSummaries::FoldByName(TFiniteSummary& item) {
  // Named now: the key in the name hash is the name.
  item.CalculateHashCode();
  // If entries 3 and 9 share a text and have 5 and 2 hits, the item of 3 enters the hash and that
  // of 9 is merged into it, giving 7.
  if (TSummary* present = Items().Get(item.Name())) {
    present->Merge(item);
  } else {
    Add(AdvLink(&item));
  }
}

void TFiniteSummaries::PresizeFor(const std::vector<TFiniteSummary*>& slots) {
  // One growth to the size the counted entries need, rather than a rehash of
  // every item at each step up the primes.
  std::size_t counted = static_cast<std::size_t>(GetCount());
  // Equal names are still counted apart, so this is an upper bound. With a balance of 0.75, 300
  // entries ask for a capacity of 401.
  for (const TFiniteSummary* item : slots) counted += item && item->Hits() != 0;
  TSummaryHash& items = Items();
  const auto wanted = static_cast<uint64_t>(static_cast<double>(counted) / items.Balance()) + 1;
  if (wanted <= items.Capacity()) return;
  const uint32_t prime = THash::PrimeCapacity(wanted);
  if (prime != 0 && items.Count() == 0) items.SetCapacity(prime);
}

void TFiniteSummaries::Complete() {
  inherited::Complete();
  if (sparse_) {
    // Moving the hash out clears sparse_ at once; the entries are freed at the end of the block,
    // after their counts have been merged.
    TRef<TFiniteHash> counted = std::move(sparse_);
    counted->ForEach([this](TAdvHashable* entry) {
      auto& item = static_cast<TFiniteSummary&>(*entry);
      NameItem(item, item.Index());
      Items().Force(item.Name())->Merge(item);
    });
  }
  PresizeFor(slots_);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    TFiniteSummary* item = slots_[i];
    if (!item || item->Hits() == 0) continue;
    NameItem(*item, static_cast<int32_t>(i));
    if (!item->Name().empty() || keep_unnamed_) FoldByName(*item);
  }
  ReleaseSlots();
  dense_ = false;
  // Items are completed last, when the indexes of one name have all been folded together.
  First();
  while (More()) Next()->Complete();
}

void TFiniteSummaries::Reset() {
  inherited::Reset();
  ReleaseSlots();
  sparse_.reset();
  dense_ = false;
}

void TFiniteSummaries::Merge(const TSummary& other) {
  const auto* finite = AdvCast<const TFiniteSummaries>(&other);
  if (CountsByIndex() || (finite && finite->CountsByIndex())) {
    Error("Merge", "Complete both collections before merging them");
  }
  inherited::Merge(other);
}

void TFiniteSummaries::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TFiniteSummaries>(source);
  if (!other) throw EAdvAssign(this, source);
  keep_unnamed_ = other->keep_unnamed_;
  ReleaseSlots();
  sparse_.reset();
  size_ = other->size_;
  dense_ = other->dense_;
  slots_.resize(other->slots_.size(), nullptr);
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i] = AdvClone(other->slots_[i]);
  if (other->sparse_) {
    sparse_ = MakeRef<TFiniteHash>(Class().ItemClass());
    sparse_->Assign(other->sparse_.get());
  }
}

bool TFiniteSummaries::IsUseful() {
  const int32_t size = GetDictionarySize();
  if (size == 1 && !keep_unnamed_) {
    // Only NameItem can tell whether the single entry has a text, so a temporary item is named and
    // dropped again.
    TRef<TAdvObject> made(Class().ItemClass().CreateInstance());
    auto* item = AdvCast<TFiniteSummary>(made.get());
    if (!item) return false;
    NameItem(*item, 0);
    return !item->Name().empty();
  }
  return size > 0 || size == -1;
}
