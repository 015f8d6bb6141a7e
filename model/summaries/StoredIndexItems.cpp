#include "model/summaries/StoredIndexItems.h"

#include <algorithm>
#include <atomic>

namespace {

// The first table: room for the few hundred indexes most dimensions meet
// without growing.
constexpr std::size_t kFirstIndexSlots = 1024;
// The first flat array: the first 4,096 entries of a dictionary.
constexpr std::size_t kFirstDenseSlots = 4096;

// The bindings of every table, workers' copies included.
std::atomic<uint64_t> next_binding{1};

}  // namespace

void TStoredIndexItems::Clear() {
  decltype(dense_)().swap(dense_);
  decltype(slots_)().swap(slots_);
  mask_ = 0;
  shift_ = 64;
  count_ = 0;
  storage_ = nullptr;
  binding_ = 0;
  full_key_item_ = nullptr;
  has_full_key_ = false;
}

void TStoredIndexItems::Rebind(const TStorage* storage) {
  Clear();
  storage_ = storage;
  binding_ = next_binding.fetch_add(1, std::memory_order_relaxed);
}

void TStoredIndexItems::Remember(uint64_t index, TSummary* item) {
  if (dense_mode_ && item && index < kDenseLimit) {
    if (index >= dense_.size()) {
      const std::size_t size = std::max<std::size_t>(
          {static_cast<std::size_t>(index) + 1, 2 * dense_.size(), kFirstDenseSlots});
      dense_.resize(std::min<std::size_t>(size, kDenseLimit), nullptr);
    }
    dense_[index] = item;
    return;
  }
  // At most half full: a miss ends within a few slots.
  if (2 * (count_ + 1) > slots_.size()) Grow();
  std::size_t at = Home(index);
  while (slots_[at].index != kEmpty) at = (at + 1) & mask_;
  slots_[at] = {index, item};
  ++count_;
}

void TStoredIndexItems::Grow() {
  decltype(slots_) old = std::move(slots_);
  const std::size_t size = old.empty() ? kFirstIndexSlots : 2 * old.size();
  slots_.assign(size, TSlot{kEmpty, nullptr});
  mask_ = size - 1;
  shift_ = 64;
  for (std::size_t n = size; n > 1; n >>= 1) --shift_;
  for (const TSlot& slot : old) {
    if (slot.index == kEmpty) continue;
    std::size_t at = Home(slot.index);
    while (slots_[at].index != kEmpty) at = (at + 1) & mask_;
    slots_[at] = slot;
  }
}
