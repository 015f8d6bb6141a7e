#include "foundation/persistence/AdvHashes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"

// Items.

bool TAdvHashable::Equals(const TAdvHashable* other) const {
  return other && hash_code_ == other->hash_code_;
}

TAdvHashable* TAdvHashable::FindInChain(const TAdvHashable* other) {
  for (TAdvHashable* item = this; item; item = item->next_item_) {
    if (item->Equals(other)) return item;
  }
  return nullptr;
}

void TAdvHashable::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = AdvCast<const TAdvHashable>(source);
  if (!other) throw EAdvAssign(this, source);
  hash_code_ = other->hash_code_;
}

void TAdvHashable::Load(TAdvFiler& filer) {
  inherited::Load(filer);
  CalculateHashCode();
}

uint32_t StringHashCode(std::string_view name) {
  if (name.size() < 2) return 0;
  uint32_t hash = 0;
  uint32_t previous = static_cast<uint8_t>(AsciiUpper(name[0]));
  // k is 0-based here: the 1-based position of name[k] is k + 1.
  for (std::size_t k = 1; k < name.size(); ++k) {
    const uint32_t current = static_cast<uint8_t>(AsciiUpper(name[k]));
    hash += previous * current * static_cast<uint32_t>(k + 1);
    previous = current;
  }
  return hash;
}

void TAdvStringHashable::SetName(std::string_view name) {
  name_.assign(name);
  CalculateHashCode();
}

void TAdvStringHashable::CalculateHashCode() { SetHashCode(StringHashCode(name_)); }

bool TAdvStringHashable::Equals(const TAdvHashable* other) const {
  if (!inherited::Equals(other)) return false;
  auto* named = AdvCast<const TAdvStringHashable>(other);
  return named && AsciiEqualsIgnoreCase(name_, named->name_);
}

void TAdvStringHashable::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = AdvCast<const TAdvStringHashable>(source);
  if (!other) throw EAdvAssign(this, source);
  SetName(other->name_);
}

void TAdvStringHashable::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Name").DefineString(name_);
}

// Table.

TAdvHash::TAdvHash() { SetBalance(kDefaultBalance); }

TAdvHash::~TAdvHash() { Clear(); }

