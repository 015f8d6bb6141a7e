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

// The 128-bit product of two words, its halves XORed.
uint64_t FoldedProduct(uint64_t a, uint64_t b) {
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return static_cast<uint64_t>(product) ^ static_cast<uint64_t>(product >> 64);
}

uint64_t Load64(const char* at) {
  uint64_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

uint64_t Load32(const char* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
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
  platform::FreeLarge(groups_, group_count_ * sizeof(TGroup));
  groups_ = nullptr;
  group_count_ = 0;
  capacity_ = 0;
  magic_ = 0;
  entries_ = 0;
}

void TInternTable::Forget() {
  if (groups_ != nullptr) {
    std::memset(static_cast<void*>(groups_), 0, group_count_ * sizeof(TGroup));
  }
  entries_ = 0;
}

void TInternTable::Insert(uint32_t hash, uint64_t payload) {
  if (groups_ == nullptr || uint64_t{entries_ + 1} * 2 > capacity_) {
    // The next prime of the list, which holds the entries at most half full
    // (its steps are 1.5 to 2.2 times): twice the capacity would skip a
    // prime where the steps are uneven and leave a table a quarter full
    // (4,256,249 slots grew to 16,313,537, 147 MB for 2.1 M texts).
    uint32_t grown = PrimeNotBelow(std::max<uint64_t>(
        {uint64_t{capacity_} + 1, uint64_t{entries_ + 1} * 2, THash::kInitialCapacity}));
    if (grown == 0) {
      throw EAdvanced("Expand", "Unable to expand table past " +
                                    std::to_string(THash::kPrimes.back()));
    }
    Resize(grown);
  }
  PlaceNew(Tag(hash), Mark(hash), payload);
}

void TInternTable::PlaceNew(uint64_t tag, uint8_t mark, uint64_t payload) {
  std::size_t at = Home(tag);
  while (Empties(groups_[at].marks) == 0) at = Next(at);
  Place(groups_[at], FirstSlot(Empties(groups_[at].marks)), tag, mark, payload);
  ++entries_;
}

void TInternTable::Resize(uint32_t capacity) {
  TGroup* const old = groups_;
  const std::size_t old_count = group_count_;
  group_count_ = (capacity + kGroupSlots - 1) / kGroupSlots;
  // Cleared by the system when the block is a fresh system block: the
  // pages of a large table are written only where slots land.
  groups_ = static_cast<TGroup*>(platform::AllocateLargeZeroed(group_count_ * sizeof(TGroup)));
  capacity_ = capacity;
  magic_ = ~uint64_t{0} / group_count_ + 1;
  entries_ = 0;
  // The slots move in runs: the home groups of a run are asked of the
  // memory first, then the run is placed, so that a large table's slots
  // land in groups already on their way rather than one miss after
  // another.
  struct TMoving {
    uint64_t value;
    uint8_t mark;
  };
  TMoving run[kRehashRun];
  int count = 0;
  const auto place_run = [&] {
    for (int i = 0; i < count; ++i) {
      PlaceNew(run[i].value >> 40, run[i].mark, (run[i].value & kPayloadMask) - 1);
    }
    count = 0;
  };
  for (std::size_t from = 0; from < old_count; ++from) {
    const TGroup& group = old[from];
    for (int slot = 0; slot < kGroupSlots; ++slot) {
      const auto mark = static_cast<uint8_t>(group.marks >> (8 * slot));
      if (mark == 0) break;  // a group fills from its first slot
      const uint64_t value = group.cells[slot];
      platform::PrefetchLine(&groups_[Home(value >> 40)]);
      run[count++] = {value, mark};
      if (count == kRehashRun) place_run();
    }
  }
  place_run();
  platform::FreeLarge(old, old_count * sizeof(TGroup));
}

uint32_t TInternTable::HashText(std::string_view text) {
  // Sixteen bytes a step, folded by one wide multiply, with bit 5 set in
  // each byte: upper and lower case letters hash alike (so do a few other
  // pairs, which only costs a compare). The last step reads the text's last
  // bytes, overlapping the ones before, so that no step copies a remainder.
  // Every byte XORed with kOdd keeps bit 5 set, so no product is zero.
  constexpr uint64_t kFold = 0x2020202020202020ull;
  constexpr uint64_t kOdd = 0xC3A5C85C97CB3127ull & ~kFold;
  const char* bytes = text.data();
  const std::size_t size = text.size();
  uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  uint64_t first = 0, second = 0;
  if (size > 16) {
    std::size_t i = 0;
    for (; size - i > 16; i += 16) {
      h = FoldedProduct((Load64(bytes + i) | kFold) ^ kOdd, (Load64(bytes + i + 8) | kFold) ^ h);
    }
    first = Load64(bytes + size - 16);
    second = Load64(bytes + size - 8);
  } else if (size >= 8) {
    first = Load64(bytes);
    second = Load64(bytes + size - 8);
  } else if (size >= 4) {
    first = Load32(bytes);
    second = Load32(bytes + size - 4);
  } else if (size > 0) {
    const auto byte = [&](std::size_t at) { return uint64_t{static_cast<uint8_t>(bytes[at])}; };
    first = byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1);
  }
  h = FoldedProduct((first | kFold) ^ kOdd, (second | kFold) ^ h);
  return Mix(h);
}

// A bijection of the 32-bit numbers (each step is one: a shift XORed in,
// a multiply by an odd number), so that two numbers whose hashes agree are
// the same number and a table of numbers need not read the number back.
uint32_t TInternTable::HashNumber(uint32_t value) {
  value ^= value >> 16;
  value *= 0x85EBCA6Bu;
  value ^= value >> 13;
  value *= 0xC2B2AE35u;
  value ^= value >> 16;
  return value;
}
