/*
 * Holds the summary tree: levels own fourteen hash tables, the tables own summaries, and a
 * drilldown summary adds the runs of its hit numbers. While a table loads, each summary reads its
 * fields and recomputes its hash from the name before Add picks a bucket by that hash. A level
 * also keeps borrowed pointers to its active collections, which must be rebuilt whenever the
 * collection objects are replaced.
 */
#include "upgrades/Tallador3Summaries.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvFormats.h"

namespace Tallador3Upgrades {

namespace {

// In rising order, as Rehash takes the first one that is large enough. The last equals
// kLargestCapacity.
constexpr std::array<int32_t, 15> kTallador3Primes = {1009,    2161,    3989,    7723,    17471,
                                                      35507,   76387,   154001,  298693,  611957,
                                                      1299721, 2015179, 4256249, 8163049, 16313537};

}  // namespace

// Upper-casing makes names that differ only in case hash alike, as TSummary::Equals requires. "AB"
// gives 0 * 1 + 1 * 27 = 27; a "1" (code 49) counts as 240, since 49 - 65 wraps to a byte. An
// empty text gives 0, and the 32-bit sum wraps on long ones.
void THashable::SetHashFromText(std::string_view text) {
  uint32_t sum = 0;
  uint32_t weight = 1;
  bool first = true;
  for (const char c : text) {
    if (!first) weight *= 27;
    first = false;
    const auto upper = static_cast<uint8_t>(AsciiUpper(c));
    sum += weight * static_cast<uint8_t>(upper - 65);
  }
  hash_code_ = sum;
}

// A chain node. It holds a reference to its item, while next is a plain pointer that Clear follows
// to delete the chain.
struct THashTable::TEntry {
  TRef<THashable> item;
  TEntry* next = nullptr;
};

THashTable::THashTable() {
  buckets_.assign(kFirstCapacity, nullptr);
  // 1009 * 0.85 = 857.65, cut to 857.
  threshold_ = static_cast<int32_t>(kFirstCapacity * load_);
}

THashTable::~THashTable() { Clear(); }

// Keeps the bucket array at its grown size; only the nodes and their item references go.
void THashTable::Clear() {
  for (TEntry*& head : buckets_) {
    while (head) {
      TEntry* next = head->next;
      delete head;
      head = next;
    }
  }
  count_ = 0;
}

void THashTable::Insert(TEntry* entry) {
  // The mask drops the top bit, leaving 31 bits for the bucket: code 1010 in 1009 buckets goes to
  // bucket 1.
  const std::size_t bucket = (entry->item->HashCode() & 0x7FFFFFFF) % buckets_.size();
  entry->next = buckets_[bucket];
  buckets_[bucket] = entry;
}

void THashTable::Rehash() {
  // Capacity at least doubles, so primes can be passed over: 1009 asks for 2019 and gets 2161,
  // which asks for 4323 and gets 7723, not 3989.
  const int64_t wanted = 2 * static_cast<int64_t>(buckets_.size()) + 1;
  int32_t capacity = 0;
  for (const int32_t prime : kTallador3Primes) {
    if (prime >= wanted) {
      capacity = prime;
      break;
    }
  }
  // Raised before anything is moved, so the table keeps its entries and size.
  if (capacity == 0) Error("Rehash", Format("Unable to rehash table past %d", {kLargestCapacity}));
  std::vector<TEntry*> old;
  old.swap(buckets_);
  buckets_.assign(static_cast<std::size_t>(capacity), nullptr);
  threshold_ = static_cast<int32_t>(capacity * load_);
  for (TEntry* head : old) {
    while (head) {
      // Insert overwrites next, so it is saved first. The nodes are relinked, not copied.
      TEntry* next = head->next;
      Insert(head);
      head = next;
    }
  }
}

void THashTable::Add(THashable* item) {
  auto entry = std::make_unique<TEntry>();
  entry->item = TRef<THashable>(item);
  // Tested before the insertion: with a threshold of 857 the 859th entry is the first to grow the
  // table. If Rehash raises, entry still owns the node and frees it. Equal items are not merged.
  if (count_ > threshold_) Rehash();
  Insert(entry.release());
  ++count_;
}

THashable* THashTable::Find(const THashable& key) const {
  const std::size_t bucket = (key.HashCode() & 0x7FFFFFFF) % buckets_.size();
  for (TEntry* entry = buckets_[bucket]; entry; entry = entry->next) {
    // Different names can share a hash ("B" and "BA" both give 1), so Equals decides; comparing
    // the codes first spares most text comparisons.
    if (entry->item->HashCode() == key.HashCode() && entry->item->Equals(key)) {
      return entry->item.get();
    }
  }
  return nullptr;
}

std::vector<THashable*> THashTable::Items() const {
  std::vector<THashable*> items;
  items.reserve(static_cast<std::size_t>(count_));
  for (TEntry* head : buckets_) {
    for (TEntry* entry = head; entry; entry = entry->next) items.push_back(entry->item.get());
  }
  return items;
}

void THashTable::Load(TAdvFiler& filer) {
  Clear();
  filer.DefineBegin();
  double load = kDefaultLoad;
  filer.Field("Load").DefineReal(load);
  // A damaged factor (0, negative, NaN, above 1) would grow the table to
  // its largest size for a handful of entries, and a tiny one would rehash
  // at every insertion: it is kept within [kLeastLoad, 1].
  load_ = load > 0 && load <= 1 ? std::max(load, kLeastLoad) : kDefaultLoad;
  // Clear did not shrink the buckets, so the threshold follows the present size, not
  // kFirstCapacity.
  threshold_ = static_cast<int32_t>(static_cast<double>(buckets_.size()) * load_);
  // No count is stored: entries are read until the End of the table.
  while (filer.Peek() != TAdvFilerType::End) {
    // Kept in a variable because Add raises count_ before the closing field is named.
    const std::string key = "Item[" + std::to_string(count_) + "]";
    filer.Field(key).DefineBegin();
    TRef<THashable> item;
    filer.Field("Item").DefineObject(item);
    if (!item || !item->InheritsFrom(ItemClass())) {
      Error("Load", std::string("An entry is not of class ") + ItemClass().name);
    }
    Add(item.release());
    filer.Field(key).DefineEnd();
  }
  filer.DefineEnd();
}

void THashTable::Save(TAdvFiler& filer) {
  filer.DefineBegin();
  filer.Field("Load").DefineReal(load_);
  int32_t index = 0;
  for (THashable* item : Items()) {
    const std::string key = "Item[" + std::to_string(index++) + "]";
    filer.Field(key).DefineBegin();
    TAdvObject* object = item;
    filer.Field("Item").DefineObject(object);
    filer.Field(key).DefineEnd();
  }
  filer.DefineEnd();
}

void TSummary::SetName(std::string_view name) {
  name_.assign(name);
  // The bucket is chosen when an item is added, so renaming an item already in a table would make
  // Find look in the wrong chain.
  SetHashFromText(name_);
}

void TSummary::Reset() {
  hits_ = 0;
  first_ = 0;
  second_ = 0;
}

bool TSummary::Equals(const THashable& key) const {
  const auto* other = AdvCast<TSummary>(&key);
  return other && AsciiEqualsIgnoreCase(name_, other->name_);
}

void TSummary::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Name").DefineString(name_);
  filer.Field("Hits").DefineCardinal(hits_);
  filer.Field("First").DefineInteger64(first_);
  filer.Field("Second").DefineInteger64(second_);
  // The hash is not stored, so it is rebuilt from the name on reading.
  if (IsA<TAdvReader>(&filer)) SetHashFromText(name_);
}