int32_t TAdvHash::ThresholdOf(uint32_t capacity, double balance) {
  const double threshold = std::floor(static_cast<double>(capacity) * balance);
  if (threshold >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(threshold);
}

void TAdvHash::SetCapacity(uint32_t capacity) {
  buckets_.resize(capacity, nullptr);
  capacity_ = capacity;
  bucket_of_ = TFixedRemainder(capacity);
  threshold_ = ThresholdOf(capacity_, balance_);
}

void TAdvHash::SetBalance(double balance) {
  if (!(balance >= kMinBalance && balance <= kMaxBalance)) {
    Error("SetBalance", "Invalid balance " + std::to_string(balance));
  }
  balance_ = balance;
  threshold_ = ThresholdOf(capacity_, balance_);
}

uint32_t TAdvHash::HashIndex(const TAdvHashable* item) const {
  return BucketOf(item->HashCode());
}

TAdvHashable* TAdvHash::Duplicate(const TAdvHashable* item) const {
  return static_cast<TAdvHashable*>(item->Clone());
}

void TAdvHash::GrowCapacity() {
  if (capacity_ > (std::numeric_limits<uint32_t>::max() - 1) / 2) {
    Error("GrowCapacity", "The table cannot grow any further");
  }
  SetCapacity(2 * capacity_ + 1);
}

void TAdvHash::Rehash() {
  TBuckets old;
  old.swap(buckets_);
  const int32_t old_count = std::exchange(count_, 0);
  try {
    GrowCapacity();  // from the old capacity, over an empty array
  } catch (...) {
    buckets_.swap(old);
    count_ = old_count;
    throw;
  }
  // Each item goes to the head of its new chain, as Insert would put it; the
  // items were checked when they came in, and the index holds them already.
  //
  // The walk is the plain one, bucket after bucket and each chain from its
  // head, so the new chains come out exactly as moving item after item
  // makes them. Only its memory is asked for ahead: the items lie at random
  // and each would otherwise be a wait of its own. A head item is asked for
  // kHeadsAhead buckets before its bucket is moved; kLinksAhead buckets
  // before, it has arrived, and its follower in the chain and the new
  // bucket it goes to are asked for in turn.
  constexpr std::size_t kHeadsAhead = 16;
  constexpr std::size_t kLinksAhead = 8;
  // The code and the link lie side by side; an item is not line aligned, so
  // the pair may start one line and end the next.
  const auto prefetch_links = [](const TAdvHashable* item) {
    platform::PrefetchLine(&item->hash_code_);
    platform::PrefetchLine(&item->next_item_);
  };
  const std::size_t buckets = old.size();
  for (std::size_t b = 0; b < buckets; ++b) {
    if (b + kHeadsAhead < buckets) {
      if (const TAdvHashable* ahead = old[b + kHeadsAhead]) prefetch_links(ahead);
    }
    if (b + kLinksAhead < buckets) {
      if (const TAdvHashable* ahead = old[b + kLinksAhead]) {
        platform::PrefetchLine(&buckets_[BucketOf(ahead->hash_code_)]);
        if (const TAdvHashable* follower = ahead->next_item_) prefetch_links(follower);
      }
    }
    TAdvHashable* item = old[b];
    while (item) {
      TAdvHashable* next = item->next_item_;
      Chain(item);
      item = next;
    }
  }
}

void TAdvHash::Clear() {
  // Every bucket and slot is empty already: a grown table that is emptied
  // again and again (a collection reset per run) costs nothing.
  if (count_ == 0) return;
  for (TAdvHashable*& head : buckets_) {
    TAdvHashable* item = std::exchange(head, nullptr);
    while (item) {
      TAdvHashable* next = item->next_item_;
      item->next_item_ = nullptr;
      item->Free();
      item = next;
    }
  }
  ForgetIndex();
}

void TAdvHash::ForgetIndex() {
  std::fill(index_.begin(), index_.end(), TIndexSlot{});
  count_ = 0;
}

void TAdvHash::Insert(TAdvHashable* item) {
  if (!item) return;
  try {
    if (count_ >= threshold_) Rehash();
    Link(item);  // raises (growing its index) before it changes anything
  } catch (...) {
    item->Free();
    throw;
  }
}

void TAdvHash::Link(TAdvHashable* item) {
  IndexAdd(item);
  Chain(item);
}

void TAdvHash::Chain(TAdvHashable* item) {
  const uint32_t index = HashIndex(item);
  item->next_item_ = buckets_[index];
  buckets_[index] = item;
  ++count_;
}

void TAdvHash::IndexAdd(TAdvHashable* item) {
  if ((std::size_t{static_cast<uint32_t>(count_)} + 1) * 2 > index_.size()) GrowIndex();
  const std::size_t mask = index_.size() - 1;
  std::size_t slot = SlotOf(item->hash_code_);
  while (index_[slot].item) slot = (slot + 1) & mask;
  index_[slot] = TIndexSlot{item, item->hash_code_};
}

void TAdvHash::IndexErase(const TAdvHashable* item) {
  const std::size_t mask = index_.size() - 1;
  std::size_t hole = SlotOf(item->hash_code_);
  while (index_[hole].item != item) hole = (hole + 1) & mask;
  // Backward shift: every later entry of the run whose home does not lie
  // between the hole and itself moves into the hole, so probes still meet it.
  for (std::size_t next = (hole + 1) & mask; index_[next].item; next = (next + 1) & mask) {
    const std::size_t home = SlotOf(index_[next].code);
    if (((next - home) & mask) >= ((next - hole) & mask)) {
      index_[hole] = index_[next];
      hole = next;
    }
  }
  index_[hole] = TIndexSlot{};
}

void TAdvHash::Reserve(int32_t count) {
  // The size growing would reach: at most half full, 16 slots at least.
  const std::size_t needed = 2 * std::size_t{static_cast<uint32_t>(std::max(count, 0))};
  std::size_t slots = index_.empty() ? 16 : index_.size();
  while (slots < needed) slots *= 2;
  if (slots != index_.size()) ResizeIndex(slots);
}

void TAdvHash::GrowIndex() { ResizeIndex(index_.empty() ? 16 : index_.size() * 2); }

void TAdvHash::ResizeIndex(std::size_t slots) {
  TIndex old(slots);
  old.swap(index_);
  index_shift_ = 64 - std::countr_zero(index_.size());
  const std::size_t mask = index_.size() - 1;
  for (const TIndexSlot& entry : old) {
    if (!entry.item) continue;
    std::size_t slot = SlotOf(entry.code);
    while (index_[slot].item) slot = (slot + 1) & mask;
    index_[slot] = entry;
  }
}

TAdvHashable* TAdvHash::Get(const TAdvHashable* item) const {
  if (capacity_ == 0 || !item) return nullptr;
  TAdvHashable* head = buckets_[HashIndex(item)];
  return head ? head->FindInChain(item) : nullptr;
}

TAdvHashable* TAdvHash::Force(const TAdvHashable* item) {
  if (count_ >= threshold_) Rehash();
  if (TAdvHashable* present = Get(item)) return present;
  TRef<TAdvHashable> copy(Duplicate(item));
  Link(copy.get());
  return copy.release();
}

void TAdvHash::Remove(const TAdvHashable* item) {
  if (capacity_ > 0 && item) {
    const uint32_t index = HashIndex(item);
    TAdvHashable** link = &buckets_[index];
    while (*link && !(*link)->Equals(item)) link = &(*link)->next_item_;
    if (TAdvHashable* found = *link) {
      *link = found->next_item_;
      found->next_item_ = nullptr;
      IndexErase(found);
      --count_;
      found->Free();
      return;
    }
  }
  Error("Remove", "Item not found in hash.");
}

void TAdvHash::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = AdvCast<const TAdvHash>(source);
  if (!other) throw EAdvAssign(this, source);
  Clear();
  balance_ = other->balance_;
  SetCapacity(other->capacity_);  // and so the threshold of that balance
  other->ForEach([this](const TAdvHashable* item) { Insert(Duplicate(item)); });
}

