#pragma once

// A block of accepted hits of one protocol that a level hands whole to the
// collections that count from the stored fields alone (THitBlock: the
// indexes, the date-time, the sums and the ports), so that each collection
// first looks up and prefetches what the block's hits will touch and then
// counts them in order: results are those of counting hit by hit.
//
// The level copies each hit's block in (the reader reuses its hit), with
// the hit's time in milliseconds worked out once for every collection that
// keeps hit times. Only hits read from a storage go into a block. Not locked: one worker's level fills and drains it.

#include <array>
#include <cstdint>

#include "model/hits/Hits.h"

struct THitBatch {
  static constexpr int kCapacity = 32;

  int count = 0;
  uint8_t protocol = 0;
  // The storage whose dictionaries the hits' indexes point into: every hit
  // of a block was read from it (a hit that holds its texts itself is never
  // put in a block).
  TStorage* storage = nullptr;
  std::array<THitBlock, kCapacity> blocks;
  // THit::GetMillisecondNumber of each hit.
  std::array<int64_t, kCapacity> milliseconds;

  bool Full() const { return count == kCapacity; }
  void Append(const THit& hit) {
    blocks[static_cast<std::size_t>(count)] = hit.Block();
    milliseconds[static_cast<std::size_t>(count)] = hit.GetMillisecondNumber();
    ++count;
  }
};