void TRange::AddNumber(uint32_t number) {
  // Adding 5, 6, 9 gives the runs 5-6 and 9-9 and a last_ of 10. The empty test matters because
  // last_ is then 0xFFFFFFFF, which a number could equal with no run to extend. The runs are
  // sorted only if numbers are added in rising order.
  if (!runs_.empty() && number == last_) {
    runs_.back().last = number;
  } else {
    runs_.push_back({number, number});
  }
  last_ = number + 1;
}

void TRange::Clear() {
  runs_.clear();
  last_ = 0xFFFFFFFF;
}

void TRange::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  auto count = static_cast<int32_t>(runs_.size());
  filer.Field("Count").DefineInteger(count);
  // The upper bound keeps count * 8 below within 32 bits.
  if (count < 0 || count > INT32_MAX / 8)
    Error("Define", Format("Invalid range count %d", {count}));
  std::string bytes;
  if (!IsA<TAdvReader>(&filer)) {
    bytes.resize(runs_.size() * 8);
    for (std::size_t i = 0; i < runs_.size(); ++i) {
      for (int b = 0; b < 4; ++b) {
        // Low byte first on any machine: the run 5-6 is stored as 05 00 00 00 06 00 00 00.
        bytes[i * 8 + b] = static_cast<char>(runs_[i].first >> (8 * b));
        bytes[i * 8 + 4 + b] = static_cast<char>(runs_[i].last >> (8 * b));
      }
    }
  }
  filer.Field("Integers").DefineBinaryBytes(bytes, count * 8);
  if (IsA<TAdvReader>(&filer)) {
    // The count is checked against what really arrived, so it never sizes
    // anything by itself.
    if (bytes.size() != static_cast<std::size_t>(count) * 8) {
      Error("Define", Format("A range of %d runs stores %d bytes",
                             {count, static_cast<int64_t>(bytes.size())}));
    }
    runs_.resize(static_cast<std::size_t>(count));
    const auto word = [&](std::size_t at) {
      uint32_t value = 0;
      // Starts at the highest byte, undoing the low-byte-first order written above.
      for (int b = 3; b >= 0; --b) value = (value << 8) | static_cast<uint8_t>(bytes[at + b]);
      return value;
    };
    for (std::size_t i = 0; i < runs_.size(); ++i) runs_[i] = {word(i * 8), word(i * 8 + 4)};
  }
  filer.Field("Last").DefineCardinal(last_);
}

