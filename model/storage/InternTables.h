#pragma once

// TInternTable: the look-up of a dictionary while an import interns into it.
// An open-addressed table of value indexes, sized from the primes of the
// named hash table (THash::kPrimes) and kept at most half full. Each slot
// holds 24 bits of a value's hash and a 40-bit payload that leads the caller
// to the value (an index, or where the value's text begins, so that a found
// text costs one memory access, not two), and a byte of 8 more bits of the
// hash (never 0; 0 is an empty slot), its mark.
//
// Slots come in groups of seven that fill one cache line with their seven
// marks: a look-up compares the marks of its home group at once and reads a
// slot only where its mark agrees, so that a text not yet in the table (each
// new text of a large dictionary) and the slot of a found one cost one
// memory access together. A group fills from its first slot and nothing is
// ever removed: a group with an empty slot ends every search that reaches
// it, a full one passes the search to the next group. Growing never
// recomputes a hash, and a look-up compares values only when all 32 hash
// bits agree. It holds no texts and makes no object per value: the
// dictionary's values are the one copy.
//
// The table is never stored; the hash is this table's own business.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/LargeArrays.h"

class TInternTable {
 public:
  static constexpr uint64_t kNone = ~uint64_t{0};
  static constexpr uint64_t kMaxPayload = (uint64_t{1} << 40) - 2;

  TInternTable() = default;
  TInternTable(const TInternTable&) = delete;
  TInternTable& operator=(const TInternTable&) = delete;
  ~TInternTable() { Release(); }

  // Sized for `entries` values (at least the 1009 slots of a new hash
  // table). Answers false when no prime of the table is large enough.
  bool Reserve(uint64_t entries);
  // Forgets every entry and returns the memory.
  void Release();
  // Forgets every entry and keeps the memory, for a table that is about to
  // fill again as far (the next window of a windowed dictionary): refilling
  // it neither grows it step by step nor faults its memory in again.
  void Forget();
  uint32_t Entries() const { return entries_; }
  // The slots the table is sized by (a prime of the list; 0 when empty).
  uint32_t Capacity() const { return capacity_; }
  // The memory of its slots.
  std::size_t Bytes() const { return group_count_ * sizeof(TGroup); }

  // The payload whose hash is `hash` and that `equals` accepts, or kNone.
  template <class Equals>
  uint64_t Find(uint32_t hash, Equals&& equals) const {
    if (groups_ == nullptr) return kNone;
    const uint64_t tag = Tag(hash);
    for (std::size_t at = Home(tag);; at = Next(at)) {
      const TGroup& group = groups_[at];
      const uint64_t payload = Match(group, tag, Mark(hash), equals);
      if (payload != kNone) return payload;
      if (Empties(group.marks) != 0) return kNone;
    }
  }
  // Asks the memory for the home group of `hash`, so that the look-ups of
  // several tables wait for memory together rather than one after another.
  void Prefetch(uint32_t hash) const {
    if (groups_ != nullptr) platform::PrefetchLine(&groups_[Home(Tag(hash))]);
  }
  // The payload of the first slot of `hash`'s home group whose hash bits
  // agree (the likely match), else kNone: read after Prefetch, to fetch the
  // value next.
  uint64_t FirstPayload(uint32_t hash) const {
    if (groups_ == nullptr) return kNone;
    const uint64_t tag = Tag(hash);
    return Match(groups_[Home(tag)], tag, Mark(hash), [](uint64_t) { return true; });
  }
  // Adds a payload (at most kMaxPayload) under its hash, without a look-up;
  // grows first when needed.
  void Insert(uint32_t hash, uint64_t payload);
  // Find; when nothing matches, the payload `make()` answers, added under
  // the hash when `index_new` (into the empty slot the search ended on, so
  // that a new value costs no second probe).
  template <class Equals, class Make>
  uint64_t FindOrAdd(uint32_t hash, Equals&& equals, Make&& make, bool index_new) {
    if (groups_ == nullptr) {
      const uint64_t payload = make();
      if (index_new) Insert(hash, payload);
      return payload;
    }
    const uint64_t tag = Tag(hash);
    const uint8_t mark = Mark(hash);
    std::size_t at = Home(tag);
    uint64_t empties;
    for (;; at = Next(at)) {
      const TGroup& group = groups_[at];
      const uint64_t payload = Match(group, tag, mark, equals);
      if (payload != kNone) return payload;
      empties = Empties(group.marks);
      if (empties != 0) break;
    }
    const uint64_t payload = make();
    if (!index_new) return payload;
    // A table that must grow places the payload anew; otherwise the first
    // empty slot of the last group searched is the one Insert would take.
    if (uint64_t{entries_ + 1} * 2 > capacity_) {
      Insert(hash, payload);
    } else {
      Place(groups_[at], FirstSlot(empties), tag, mark, payload);
      ++entries_;
    }
    return payload;
  }

