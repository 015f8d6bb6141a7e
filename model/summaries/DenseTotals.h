#pragma once

// The sums of totals keyed by a number of a small range, counted apart from
// the items while a run feeds them: a flat table maps each number to a
// compact entry (the four sums, 32 bytes) in the order the numbers were
// first counted, so a hit touches one small table and one entry that stay
// in cache, where an item of its own would be a cold object of several
// cache lines. The owner moves the sums into its items (Drain) before
// anything reads them.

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
  // not counted since the last Drain (and the table, on the first count).
  void Count(uint32_t number, const THit& hit) {
    if (slots_.empty()) [[unlikely]] slots_.assign(range_, 0);
    uint32_t& slot = slots_[number];
    if (slot == 0) [[unlikely]] {
      numbers_.push_back(number);
      entries_.emplace_back();
      slot = static_cast<uint32_t>(entries_.size());
    }
    TEntry& entry = entries_[slot - 1];
    ++entry.hits;
    entry.incoming += hit.BytesIn();
    entry.outgoing += hit.BytesOut();
    entry.download_time += hit.Duration();
  }

  // Hands `take(number, entry)` every number counted since the last Drain,
  // in the order first counted, then forgets them (the table stays).
  template <class Take>
  void Drain(Take&& take) {
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
      take(numbers_[i], entries_[i]);
      slots_[numbers_[i]] = 0;
    }
    numbers_.clear();
    entries_.clear();
  }

  // Every count and the table dropped.
  void Release() {
    std::vector<uint32_t>().swap(slots_);
    std::vector<uint32_t>().swap(numbers_);
    std::vector<TEntry>().swap(entries_);
  }

 private:
  uint32_t range_;
  // Per number: 0, or 1 + its entry's position.
  std::vector<uint32_t> slots_;
  std::vector<uint32_t> numbers_;
  std::vector<TEntry> entries_;
};
