#include "model/summaries/StoredKeySums.h"

#include <utility>

namespace {

// The first table: 4,096 slots (64 KB), at most three quarters full.
constexpr std::size_t kFirstSlots = 4096;

}  // namespace

void TStoredKeySums::Release() {
  pending_count_ = 0;
  sequence_ = 0;
  decltype(slots_)().swap(slots_);
  mask_ = 0;
  shift_ = 64;
  platform::LargeBuffer<TEntry>().swap(entries_);
  std::vector<TTotalSums>().swap(wide_);
}

void TStoredKeySums::Flush() {
  const int count = pending_count_;
  pending_count_ = 0;
  if (count == 0) return;
  if (4 * (entries_.size() + count) > 3 * slots_.size()) Grow();
  uint64_t hashes[kBatch];
  for (int i = 0; i < count; ++i) {
    hashes[i] = HashOf(pending_[i].key, pending_[i].table);
    __builtin_prefetch(&slots_[hashes[i] >> shift_]);
  }
  uint32_t positions[kBatch];
  for (int i = 0; i < count; ++i) {
    positions[i] = FindOrAdd(pending_[i], hashes[i]);
    __builtin_prefetch(&entries_[positions[i]], 1);
  }
  for (int i = 0; i < count; ++i) Add(positions[i], pending_[i]);
}

uint32_t TStoredKeySums::FindOrAdd(const TPending& pending, uint64_t hash) {
  // The table was grown for the whole batch before its slots were asked
  // for: it does not move while the batch finds its entries.
  for (std::size_t at = hash >> shift_;; at = (at + 1) & mask_) {
    TSlot& slot = slots_[at];
    if (slot.entry == 0) {
      const auto position = static_cast<uint32_t>(entries_.size());
      TEntry* entry = entries_.Append(1);
      *entry = TEntry{pending.key, 0, 0, 0, 0, 0, 0, pending.table, 0};
      if (!wide_.empty()) wide_.emplace_back();
      slot = TSlot{pending.key, position + 1, pending.table};
      return position;
    }
    if (slot.key == pending.key && slot.table == pending.table) return slot.entry - 1;
  }
}

void TStoredKeySums::Add(std::size_t position, const TPending& pending) {
  TEntry& entry = entries_[position];
  uint32_t incoming;
  uint32_t outgoing;
  uint32_t download_time;
  const bool over = (entry.hits == UINT32_MAX) |
                    __builtin_add_overflow(entry.incoming, pending.incoming, &incoming) |
                    __builtin_add_overflow(entry.outgoing, pending.outgoing, &outgoing) |
                    __builtin_add_overflow(entry.download_time, pending.download_time,
                                           &download_time);
  if (over) [[unlikely]] {
    Spill(position);
    incoming = pending.incoming;
    outgoing = pending.outgoing;
    download_time = pending.download_time;
  }
  entry.hits += 1;
  entry.incoming = incoming;
  entry.outgoing = outgoing;
  entry.download_time = download_time;
  entry.last = ++sequence_;
  entry.mark = pending.mark;
}

void TStoredKeySums::Spill(std::size_t position) {
  if (wide_.empty()) wide_.resize(entries_.size());
  wide_[position].TakeFrom(entries_[position]);
}

void TStoredKeySums::Grow() {
  decltype(slots_) old = std::move(slots_);
  std::size_t size = old.empty() ? kFirstSlots : 2 * old.size();
  while (4 * (entries_.size() + kBatch) > 3 * size) size *= 2;
  slots_.assign(size, TSlot{0, 0, 0});
  mask_ = size - 1;
  shift_ = 64;
  for (std::size_t n = size; n > 1; n >>= 1) --shift_;
  for (const TSlot& slot : old) {
    if (slot.entry == 0) continue;
    std::size_t at = HashOf(slot.key, static_cast<uint8_t>(slot.table)) >> shift_;
    while (slots_[at].entry != 0) at = (at + 1) & mask_;
    slots_[at] = slot;
  }
}
