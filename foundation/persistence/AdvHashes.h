#pragma once

// Chained hash tables of persistent items: TAdvHash and its named form
// TAdvStringHash, on which the class factory, the container directory and
// several summaries are built.
//
// The table owns one reference of every stored item. New items go to the head
// of their bucket's chain; the table grows to 2 x capacity + 1 buckets (and
// moves every item) when an insertion finds Count at Threshold, the integer
// part of capacity x Balance. Iteration, and so the stored order, runs from
// bucket 0 upwards, each chain from its head. Not locked: one thread at a time,
// except for Lookup and FindCode (see there).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/objects/AdvIterators.h"
#include "foundation/objects/FixedRemainders.h"
#include "foundation/persistence/AdvPersistents.h"
#include "platform/LargeArrays.h"

class TAdvHashable : public TAdvPersistent {
  ADV_CLASS(TAdvHashable, TAdvPersistent)

  uint32_t HashCode() const { return hash_code_; }
  // The next item of the same bucket; a plain link, not a reference.
  TAdvHashable* NextItem() const { return next_item_; }

  // Sets HashCode from the item's key; does nothing in the base.
  virtual void CalculateHashCode() {}
  // True when `other` has the same key; in the base, equal hash codes.
  virtual bool Equals(const TAdvHashable* other) const;
  // The first item of the chain from this one that Equals `other`, or none.
  virtual TAdvHashable* FindInChain(const TAdvHashable* other);

  void Assign(const TAdvObject* source) override;
  // The hash is never stored: loading recomputes it from the stored fields.
  void Load(TAdvFiler& filer) override;

 protected:
  void SetHashCode(uint32_t hash_code) { hash_code_ = hash_code; }

 private:
  friend class TAdvHash;
  uint32_t hash_code_ = 0;
  TAdvHashable* next_item_ = nullptr;
};

// An item keyed by a name compared ignoring ASCII case.
class TAdvStringHashable : public TAdvHashable {
  ADV_CLASS(TAdvStringHashable, TAdvHashable)

  const std::string& Name() const { return name_; }
  // Sets the name and recomputes the hash.
  void SetName(std::string_view name);

  // StringHashCode of the name.
  void CalculateHashCode() override;
  // Equal hash codes and names equal ignoring case.
  bool Equals(const TAdvHashable* other) const override;
  void Assign(const TAdvObject* source) override;
  // Stores Field("Name") DefineString.
  void Define(TAdvFiler& filer) override;

 private:
  std::string name_;
};

// The name hash: the sum over k = 2..n of U(c[k-1]) x U(c[k]) x k in 32 bits
// with wrap-around, where U folds "a".."z" to upper case and leaves other bytes
// as they are; 0 for names of fewer than two bytes. "ab" gives 8,580.
uint32_t StringHashCode(std::string_view name);

class TAdvHash : public TAdvPersistent {
  ADV_CLASS(TAdvHash, TAdvPersistent)

  // The load factor of a new table.
  static constexpr double kDefaultBalance = 0.85;
  // Balances outside this range are refused: a tiny one would make the table
  // double its buckets at almost every insertion.
  static constexpr double kMinBalance = 0.1;
  static constexpr double kMaxBalance = 1000.0;

  TAdvHash();

