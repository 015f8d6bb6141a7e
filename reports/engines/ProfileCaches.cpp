/*
 * Remembers answers for destination and resource pairs in two places. The first pair of a
 * low-numbered resource takes that resource's slot in a page; other pairs go to an open-addressed
 * table with linear probing. Clear empties both, and pointers to answers do not survive it or a
 * growth of the table.
 */
#include "reports/engines/ProfileCaches.h"

#include <algorithm>

namespace {

// The first open table: room for a few thousand pairs without growing.
constexpr std::size_t kFirstPairSlots = 8192;
// The pages of resource slots cost at most this many slots for each pair
// held, beyond the first kFreeResourceSlots.
constexpr std::size_t kSlotsPerPair = 4;
constexpr std::size_t kFreeResourceSlots = 8192;

}  // namespace

const TProfileCache::TAnswer* TProfileCache::FindPair(uint64_t key) const {
  // kEmpty marks free slots, so a real pair with that key is kept outside the table.
  if (key == kEmpty) [[unlikely]] return has_full_key_ ? &full_key_answer_ : nullptr;
  if (pairs_.empty()) return nullptr;
  // The loop ends because AddPair keeps at least half of the slots empty.
  for (std::size_t at = Home(key);; at = (at + 1) & mask_) {
    const TPairSlot& slot = pairs_[at];
    if (slot.key == key) return &slot.answer;
    if (slot.key == kEmpty) return nullptr;
  }
}

void TProfileCache::Add(uint32_t destination, uint32_t resource, const TAnswer& answer) {
  ++count_;
  if (resource < kPagedResources) {
    TResourceSlot& slot = PageOf(resource)[resource & kPageMask];
    // A slot held by another destination, or marked Spilled, sends the pair to the open table.
    if (slot.state == TResourceState::Empty) {
      slot = {answer, destination, TResourceState::Held};
      return;
    }
  }
  AddPair(KeyOf(destination, resource), answer);
}

TProfileCache::TResourceSlot* TProfileCache::PageOf(uint32_t resource) {
  const std::size_t page = resource >> kPageBits;
  if (page >= pages_.size()) {
    // Never past the paged resources: Find sends the resources past the
    // directory to the open table exactly when they are not paged.
    constexpr std::size_t kPageLimit = kPagedResources >> kPageBits;
    pages_.resize(std::min(kPageLimit, std::max(page + 1, 2 * pages_.size())), nullptr);
  }
  if (pages_[page]) return pages_[page];
  // Add has already counted the new pair: at 1000 pairs, pages may take 4 * 1000 + 8192 = 12192
  // slots. Beyond the limit, resources share one page whose slots are all Spilled.
  if ((made_pages_.size() + 1) * kPageSlots <= kSlotsPerPair * count_ + kFreeResourceSlots) {
    made_pages_.push_back(std::make_unique<TResourceSlot[]>(kPageSlots));
    pages_[page] = made_pages_.back().get();
  } else {
    if (!spilled_page_) {
      spilled_page_ = std::make_unique<TResourceSlot[]>(kPageSlots);
      for (std::size_t i = 0; i < kPageSlots; ++i) {
        spilled_page_[i].state = TResourceState::Spilled;
      }
    }
    pages_[page] = spilled_page_.get();
  }
  return pages_[page];
}

void TProfileCache::AddPair(uint64_t key, const TAnswer& answer) {
  if (key == kEmpty) [[unlikely]] {
    full_key_answer_ = answer;
    has_full_key_ = true;
    return;
  }
  // With 8192 slots, pair 4096 still fits and pair 4097 doubles the table. Duplicates are not
  // looked for, so callers add only pairs that were not found.
  if (2 * (pair_count_ + 1) > pairs_.size()) Grow();
  std::size_t at = Home(key);
  while (pairs_[at].key != kEmpty) at = (at + 1) & mask_;
  pairs_[at] = {key, answer};
  ++pair_count_;
}

void TProfileCache::Clear() {
  // Swapping with an empty vector gives the memory back, which clear() would not.
  decltype(pages_)().swap(pages_);
  decltype(made_pages_)().swap(made_pages_);
  spilled_page_.reset();
  decltype(pairs_)().swap(pairs_);
  mask_ = 0;
  shift_ = 64;
  pair_count_ = 0;
  count_ = 0;
  has_full_key_ = false;
}

void TProfileCache::Grow() {
  decltype(pairs_) old = std::move(pairs_);
  const std::size_t size = old.empty() ? kFirstPairSlots : 2 * old.size();
  pairs_.assign(size, TPairSlot{kEmpty, {}});
  mask_ = size - 1;
  shift_ = 64;
  // Sizes are powers of two, so mask_ wraps the probe; 8192 slots take 13 halvings and leave
  // shift_ at 51.
  for (std::size_t n = size; n > 1; n >>= 1) --shift_;
  for (const TPairSlot& slot : old) {
    if (slot.key == kEmpty) continue;
    std::size_t at = Home(slot.key);
    while (pairs_[at].key != kEmpty) at = (at + 1) & mask_;
    pairs_[at] = slot;
  }
}