TDrilldown::TDrilldown() : range_(MakeRef<TRange>()) {}

void TDrilldown::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Range").DefineObject(range_);
  // Raising on nil means a drilldown that was read without error has a range.
  if (!range_) Error("Define", "A drilldown without its range");
}

// During this constructor the virtual CollectionClass resolves to TSummaryLevel's own, so plain
// TSummaries are made even for a derived level.
TSummaryLevel::TSummaryLevel() { MakeCollections(); }

void TSummaryLevel::MakeCollections() {
  collections_.clear();
  for (int32_t i = 0; i < kCollections; ++i) {
    TRef<TAdvObject> made(CollectionClass().CreateInstance());
    TRef<TSummaries> collection(static_cast<TSummaries*>(made.release()));
    collection->SetNumber(i);
    collections_.push_back(std::move(collection));
  }
  // The clear above freed the collections that active_ pointed to, so the list is rebuilt.
  SetActiveSet(active_set_);
}

void TSummaryLevel::SetActiveSet(uint16_t set) {
  active_set_ = set;
  active_.clear();
  for (int32_t i = 0; i < kCollections; ++i) {
    // A set of 5 selects collections 0 and 2. Bits 14 and 15 remain in active_set_ but select
    // nothing.
    if (set & (1u << i)) active_.push_back(collections_[static_cast<std::size_t>(i)].get());
  }
}

void TSummaryLevel::Reset() {
  inherited::Reset();
  for (const TRef<TSummaries>& collection : collections_) collection->Clear();
}

void TSummaryLevel::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Active").DefineSet(active_set_);
  filer.Field("FirstKind").DefineEnumerated(first_kind_);
  filer.Field("SecondKind").DefineEnumerated(second_kind_);
  for (int32_t i = 0; i < kCollections; ++i) {
    TRef<TSummaries>& collection = collections_[static_cast<std::size_t>(i)];
    filer.Field("Collection" + std::to_string(i)).DefineObject(collection);
    if (!collection) {
      // A stored nil: the level stays whole for its reset.
      collection = TRef<TSummaries>(static_cast<TSummaries*>(CollectionClass().CreateInstance()));
      Error("Define", Format("Summary collection %d is missing", {i}));
    }
    // The number is not stored and reading may put a new object in the slot, so it is set again.
    collection->SetNumber(i);
  }
}

void TSummaryLevel::Load(TAdvFiler& filer) {
  inherited::Load(filer);
  // Define can replace the collection objects, leaving active_ with pointers to the former ones.
  // Code that reads through Define without Load must make this call itself.
  SetActiveSet(active_set_);
}

// Replaces the TSummaries made by the base constructor with TDrilldowns, as the virtual call now
// reaches this class.
TDrilldownLevel::TDrilldownLevel() { MakeCollections(); }

}  // namespace Tallador3Upgrades