void TAdvHash::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  double balance = balance_;
  filer.Field("Balance").DefineReal(balance);
  if (balance != balance_) {
    // Read from a file: refuse a balance that would let the table explode.
    if (!(balance >= kMinBalance && balance <= kMaxBalance)) {
      filer.Error("Define", "Invalid stored balance " + std::to_string(balance));
    }
    balance_ = balance;  // the threshold follows at the next SetCapacity
  }
}

void TAdvHash::Save(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  ForEach([&filer](TAdvHashable* item) {
    filer.DefineBegin();
    TAdvObject* object = item;
    filer.DefineObject(object);
    filer.DefineEnd();
  });
  filer.DefineEnd();
}

void TAdvHash::Load(TAdvFiler& filer) {
  filer.DefineBegin();
  Define(filer);
  while (filer.Peek() != TAdvFilerType::End) {
    filer.DefineBegin();
    TRef<TAdvHashable> item;
    filer.DefineObject(item);
    filer.DefineEnd();
    if (item) Insert(item.release());
  }
  filer.DefineEnd();
}

// Named table.

TAdvStringHash::TAdvStringHash() { SetSearchKey(new TAdvStringHashable); }

TAdvStringHash::~TAdvStringHash() { AdvFree(search_key_); }

void TAdvStringHash::SetSearchKey(TAdvStringHashable* item) {
  AdvFree(search_key_);
  search_key_ = item;
}

TAdvStringHashable* TAdvStringHash::GetByName(std::string_view name) {
  search_key_->SetName(name);
  return static_cast<TAdvStringHashable*>(Get(search_key_));
}

// Iterator.

TRef<TAdvHashIterator> TAdvHashIterator::CreateOn(const TAdvHash* hash) {
  auto iterator = MakeRef<TAdvHashIterator>();
  iterator->SetHash(hash);
  return iterator;
}

void TAdvHashIterator::First() {
  bucket_index_ = 0;
  current_ = nullptr;
  following_ = nullptr;
  if (hash_ && hash_->Count() > 0) Next();
}

void TAdvHashIterator::Next() {
  current_ = following_;
  while (!current_ && hash_ && bucket_index_ < hash_->Capacity()) {
    current_ = hash_->BucketHead(bucket_index_++);
  }
  following_ = current_ ? current_->NextItem() : nullptr;
}
