#pragma once

// The items of a text-keyed collection found by the dictionary index a
// stored hit carries for the text: a hit read from a storage is then counted
// without fetching, deriving or hashing its text. The first hit of an index
// finds its item by text as before (the collection's Force) and the index
// remembers it; later hits of that index go straight to the item. Indexes
// whose texts differ only in case lead to the one item the text look-up
// gives, so the items are exactly those counting by text makes.
//
// An open-addressed table of keys made of one index or two (see Key), the
// key of all bits set held apart, owned by the collection; its size follows
// the distinct keys met, not the dictionary. A dense table (an unfiltered
// collection, which meets most of the dictionary) keeps the items of keys
// below kDenseLimit in a flat array indexed by the key instead, grown to the
// highest key met: no hashing, and the dictionary's order (its most used
// texts come first) keeps the hot slots together. Keys it cannot hold (pair
// keys, indexes past the limit) and answers of no item go to the open table. Indexes are those of one
// storage: a hit of another storage empties the table first, and a hit that
// holds its texts itself (no storage) is always looked up by text. The item
// pointers are borrowed from the collection, so the collection empties the
// table whenever an item may go (Reset, Delete, Assign) and at Prepare and
// Complete (TCountedByStoredIndex). Not locked: one worker feeds a copy.

#include <cstdint>
#include <vector>

#include "model/hits/Hits.h"
#include "model/summaries/Summaries.h"
#include "platform/LargeArrays.h"

class TStoredIndexItems {
 public:
  // The key of a text made of two stored texts.
  static uint64_t Key(uint32_t first, uint32_t second) {
    return (uint64_t{first} << 32) | second;
  }

  // The item counting `index` (or a Key) of the hit's storage; `by_text`
  // (answering a TSummary*, possibly none) finds it the first time and the
  // answer is kept, none included.
  template <class ByText>
  TSummary* Find(THit& hit, uint64_t index, ByText&& by_text) {
    return FindIn(StorageOf(hit), index, by_text);
  }
  // As Find, for a hit read from `storage` (none: a hit that holds its
  // texts itself).
  template <class ByText>
  TSummary* FindIn(const TStorage* storage, uint64_t index, ByText&& by_text) {
    if (!storage) [[unlikely]] return by_text();
    if (storage != storage_) [[unlikely]] Rebind(storage);
    if (index < dense_.size()) [[likely]] {
      if (TSummary* item = dense_[index]) [[likely]] return item;
    }
    if (index == kEmpty) [[unlikely]] {
      if (!has_full_key_) {
        full_key_item_ = by_text();
        has_full_key_ = true;
      }
      return full_key_item_;
    }
    if (!slots_.empty()) [[likely]] {
      for (std::size_t at = Home(index);; at = (at + 1) & mask_) {
        const TSlot& slot = slots_[at];
        if (slot.index == index) return slot.item;
        if (slot.index == kEmpty) break;
      }
    }
    TSummary* item = by_text();
    Remember(index, item);
    return item;
  }

  // A number that names the table's current storage binding, unique in the
  // process: equal bindings and equal keys stand for equal texts. 0 before
  // the first stored hit and after Clear.
  uint64_t Binding() const { return binding_; }

  // Forgets every index and gives back the table's memory.
  void Clear();
  // Whether keys go to the flat array (see above); kept by Clear.
  void SetDense(bool dense) { dense_mode_ = dense; }

 private:
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  // Keys from here on are never held in the flat array (at most 512 MB).
  static constexpr uint64_t kDenseLimit = uint64_t{1} << 26;
  struct TSlot {
    uint64_t index;
    TSummary* item;
  };

  // The storage whose dictionaries the hit's indexes point into: that of a
  // hit read from a storage; none for a hit that holds its texts itself.
  static const TStorage* StorageOf(const THit& hit) { return hit.IndexedStorage(); }
  std::size_t Home(uint64_t index) const {
    // Fibonacci hashing: consecutive indexes spread over the table.
    return static_cast<std::size_t>((index * 0x9E3779B97F4A7C15u) >> shift_) & mask_;
  }
  void Rebind(const TStorage* storage);
  void Remember(uint64_t index, TSummary* item);
  void Grow();

  // Tables of millions of keys are filled at random: in huge pages they
  // fault in a step per 2 MB rather than per 4 KB.
  std::vector<TSummary*, platform::LargeArrayAllocator<TSummary*>> dense_;
  std::vector<TSlot, platform::LargeArrayAllocator<TSlot>> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t count_ = 0;
  const TStorage* storage_ = nullptr;
  uint64_t binding_ = 0;
  TSummary* full_key_item_ = nullptr;
  bool has_full_key_ = false;
  bool dense_mode_ = false;
};

// A text-keyed collection (`Base`, a TSummaries) with `Tables` index tables
// (one per dictionary its counting reads), emptied whenever the collection's
// items may change hands or go.
template <class Base, int Tables = 1>
class TCountedByStoredIndex : public Base {
 public:
  // A collection counting every hit meets most of each dictionary: flat
  // arrays; a filtered one, few of its entries: open tables.
  void Prepare() override {
    ForgetIndexes();
    for (TStoredIndexItems& table : by_index_) table.SetDense(!this->Filtered());
    Base::Prepare();
  }
  void Complete() override {
    ForgetIndexes();
    Base::Complete();
  }
  void Reset() override {
    ForgetIndexes();
    Base::Reset();
  }
  void Delete(TSummary& item) override {
    ForgetIndexes();
    Base::Delete(item);
  }
  void Assign(const TAdvObject* source) override {
    ForgetIndexes();
    Base::Assign(source);
  }

 protected:
  ~TCountedByStoredIndex() override = default;

  TStoredIndexItems& ByIndex(int table = 0) { return by_index_[table]; }

 private:
  void ForgetIndexes() {
    for (TStoredIndexItems& table : by_index_) table.Clear();
  }

  TStoredIndexItems by_index_[Tables];
};
