#pragma once

// Hits held back for a split output that is not open, so that an output is
// opened once for a run of its hits instead of once per hit: each hit's
// block, texts, addresses and captured content packed one after another,
// given back in the order they came.
//
// Threads: used by the split's worker alone.

#include <cstddef>
#include <cstdint>
#include <vector>

class TAdvStretchMemory;
class THit;

class TSplitPendingHits {
 public:
  bool Empty() const { return count_ == 0; }
  uint64_t Count() const { return count_; }
  // The heap bytes held (the capacity, not just the packed bytes).
  std::size_t HeldBytes() const { return bytes_.capacity(); }

  // Every held hit dropped, its memory freed.
  void Drop() {
    std::vector<uint8_t>().swap(bytes_);
    count_ = 0;
  }
  // Packs the hit's fields and reads its content (from the content's
  // position to its end, whose length must be known).
  void Append(THit& hit);
  // Every held hit rebuilt into `hit`, its content (if any) in `content`, and
  // given to `each`, in order. The hits are dropped first: a failure in
  // `each` never gives one twice.
  template <class Each>
  void Replay(THit& hit, TAdvStretchMemory& content, Each&& each) {
    std::vector<uint8_t> held;
    held.swap(bytes_);
    count_ = 0;
    ReplayPacked(held, hit, content, each);
  }
  // The hits packed in `held` (the bytes of a Packed, kept elsewhere)
  // rebuilt and given to `each` the same way.
  template <class Each>
  static void ReplayPacked(const std::vector<uint8_t>& held, THit& hit,
                           TAdvStretchMemory& content, Each&& each) {
    std::size_t at = 0;
    while (at < held.size()) {
      at = Unpack(held, at, hit, content);
      each(hit);
    }
  }
  // The packed hits, in the order they came.
  const std::vector<uint8_t>& Packed() const { return bytes_; }

 private:
  void Pack(THit& hit);
  // The hit packed at `at`; answers where the next one begins.
  static std::size_t Unpack(const std::vector<uint8_t>& held, std::size_t at, THit& hit,
                            TAdvStretchMemory& content);

  std::vector<uint8_t> bytes_;
  uint64_t count_ = 0;
};
