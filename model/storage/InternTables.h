#pragma once

// TInternTable: the look-up of a dictionary while an import interns into it.
// An open-addressed table of value indexes, sized from the primes of the
// named hash table (THash::kPrimes) and kept at most half full; each slot
// holds a value's index and its hash, so growing never recomputes a hash and
// a look-up compares texts only when the hashes agree. It holds no texts and
// makes no object per value: the dictionary's value array is the one copy.
//
// The table is never stored; the hash is this table's own business.

#include <cstdint>
#include <string_view>
#include <vector>

class TInternTable {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  // Sized for `entries` values (at least the 1009 slots of a new hash
  // table). Answers false when no prime of the table is large enough.
  bool Reserve(uint64_t entries);
  // Forgets every entry and returns the memory.
  void Release();
  uint32_t Entries() const { return entries_; }

  // The index whose hash is `hash` and that `equals` accepts, or kNone.
  template <class Equals>
  uint32_t Find(uint32_t hash, Equals&& equals) const {
    if (slots_.empty()) return kNone;
    for (std::size_t at = Home(hash);; at = Next(at)) {
      uint64_t slot = slots_[at];
      if (slot == 0) return kNone;
      if (static_cast<uint32_t>(slot >> 32) == hash) {
        uint32_t index = static_cast<uint32_t>(slot) - 1;
        if (equals(index)) return index;
      }
    }
  }
  // Adds an index under its hash (no look-up); grows first when needed.
  void Insert(uint32_t hash, uint32_t index);

  // A case-insensitive hash of a text (ASCII letters folded) and a hash of a
  // number.
  static uint32_t HashText(std::string_view text);
  static uint32_t HashNumber(uint32_t value);

 private:
  std::size_t Home(uint32_t hash) const {
    return static_cast<std::size_t>(
        (static_cast<unsigned __int128>(magic_ * hash) * capacity_) >> 64);
  }
  std::size_t Next(std::size_t at) const { return at + 1 == capacity_ ? 0 : at + 1; }
  void Resize(uint32_t capacity);

  std::vector<uint64_t> slots_;  // hash << 32 | (index + 1); 0 is empty
  uint32_t capacity_ = 0;
  uint64_t magic_ = 0;  // for the remainder by capacity without a division
  uint32_t entries_ = 0;
};