  // A case-insensitive hash of a text (ASCII letters folded) and a hash of a
  // number.
  static uint32_t HashText(std::string_view text);
  static uint32_t HashNumber(uint32_t value);

 private:
  static constexpr int kGroupSlots = 7;
  // Slots whose new home groups are fetched together while the table grows.
  static constexpr int kRehashRun = 16;
  // Seven marks in the low bytes of `marks` (the top byte stays 0), then
  // the seven slots (cells: Qt takes the word "slots" as a macro): one cache
  // line.
  struct alignas(64) TGroup {
    uint64_t marks;
    uint64_t cells[kGroupSlots];  // tag << 40 | (payload + 1) where the mark is not 0
  };
  static_assert(sizeof(TGroup) == 64);

  static constexpr uint64_t kPayloadMask = (uint64_t{1} << 40) - 1;
  static constexpr uint64_t kLowBits = 0x0001010101010101ull;   // of the seven mark bytes
  static constexpr uint64_t kHighBits = 0x0080808080808080ull;  // of the seven mark bytes
  static uint64_t Tag(uint32_t hash) { return hash >> 8; }
  // The hash bits the tag leaves out, never 0.
  static uint8_t Mark(uint32_t hash) {
    const auto mark = static_cast<uint8_t>(hash);
    return mark != 0 ? mark : 1;
  }
  // The high bit of each of the seven mark bytes that is 0, exactly (no
  // borrow reaches a neighbouring byte).
  static uint64_t Zeros(uint64_t bytes) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    return ~(((bytes & kLow7) + kLow7) | bytes | kLow7) & kHighBits;
  }
  static uint64_t Empties(uint64_t marks) { return Zeros(marks); }
  static int FirstSlot(uint64_t bits) { return __builtin_ctzll(bits) >> 3; }
  // The payload of the group's first slot whose mark and tag agree and that
  // `equals` accepts, else kNone.
  template <class Equals>
  static uint64_t Match(const TGroup& group, uint64_t tag, uint8_t mark, Equals&& equals) {
    for (uint64_t agree = Zeros(group.marks ^ (kLowBits * mark)); agree != 0; agree &= agree - 1) {
      const uint64_t slot = group.cells[FirstSlot(agree)];
      if ((slot >> 40) != tag) continue;
      const uint64_t payload = (slot & kPayloadMask) - 1;
      if (equals(payload)) return payload;
    }
    return kNone;
  }
  static void Place(TGroup& group, int slot, uint64_t tag, uint8_t mark, uint64_t payload) {
    group.cells[slot] = (tag << 40) | (payload + 1);
    group.marks |= uint64_t{mark} << (8 * slot);
  }
  // The home group: the remainder of the tag by the group count, without a
  // division.
  std::size_t Home(uint64_t tag) const {
    return static_cast<std::size_t>(
        (static_cast<unsigned __int128>(magic_ * tag) * group_count_) >> 64);
  }
  std::size_t Next(std::size_t at) const { return at + 1 == group_count_ ? 0 : at + 1; }
  // Places a slot of a table with room, searching from its home group.
  void PlaceNew(uint64_t tag, uint8_t mark, uint64_t payload);
  void Resize(uint32_t capacity);

  TGroup* groups_ = nullptr;  // large-array memory
  std::size_t group_count_ = 0;
  uint32_t capacity_ = 0;  // the prime the table is sized by; group_count_ * 7 slots hold it
  uint64_t magic_ = 0;     // for the remainder by group count without a division
  uint32_t entries_ = 0;
};
