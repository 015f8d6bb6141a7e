#include "loader/formats/WebWasherSeenKeys.h"

#include <algorithm>

#include "foundation/objects/AsciiCase.h"

uint32_t TWebWasherSeenKeys::HashOf(std::string_view key) {
  uint64_t hash = 1469598103934665603ull;
  for (const char c : key) {
    hash ^= static_cast<unsigned char>(AsciiLower(c));
    hash *= 1099511628211ull;
  }
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

void TWebWasherSeenKeys::SetCapacity(int32_t capacity) {
  Clear();
  keys_.clear();
  hashes_.clear();
  capacity_ = capacity < 1 ? 1 : capacity;
}

void TWebWasherSeenKeys::Clear() {
  // The texts keep their room for the next input.
  std::fill(slots_.begin(), slots_.end(), TSlot{});
  count_ = 0;
  oldest_ = 0;
  reported_full_ = false;
}

std::size_t TWebWasherSeenKeys::SlotOf(std::string_view key, uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const TSlot& probe = slots_[slot];
    if (probe.index == kEmptySlot) return slot;
    if (probe.hash == hash && AsciiEqualsIgnoreCase(keys_[probe.index], key)) return slot;
  }
}

bool TWebWasherSeenKeys::Contains(std::string_view key) const {
  if (count_ == 0) return false;
  return slots_[SlotOf(key, HashOf(key))].index != kEmptySlot;
}

void TWebWasherSeenKeys::Grow() {
  // At most half the slots are used, so a probe always meets an empty one.
  const std::size_t size = slots_.empty() ? 64 : slots_.size() * 2;
  slots_.assign(size, TSlot{});
  for (int32_t i = 0; i < count_; ++i) {
    const int32_t index = (oldest_ + i) % capacity_;
    slots_[SlotOf(keys_[index], hashes_[index])] = TSlot{index, hashes_[index]};
  }
}

void TWebWasherSeenKeys::EraseSlot(std::size_t slot) {
  // Backward shift: later keys of the same run move up, so no probe stops
  // early at the gap.
  const std::size_t mask = slots_.size() - 1;
  std::size_t gap = slot;
  for (std::size_t next = (gap + 1) & mask; slots_[next].index != kEmptySlot;
       next = (next + 1) & mask) {
    const std::size_t home = slots_[next].hash & mask;
    // The key at `next` may fill the gap when its home does not lie in
    // (gap, next] on the ring.
    const bool home_after_gap =
        gap <= next ? (home > gap && home <= next) : (home > gap || home <= next);
    if (!home_after_gap) {
      slots_[gap] = slots_[next];
      gap = next;
    }
  }
  slots_[gap] = TSlot{};
}

bool TWebWasherSeenKeys::Add(std::string_view key) {
  const uint32_t hash = HashOf(key);
  std::size_t slot = 0;
  if (count_ > 0) {
    slot = SlotOf(key, hash);
    if (slots_[slot].index != kEmptySlot) return false;
  }
  int32_t index;
  bool moved = count_ == 0;
  if (count_ == capacity_) {
    if (!reported_full_) {
      reported_full_ = true;
      if (on_full_) on_full_();
    }
    index = oldest_;
    EraseSlot(SlotOf(keys_[index], hashes_[index]));
    oldest_ = (oldest_ + 1) % capacity_;
    --count_;
    moved = true;
  } else {
    index = (oldest_ + count_) % capacity_;
    if (index >= static_cast<int32_t>(keys_.size())) {
      keys_.emplace_back();
      hashes_.push_back(0);
    }
  }
  if (static_cast<std::size_t>(count_ + 1) * 2 > slots_.size()) {
    Grow();
    moved = true;
  }
  keys_[index].assign(key);
  hashes_[index] = hash;
  // A shift or a growth may have moved the empty slot the probe found.
  if (moved) slot = SlotOf(key, hash);
  slots_[slot] = TSlot{index, hash};
  ++count_;
  return true;
}
