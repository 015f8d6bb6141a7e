#include "model/storage/InternTables.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/collections/Hashes.h"
#include "foundation/objects/AdvExceptions.h"

namespace {

uint32_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  return static_cast<uint32_t>(x);
}

// The first prime of the table not below `wanted`, or 0.
uint32_t PrimeNotBelow(uint64_t wanted) { return THash::PrimeCapacity(wanted); }

}  // namespace

bool TInternTable::Reserve(uint64_t entries) {
  uint32_t capacity = PrimeNotBelow(std::max<uint64_t>(entries * 2, THash::kInitialCapacity));
  if (capacity == 0) return false;
  if (capacity > capacity_) Resize(capacity);
  return true;
}

void TInternTable::Release() {
  Slots().swap(slots_);
  capacity_ = 0;
  magic_ = 0;
  entries_ = 0;
}

void TInternTable::Insert(uint32_t hash, uint64_t payload) {
  if (uint64_t{entries_ + 1} * 2 > capacity_) {
    uint32_t grown = PrimeNotBelow(uint64_t{capacity_} * 2 + 1);
    if (grown == 0) {
      throw EAdvanced("Expand", "Unable to expand table past " +
                                    std::to_string(THash::kPrimes.back()));
    }
    Resize(grown);
  }
  const uint64_t tag = Tag(hash);
  std::size_t at = Home(tag);
  while (slots_[at] != 0) at = Next(at);
  slots_[at] = (tag << 40) | (payload + 1);
  ++entries_;
}

void TInternTable::Resize(uint32_t capacity) {
  Slots old;
  old.swap(slots_);
  slots_.assign(capacity, 0);
  capacity_ = capacity;
  magic_ = ~uint64_t{0} / capacity + 1;
  entries_ = 0;
  for (uint64_t slot : old) {
    if (slot == 0) continue;
    std::size_t at = Home(slot >> 40);
    while (slots_[at] != 0) at = Next(at);
    slots_[at] = slot;
    ++entries_;
  }
}

uint32_t TInternTable::HashText(std::string_view text) {
  // Eight bytes at a time with bit 5 set in each: upper and lower case
  // letters hash alike (so do a few other pairs, which only costs a compare).
  constexpr uint64_t kFold = 0x2020202020202020ull;
  uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t chunk;
    std::memcpy(&chunk, text.data() + i, 8);
    h = (h ^ (chunk | kFold)) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  if (i < text.size()) {
    uint64_t chunk = 0;
    std::memcpy(&chunk, text.data() + i, text.size() - i);
    h = (h ^ (chunk | (kFold >> (8 * (8 - (text.size() - i)))))) * 0x100000001B3ull;
  }
  return Mix(h);
}

uint32_t TInternTable::HashNumber(uint32_t value) { return Mix(value); }
