#pragma once

// The message keys a mail log has already reported, so that a message the
// scanner logged twice gives one hit. Keys compare without ASCII case.
//
// At most Capacity keys are kept: once full, each new key replaces the
// oldest, whose room (its text and its slot) is taken over, so a long log
// neither grows the set without bound nor allocates per line once the set
// is full. The first replacement is reported once through the handler.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TWebWasherSeenKeys {
 public:
  static constexpr int32_t kDefaultCapacity = 100000;

  // False when the key (any case) was already seen; else the key is kept
  // (the oldest given up when the set is full) and true.
  bool Add(std::string_view key);
  bool Contains(std::string_view key) const;
  void Clear();

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  void SetCapacity(int32_t capacity);
  // Called once, when the first key is given up for room.
  void SetFullHandler(std::function<void()> handler) { on_full_ = std::move(handler); }

 private:
  static constexpr int32_t kEmptySlot = -1;

  // A slot holds the key's place in keys_ (kEmptySlot for none) and the low
  // bits of its hash, so that a probe reads one slot, not the key's record.
  struct TSlot {
    int32_t index = kEmptySlot;
    uint32_t hash = 0;
  };

  static uint32_t HashOf(std::string_view key);
  // The slot holding the key, or the empty slot where it would go.
  std::size_t SlotOf(std::string_view key, uint32_t hash) const;
  void Grow();
  void EraseSlot(std::size_t slot);

  // Keys in arrival order, a ring once `capacity_` are held.
  std::vector<std::string> keys_;
  std::vector<uint32_t> hashes_;
  // Open addressing with linear probing, at most half full.
  std::vector<TSlot> slots_;
  int32_t count_ = 0;
  int32_t oldest_ = 0;
  int32_t capacity_ = kDefaultCapacity;
  bool reported_full_ = false;
  std::function<void()> on_full_;
};
