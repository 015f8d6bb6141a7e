#pragma once

// The sums of totals keyed by a number of a small range, counted apart from
// the items while a run feeds them: a flat table maps each number to a
// compact entry in the order the numbers were first counted, so a hit
// touches one small table and one entry that stay in cache, where an item
// of its own would be a cold object of several cache lines. The owner moves
// the sums into its items (Drain) before anything reads them.
//
// An entry holds the four sums in 32 bits each (16 bytes: the entries of
// every port and their table fit a core's second-level cache); a hit that
// would carry one past 32 bits first moves the entry's sums into 64-bit
// ones kept beside it (made on the first such hit), so no count is lost.

#include <cstdint>
#include <vector>

#include "model/hits/Hits.h"
#include "model/summaries/Totals.h"

class TDenseTotals {
 public:
  using TEntry = TTotalSums;

  // Numbers from 0 to `range` - 1.
  explicit TDenseTotals(uint32_t range) : range_(range) {}

  uint32_t Range() const { return range_; }
  bool Empty() const { return numbers_.empty(); }

  // Counts the hit under `number` (below Range). Allocates only for a number
  // not counted since the last Drain (and the table, on the first count),
  // and on the first sum that outgrows 32 bits.
  void Count(uint32_t number, const THit& hit) { Count(number, hit.Block()); }
  void Count(uint32_t number, const THitBlock& hit) {
    if (slots_.empty()) [[unlikely]] slots_.assign(range_, 0);
    uint32_t slot = slots_[number];
    if (slot == 0) [[unlikely]] slot = AddNumber(number);
    // The sums in 64 bits, so that one test finds any that outgrew 32; the
    // common case stays in registers and the cold paths out of line, so
    // that a block's loop keeps this inlined.
    TCompact& entry = entries_[slot - 1];
    const uint64_t incoming = uint64_t{entry.incoming} + hit.BytesIn;
    const uint64_t outgoing = uint64_t{entry.outgoing} + hit.BytesOut;
    const uint64_t download_time = uint64_t{entry.download_time} + hit.Duration;
    if ((((incoming | outgoing | download_time) >> 32) != 0) | (entry.hits == UINT32_MAX)) [[unlikely]] {
      SpillAndCount(slot - 1, hit);
      return;
    }
    entry.hits += 1;
    entry.incoming = static_cast<uint32_t>(incoming);
    entry.outgoing = static_cast<uint32_t>(outgoing);
    entry.download_time = static_cast<uint32_t>(download_time);
  }

  // Counts each of `count` hits under its number, in order, as Count does:
  // the table slots of all of them are prefetched first, then the entries
  // the slots name, so that numbers spread over the range (source ports)
  // wait for memory once per block rather than twice per hit.
  void CountBlock(const uint32_t* numbers, const THitBlock* hits, int count) {
    if (slots_.empty()) [[unlikely]] slots_.assign(range_, 0);
    for (int i = 0; i < count; ++i) __builtin_prefetch(&slots_[numbers[i]]);
    for (int i = 0; i < count; ++i) {
      if (const uint32_t slot = slots_[numbers[i]]) __builtin_prefetch(&entries_[slot - 1], 1);
    }
    for (int i = 0; i < count; ++i) Count(numbers[i], hits[i]);
  }

  // Hands `take(number, entry)` every number counted since the last Drain,
  // in the order first counted, then forgets them (the table stays).
  template <class Take>
  void Drain(Take&& take) {
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
      TEntry sums = spilled_.empty() ? TEntry{} : spilled_[i];
      sums.hits += entries_[i].hits;
      sums.incoming += entries_[i].incoming;
      sums.outgoing += entries_[i].outgoing;
      sums.download_time += entries_[i].download_time;
      take(numbers_[i], sums);
      slots_[numbers_[i]] = 0;
    }
    numbers_.clear();
    entries_.clear();
    spilled_.clear();
  }

  // Every count and the table dropped.
  void Release() {
    std::vector<uint32_t>().swap(slots_);
    std::vector<uint32_t>().swap(numbers_);
    std::vector<TCompact>().swap(entries_);
    std::vector<TEntry>().swap(spilled_);
  }

 private:
  struct TCompact {
    uint32_t hits = 0;
    uint32_t incoming = 0;
    uint32_t outgoing = 0;
    uint32_t download_time = 0;
  };

  // A number counted for the first time since the last Drain: its entry
  // made; answers its slot.
  [[gnu::noinline]] uint32_t AddNumber(uint32_t number) {
    numbers_.push_back(number);
    entries_.emplace_back();
    if (!spilled_.empty()) spilled_.emplace_back();
    const auto slot = static_cast<uint32_t>(entries_.size());
    slots_[number] = slot;
    return slot;
  }
  // The sums of the entry at `position` moved into its 64-bit ones, then
  // the hit counted in the emptied entry.
  [[gnu::noinline]] void SpillAndCount(std::size_t position, const THitBlock& hit) {
    if (spilled_.empty()) spilled_.resize(entries_.size());
    TCompact& entry = entries_[position];
    spilled_[position].TakeFrom(entry);
    entry = {1, hit.BytesIn, hit.BytesOut, hit.Duration};
  }

  uint32_t range_;
  // Per number: 0, or 1 + its entry's position.
  std::vector<uint32_t> slots_;
  std::vector<uint32_t> numbers_;
  std::vector<TCompact> entries_;
  // Beside each entry once a sum outgrew 32 bits; empty before.
  std::vector<TEntry> spilled_;
};