  int32_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }
  int32_t Threshold() const { return threshold_; }
  double Balance() const { return balance_; }

  // Resizes the bucket array (new buckets empty, existing chains kept, items
  // not moved) and recomputes Threshold.
  void SetCapacity(uint32_t capacity);
  // Sets Balance and recomputes Threshold; refuses values outside
  // [kMinBalance, kMaxBalance].
  void SetBalance(double balance);
  // Makes room in the look-up index for `count` items at once, as adding
  // them one by one would have grown it step by step; the buckets, and so
  // the order, are left as they are. For a caller about to add many items.
  void Reserve(int32_t count);
  // Asks the memory for the index slot and the bucket of `hash_code` ahead
  // of a look-up or an insertion of that code (tables whose HashIndex is
  // the base one; a later growth only makes the request useless).
  void Prefetch(uint32_t hash_code) const {
    if (!index_.empty()) platform::PrefetchLine(&index_[SlotOf(hash_code)]);
    if (capacity_ != 0) platform::PrefetchLine(&buckets_[BucketOf(hash_code)]);
  }

  // The item in the home slot of `hash_code`, the first one a look-up of
  // that code compares, or none: for a caller that asks the memory for it
  // ahead of the look-up (tables whose HashIndex is the base one).
  const TAdvHashable* HomeItem(uint32_t hash_code) const {
    return index_.empty() ? nullptr : index_[SlotOf(hash_code)].item;
  }

  // HashCode modulo Capacity (which must not be 0).
  virtual uint32_t HashIndex(const TAdvHashable* item) const;
  // A copy of the item (Clone); the caller owns it.
  virtual TAdvHashable* Duplicate(const TAdvHashable* item) const;
  // SetCapacity(2 x Capacity + 1).
  virtual void GrowCapacity();
  // Grows the table and moves every item (see the header comment).
  virtual void Rehash();
  // Releases every item; the buckets stay allocated.
  virtual void Clear();
  // Empties the table as Clear does, but hands every item, with the table's
  // reference to it, to `take` in iteration order instead of releasing it:
  // for a caller that disposes of the items itself as it walks them once.
  // `take` must not raise; it must not touch the table.
  template <class Take>
  void Drain(Take&& take) {
    if (count_ == 0) return;
    // The chains' first items are asked for some buckets ahead: in a large
    // table each is a miss of its own.
    constexpr uint32_t kAhead = 16;
    for (uint32_t bucket = 0; bucket < capacity_; ++bucket) {
      if (bucket + kAhead < capacity_) {
        if (const TAdvHashable* ahead = buckets_[bucket + kAhead]) platform::PrefetchLine(ahead);
      }
      for (TAdvHashable* item = std::exchange(buckets_[bucket], nullptr); item;) {
        TAdvHashable* next = std::exchange(item->next_item_, nullptr);
        take(item);
        item = next;
      }
    }
    ForgetIndex();
  }
  // Takes over the caller's reference (also when it raises). Does not look for
  // an equal item: use Force or Get when duplicates must be avoided.
  virtual void Insert(TAdvHashable* item);
  template <class T>
  void Insert(TRef<T> item) {
    Insert(item.release());
  }
  // Unlinks and releases the stored item equal to `item`; raises "Item not
  // found in hash." (EAdvanced) when there is none.
  virtual void Remove(const TAdvHashable* item);
  // The stored item equal to `item`, or a stored copy of `item` when there is
  // none. The caller keeps its own item; the answer is borrowed.
  virtual TAdvHashable* Force(const TAdvHashable* item);
  // The stored item equal to `item` (only a key), or none; borrowed.
  virtual TAdvHashable* Get(const TAdvHashable* item) const;
  virtual bool Exists(const TAdvHashable* item) const { return Get(item) != nullptr; }

  // The first stored item (chain order) whose HashCode is `hash_code` and for
  // which `matches(item)` answers true, or none; borrowed. Needs no key object
  // and writes nothing, so any number of threads may look up at once while no
  // thread changes the table. Tables whose HashIndex is not the base one
  // cannot use it.
  template <class Match>
  TAdvHashable* Lookup(uint32_t hash_code, Match&& matches) const {
    if (index_.empty()) return nullptr;
    // The index is probed to its next empty slot: a second match (a key
    // stored twice) is rare, and the chain then says which one comes first.
    const std::size_t mask = index_.size() - 1;
    TAdvHashable* found = nullptr;
    for (std::size_t slot = SlotOf(hash_code);; slot = (slot + 1) & mask) {
      const TIndexSlot& entry = index_[slot];
      if (!entry.item) return found;
      if (entry.code == hash_code && matches(*entry.item)) {
        if (found) return LookupInChain(hash_code, matches);
        found = entry.item;
      }
    }
  }
  // The first stored item whose HashCode is `hash_code`: the look-up of items
  // keyed by a number that is their hash code. Same threads as Lookup.
  TAdvHashable* FindCode(uint32_t hash_code) const {
    return Lookup(hash_code, [](const TAdvHashable&) { return true; });
  }

  // The items in iteration order, for tests and walks that do not need the
  // iterator object.
  template <class F>
  void ForEach(F&& visit) const {
    for (TAdvHashable* head : buckets_) {
      for (TAdvHashable* item = head; item; item = item->next_item_) visit(item);
    }
  }

  // Clear, Balance from the source, its capacity (which sets Threshold), then
  // a copy of every source item in iteration order.
  void Assign(const TAdvObject* source) override;
  // Field("Balance") DefineReal.
  void Define(TAdvFiler& filer) override;
  // DefineBegin, Define, then each item as DefineBegin, DefineObject,
  // DefineEnd, then DefineEnd.
  void Save(TAdvFiler& filer) override;
  // Reads the items Save wrote and inserts them (made through the factory; each
  // must be a TAdvHashable) to the items present.
  void Load(TAdvFiler& filer) override;

 protected:
  ~TAdvHash() override;

  // Head of the bucket of `index`, for the iterator.
  TAdvHashable* BucketHead(uint32_t index) const { return buckets_[index]; }
  friend class TAdvHashIterator;

  // Puts `item` (its reference taken over) at the head of its bucket's chain,
  // without growing the table.
  void Link(TAdvHashable* item);

 private:
  // A slot of the look-up index: a stored item and its hash code, so that a
  // probe touches the item only when the codes agree.
  struct TIndexSlot {
    TAdvHashable* item = nullptr;
    uint32_t code = 0;
  };

  static int32_t ThresholdOf(uint32_t capacity, double balance);
  // Every index slot emptied and the count zeroed, once the chains are.
  void ForgetIndex();
  // The home slot of a hash code: its high bits after mixing, since codes
  // of similar names differ mostly in their low bits.
  std::size_t SlotOf(uint32_t hash_code) const {
    return static_cast<std::size_t>((uint64_t{hash_code} * 0x9E3779B97F4A7C15ull) >> index_shift_);
  }
  // HashCode modulo Capacity: each look-up, insertion and item moved by a
  // growth takes one, so without a division.
  uint32_t BucketOf(uint32_t hash_code) const { return bucket_of_.Of(hash_code); }
  template <class Match>
  TAdvHashable* LookupInChain(uint32_t hash_code, Match& matches) const {
    for (TAdvHashable* item = buckets_[BucketOf(hash_code)]; item; item = item->next_item_) {
      if (item->hash_code_ == hash_code && matches(*item)) return item;
    }
    return nullptr;
  }
  // Puts `item` into its bucket's chain only (Rehash: the index keeps it).
  void Chain(TAdvHashable* item);
  void IndexAdd(TAdvHashable* item);
  void IndexErase(const TAdvHashable* item);
  // Twice the slots (16 at first), every entry placed anew.
  void GrowIndex();
  // `slots` slots (a power of two), every entry placed anew.
  void ResizeIndex(std::size_t slots);

  // Both arrays are reached at random: a table of millions of items keeps
  // them in huge pages, so that a look-up misses the address translation
  // cache less.
  using TBuckets = std::vector<TAdvHashable*, platform::LargeArrayAllocator<TAdvHashable*>>;
  using TIndex = std::vector<TIndexSlot, platform::LargeArrayAllocator<TIndexSlot>>;

  TBuckets buckets_;
  // Every stored item by hash code, open-addressed with linear probing in a
  // power of two of slots, at most half full: a look-up costs one probe and,
  // for a key that is there, one item. The chains alone keep the order.
  TIndex index_;
  int index_shift_ = 64;
  int32_t count_ = 0;
  uint32_t capacity_ = 0;
  TFixedRemainder bucket_of_;  // by capacity_
  int32_t threshold_ = 0;
  double balance_ = kDefaultBalance;
};

