#pragma once

// TInternTable: the look-up of a dictionary while an import interns into it.
// An open-addressed table of value indexes, sized from the primes of the
// named hash table (THash::kPrimes) and kept at most half full. Each slot
// holds 24 bits of a value's hash and a 40-bit payload that leads the caller
// to the value (an index, or where the value's text begins, so that a found
// text costs one memory access, not two). Beside the slots, a byte a slot
// holds 8 more bits of the hash (never 0; 0 is an empty slot): a look-up
// walks these marks, an eighth of the slots' size and so far more often in
// the cache, and reads a slot only where its mark agrees, so that a text
// not yet in the table (each new text of a large dictionary) costs no slot
// read at all. Growing never recomputes a hash, and a look-up compares
// values only when all 32 hash bits agree. It holds no texts and makes no
// object per value: the dictionary's values are the one copy.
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

  // Sized for `entries` values (at least the 1009 slots of a new hash
  // table). Answers false when no prime of the table is large enough.
  bool Reserve(uint64_t entries);
  // Forgets every entry and returns the memory.
  void Release();
  uint32_t Entries() const { return entries_; }

  // The payload whose hash is `hash` and that `equals` accepts, or kNone.
  template <class Equals>
  uint64_t Find(uint32_t hash, Equals&& equals) const {
    if (slots_.empty()) return kNone;
    const uint64_t tag = Tag(hash);
    const uint8_t mark = Mark(hash);
    for (std::size_t at = Home(tag);; at = Next(at)) {
      const uint8_t found = marks_[at];
      if (found == 0) return kNone;
      if (found != mark) continue;
      const uint64_t slot = slots_[at];
      if ((slot >> 40) == tag) {
        uint64_t payload = (slot & kPayloadMask) - 1;
        if (equals(payload)) return payload;
      }
    }
  }
  // Asks the memory for the first mark and slot of `hash`, so that the
  // look-ups of several tables wait for memory together rather than one
  // after another.
  void Prefetch(uint32_t hash) const {
    if (slots_.empty()) return;
    const std::size_t home = Home(Tag(hash));
    __builtin_prefetch(&marks_[home]);
    __builtin_prefetch(&slots_[home]);
  }
  // The payload of the first slot of `hash` when its hash bits agree (the
  // likely match), else kNone: read after Prefetch, to fetch the value next.
  // The slot is read only when its mark agrees.
  uint64_t FirstPayload(uint32_t hash) const {
    if (slots_.empty()) return kNone;
    const uint64_t tag = Tag(hash);
    const std::size_t home = Home(tag);
    if (marks_[home] != Mark(hash)) return kNone;
    const uint64_t slot = slots_[home];
    return (slot >> 40) == tag ? (slot & kPayloadMask) - 1 : kNone;
  }
  // Adds a payload (at most kMaxPayload) under its hash, without a look-up;
  // grows first when needed.
  void Insert(uint32_t hash, uint64_t payload);
  // Find; when nothing matches, the payload `make()` answers, added under
  // the hash when `index_new` (into the empty slot the search ended on, so
  // that a new value costs no second probe).
  template <class Equals, class Make>
  uint64_t FindOrAdd(uint32_t hash, Equals&& equals, Make&& make, bool index_new) {
    if (slots_.empty()) {
      const uint64_t payload = make();
      if (index_new) Insert(hash, payload);
      return payload;
    }
    const uint64_t tag = Tag(hash);
    const uint8_t mark = Mark(hash);
    std::size_t at = Home(tag);
    for (;; at = Next(at)) {
      const uint8_t found = marks_[at];
      if (found == 0) break;
      if (found != mark) continue;
      const uint64_t slot = slots_[at];
      if ((slot >> 40) == tag) {
        const uint64_t payload = (slot & kPayloadMask) - 1;
        if (equals(payload)) return payload;
      }
    }
    const uint64_t payload = make();
    if (!index_new) return payload;
    // A table that must grow places the payload anew; otherwise the empty
    // slot is the one Insert would take.
    if (uint64_t{entries_ + 1} * 2 > capacity_) {
      Insert(hash, payload);
    } else {
      slots_[at] = (tag << 40) | (payload + 1);
      marks_[at] = mark;
      ++entries_;
    }
    return payload;
  }

  // A case-insensitive hash of a text (ASCII letters folded) and a hash of a
  // number.
  static uint32_t HashText(std::string_view text);
  static uint32_t HashNumber(uint32_t value);

 private:
  static constexpr uint64_t kPayloadMask = (uint64_t{1} << 40) - 1;
  static uint64_t Tag(uint32_t hash) { return hash >> 8; }
  // The hash bits the tag leaves out, never 0.
  static uint8_t Mark(uint32_t hash) {
    const auto mark = static_cast<uint8_t>(hash);
    return mark != 0 ? mark : 1;
  }
  // The remainder of the tag by the capacity, without a division.
  std::size_t Home(uint64_t tag) const {
    return static_cast<std::size_t>(
        (static_cast<unsigned __int128>(magic_ * tag) * capacity_) >> 64);
  }
  std::size_t Next(std::size_t at) const { return at + 1 == capacity_ ? 0 : at + 1; }
  void Resize(uint32_t capacity);

  using Slots = std::vector<uint64_t, platform::LargeArrayAllocator<uint64_t>>;
  Slots slots_;  // tag << 40 | (payload + 1), where the mark is not 0
  using Marks = std::vector<uint8_t, platform::LargeArrayAllocator<uint8_t>>;
  Marks marks_;  // Mark(hash) by slot; 0 is empty
  uint32_t capacity_ = 0;
  uint64_t magic_ = 0;  // for the remainder by capacity without a division
  uint32_t entries_ = 0;
};
