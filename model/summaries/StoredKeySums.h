#pragma once

// The sums of totals keyed by the dictionary indexes of one storage, counted
// apart from the items while a run feeds them: a hit touches one slot of an
// open-addressed table of plain integers and one 32-byte entry, never a
// text or an item. The owner turns each key into its text and item once, at
// Drain, in the order the keys were first counted (the order counting item
// by item would have made the items in).
//
// Hits are taken in batches: a batch first computes every key's slot and
// asks for it ahead (a cold slot is then fetched while the others are
// worked out), then finds or makes each key's entry in hit order and asks
// for those, and only then adds the sums, in hit order. The results are
// those of counting one hit at a time.
//
// An entry also remembers the sequence number of its last hit and a small
// number the owner gives with each hit (its "mark": the owner's code for a
// text the item keeps of its last hit), so that the owner can tell which of
// several keys ending in one item was counted last. Sums are 32-bit in the
// entry; a hit that would carry one past 32 bits first moves the entry's
// sums into 64-bit ones kept beside it, so no count is lost.
//
// Keys whose low 32 bits are dense indexes (of a storage's dictionary, whose
// count the owner gives) find their entry through a plain array indexed by
// those bits once the slot table would take as much memory as the array:
// 4 bytes an index instead of a 16-byte slot per key and a quarter more,
// and no growth. The array points at the first key counted of each index;
// other keys of that index (another table, other high bits) and keys past
// the count stay in the slot table. Only where an entry is found changes:
// the entries, their order and their sums are the same.
//
// Not locked: one worker feeds a collection's copy.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/hits/Hits.h"
#include "model/summaries/Totals.h"
#include "platform/LargeArrays.h"

class TStoredKeySums {
 public:
  struct TEntry {
    uint64_t key;
    uint32_t hits;
    uint32_t incoming;
    uint32_t outgoing;
    uint32_t download_time;
    // The sequence number of the entry's last hit (from 1).
    uint32_t last;
    // The mark of the entry's last hit.
    uint16_t mark;
    // The owner's table the key belongs to (a protocol, say).
    uint8_t table;
    uint8_t unused;
  };

  TStoredKeySums() = default;
  TStoredKeySums(const TStoredKeySums&) = delete;
  TStoredKeySums& operator=(const TStoredKeySums&) = delete;

  // Nothing counted since the last Drain.
  bool Empty() const { return entries_.size() == 0 && pending_count_ == 0; }
  // At least the number of keys counted since the last Drain (at most a
  // batch more).
  std::size_t Size() const { return entries_.size() + static_cast<std::size_t>(pending_count_); }
  // The sequence numbers are about to run out: the owner drains first.
  bool Exhausted() const { return sequence_ >= kLastSequence; }
  // The low 32 bits of most keys are below `count` (0: no dense indexes).
  // Kept across Drain and Release; a count given while keys are held takes
  // effect after the next Release.
  void SetDenseCount(uint32_t count) { dense_count_ = count; }

  // Counts the hit's sums under `key` of `table`, remembering `mark`.
  // Allocates only when a key is new and its entry or the table must grow.
  void Count(uint64_t key, uint8_t table, uint16_t mark, const THit& hit) {
    TPending& pending = pending_[pending_count_];
    pending.key = key;
    pending.table = table;
    pending.mark = mark;
    pending.incoming = hit.BytesIn();
    pending.outgoing = hit.BytesOut();
    pending.download_time = hit.Duration();
    if (++pending_count_ == kBatch) Flush();
  }

  // Hands `visit(entry)` every key counted since the last Drain, in the
  // order first counted (the order Drain hands them in); forgets nothing.
  template <class Visit>
  void ForEachKey(Visit&& visit) {
    Flush();
    for (std::size_t i = 0; i < entries_.size(); ++i) visit(entries_[i]);
  }

  // Hands `take(entry, sums)` every key counted since the last Drain, in
  // the order first counted, with its sums in full; then forgets them all
  // and gives back the memory.
  template <class Take>
  void Drain(Take&& take) {
    Flush();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const TEntry& entry = entries_[i];
      TTotalSums sums = wide_.empty() ? TTotalSums{} : wide_[i];
      sums.hits += entry.hits;
      sums.incoming += entry.incoming;
      sums.outgoing += entry.outgoing;
      sums.download_time += entry.download_time;
      take(entry, sums);
    }
    Release();
  }

  // Every count dropped and the memory given back.
  void Release();

 private:
  static constexpr int kBatch = 32;
  static constexpr uint32_t kLastSequence = UINT32_MAX - kBatch;

  struct TPending {
    uint64_t key;
    uint8_t table;
    uint16_t mark;
    uint32_t incoming;
    uint32_t outgoing;
    uint32_t download_time;
  };
  // An empty slot holds entry 0; others 1 + the entry's position.
  struct TSlot {
    uint64_t key;
    uint32_t entry;
    uint32_t table;
  };

  static uint64_t HashOf(uint64_t key, uint8_t table) {
    return (key + uint64_t{table} * 0xC2B2AE3D27D4EB4Full) * 0x9E3779B97F4A7C15ull;
  }
  // Counts the batch (see the header comment).
  void Flush();
  // The same through the dense array: its cells, the entries they point
  // at, then the slots of the keys they do not hold are asked for ahead.
  void FlushDense(int count);
  // The position of the key's entry in the slot table, made when missing.
  uint32_t FindOrAdd(const TPending& pending, uint64_t hash);
  // The same through the dense array, the slot table for the keys it
  // does not hold (`hash` is the key's, or 0 when not yet made).
  uint32_t FindOrAddDense(const TPending& pending, uint64_t hash);
  // A new entry for the key at the end; its position.
  uint32_t AddEntry(const TPending& pending);
  // Room in the slot table for a batch of new keys; switches to the dense
  // array when the table would grow to its size.
  void Grow();
  // The slot table of `size` slots, holding the slots it held.
  void Resize(std::size_t size);
  // The dense array made and filled from the entries held, the slot table
  // keeping only the keys it cannot hold.
  void MakeDense();
  void PutSlot(const TSlot& slot);
  // Moves the sums of the entry at `position` into its 64-bit ones.
  void Spill(std::size_t position);
  void Add(std::size_t position, const TPending& pending);

  TPending pending_[kBatch];
  int pending_count_ = 0;
  uint32_t sequence_ = 0;
  // Tables of millions of keys are filled at random: in huge pages they
  // fault in a step per 2 MB rather than per 4 KB.
  std::vector<TSlot, platform::LargeArrayAllocator<TSlot>> slots_;
  std::size_t mask_ = 0;
  int shift_ = 64;
  // The keys in slots_: every key until the dense array is made.
  std::size_t slotted_ = 0;
  uint32_t dense_count_ = 0;
  // 1 + the position of the first key counted of each index; 0 for none.
  platform::ZeroedLargeArray<uint32_t> dense_;
  platform::LargeBuffer<TEntry> entries_;
  // Beside each entry once a sum outgrew 32 bits; empty before.
  std::vector<TTotalSums> wide_;
};