// A table of TAdvStringHashable items looked up by name.
class TAdvStringHash : public TAdvHash {
  ADV_CLASS(TAdvStringHash, TAdvHash)

  TAdvStringHash();

  // The item used to look items up by name; the table owns it. Each descendant
  // installs one of its own item class in its constructor (takes over the
  // caller's reference).
  void SetSearchKey(TAdvStringHashable* item);
  TAdvStringHashable* SearchKey() const { return search_key_; }

  // The stored item of that name (ignoring case), or none; borrowed.
  TAdvStringHashable* GetByName(std::string_view name);
  virtual bool ExistsByName(std::string_view name) { return GetByName(name) != nullptr; }

 protected:
  ~TAdvStringHash() override;

 private:
  TAdvStringHashable* search_key_ = nullptr;
};

// Walks a table in iteration order. The table is not owned and must not change
// during the walk.
class TAdvHashIterator : public TAdvIterator {
  ADV_CLASS(TAdvHashIterator, TAdvIterator)

  static TRef<TAdvHashIterator> CreateOn(const TAdvHash* hash);
  void SetHash(const TAdvHash* hash) { hash_ = hash; }

  void First() override;
  void Next() override;
  bool More() const override { return current_ != nullptr; }
  int32_t Count() const { return hash_ ? hash_->Count() : 0; }
  TAdvHashable* Current() const { return current_; }

 private:
  const TAdvHash* hash_ = nullptr;
  uint32_t bucket_index_ = 0;
  TAdvHashable* current_ = nullptr;
  TAdvHashable* following_ = nullptr;
};
