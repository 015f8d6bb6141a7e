/*
 * Sums hits, traffic and download time per pair of key and table, a batch of pending records at a
 * time. Flush makes room first, then finds or adds an entry for each record, and only then adds
 * the amounts. Entries lie in one growing array and are found through an open-addressed slot table
 * or, once that would take as much memory, a flat array indexed by the key's low 32 bits, with the
 * slot table kept for keys the array cannot hold. Both store the position plus one, so zero means
 * empty. Sums that outgrow 32 bits move to wide_.
 */
#include "model/summaries/StoredKeySums.h"

#include <utility>

namespace {

// The first table: 4,096 slots (64 KB), at most three quarters full.
constexpr std::size_t kFirstSlots = 4096;

// The dense index of a key: its low 32 bits.
inline uint32_t DenseIndexOfKey(uint64_t key) { return static_cast<uint32_t>(key); }

}  // namespace

// Swapping with empty containers gives the memory back. A shift_ of 64 is no valid shift for a
// 64-bit hash, so Grow has to run before the next look-up. dense_count_ is kept.
void TStoredKeySums::Release() {
  pending_count_ = 0;
  sequence_ = 0;
  decltype(slots_)().swap(slots_);
  mask_ = 0;
  shift_ = 64;
  slotted_ = 0;
  platform::ZeroedLargeArray<uint32_t>().swap(dense_);
  platform::LargeBuffer<TEntry>().swap(entries_);
  std::vector<TTotalSums>().swap(wide_);
}

void TStoredKeySums::Flush() {
  const int count = pending_count_;
  pending_count_ = 0;
  if (count == 0) return;
  // Counts each pending record as a new key, so the table stays at most three quarters full: 4,096
  // slots take up to 3,072 keys. An empty table always grows here. Grow may switch to the flat
  // array, hence the test of dense_ comes after it.
  if (4 * (slotted_ + count) > 3 * slots_.size()) Grow();
  if (!dense_.empty()) return FlushDense(count);
  uint64_t hashes[kBatch];
  for (int i = 0; i < count; ++i) {
    hashes[i] = HashOf(pending_[i].key, pending_[i].table);
    __builtin_prefetch(&slots_[hashes[i] >> shift_]);
  }
  uint32_t positions[kBatch];
  // Positions are kept rather than pointers because adding entries can extend the array. A key
  // repeated within the batch finds the entry its first record made.
  for (int i = 0; i < count; ++i) {
    positions[i] = FindOrAdd(pending_[i], hashes[i]);
    __builtin_prefetch(&entries_[positions[i]], 1);
  }
  for (int i = 0; i < count; ++i) Add(positions[i], pending_[i]);
}

void TStoredKeySums::FlushDense(int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t index = DenseIndexOfKey(pending_[i].key);
    if (index < dense_.size()) __builtin_prefetch(&dense_[index]);
  }
  // The entry a cell points at is read to check its key before it is
  // counted: asked for here, it is on its way when the key is looked up.
  for (int i = 0; i < count; ++i) {
    const uint32_t index = DenseIndexOfKey(pending_[i].key);
    if (index < dense_.size() && dense_[index] != 0) {
      __builtin_prefetch(&entries_[dense_[index] - 1], 1);
    }
  }
  // A key its cell does not hold (another key of the index holds it) is
  // looked for in the slot table: its slot is asked for too. Keys new in
  // the batch are not known yet; they are found as the look-up goes.
  uint64_t hashes[kBatch];
  for (int i = 0; i < count; ++i) {
    const TPending& pending = pending_[i];
    const uint32_t index = DenseIndexOfKey(pending.key);
    // Zero marks a hash not computed. FindOrAddDense works it out if the key needs the slot table
    // after all, as when keys 5 and 2^32 + 5 are both new in one batch: the first takes cell 5 and
    // the second must go to a slot.
    hashes[i] = 0;
    if (index < dense_.size()) {
      const uint32_t cell = dense_[index];
      if (cell == 0) continue;
      const TEntry& entry = entries_[cell - 1];
      if (entry.key == pending.key && entry.table == pending.table) continue;
    }
    hashes[i] = HashOf(pending.key, pending.table);
    __builtin_prefetch(&slots_[hashes[i] >> shift_]);
  }
  uint32_t positions[kBatch];
  for (int i = 0; i < count; ++i) positions[i] = FindOrAddDense(pending_[i], hashes[i]);
  for (int i = 0; i < count; ++i) Add(positions[i], pending_[i]);
}

uint32_t TStoredKeySums::AddEntry(const TPending& pending) {
  const auto position = static_cast<uint32_t>(entries_.size());
  TEntry* entry = entries_.Append(1);
  *entry = TEntry{pending.key, 0, 0, 0, 0, 0, 0, pending.table, 0};
  // Once wide_ is in use it must stay as long as entries_, since both are indexed by the same
  // position.
  if (!wide_.empty()) wide_.emplace_back();
  return position;
}

uint32_t TStoredKeySums::FindOrAdd(const TPending& pending, uint64_t hash) {
  // The table was grown for the whole batch before its slots were asked
  // for: it does not move while the batch finds its entries.
  for (std::size_t at = hash >> shift_;; at = (at + 1) & mask_) {
    TSlot& slot = slots_[at];
    if (slot.entry == 0) {
      const uint32_t position = AddEntry(pending);
      slot = TSlot{pending.key, position + 1, pending.table};
      ++slotted_;
      return position;
    }
    if (slot.key == pending.key && slot.table == pending.table) return slot.entry - 1;
  }
}

uint32_t TStoredKeySums::FindOrAddDense(const TPending& pending, uint64_t hash) {
  const uint32_t index = DenseIndexOfKey(pending.key);
  if (index < dense_.size()) [[likely]] {
    uint32_t& cell = dense_[index];
    if (cell == 0) {
      const uint32_t position = AddEntry(pending);
      cell = position + 1;
      return position;
    }
    const TEntry& entry = entries_[cell - 1];
    if (entry.key == pending.key && entry.table == pending.table) [[likely]] return cell - 1;
  }
  return FindOrAdd(pending, hash != 0 ? hash : HashOf(pending.key, pending.table));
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
  // The old sums are handed over before any is overwritten. With incoming at 4,294,967,290 and 10
  // more to add, the entry restarts at 10. The hit count is instead incremented from what TakeFrom
  // leaves in the entry.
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
  // One sequence runs across all entries, so comparing their last values tells which was counted
  // most recently; mark comes from that same record.
  entry.last = ++sequence_;
  entry.mark = pending.mark;
}

void TStoredKeySums::Spill(std::size_t position) {
  // The wide sums take no memory until the first overflow, which creates one for each existing
  // entry.
  if (wide_.empty()) wide_.resize(entries_.size());
  wide_[position].TakeFrom(entries_[position]);
}

void TStoredKeySums::Grow() {
  std::size_t size = slots_.empty() ? kFirstSlots : 2 * slots_.size();
  while (4 * (slotted_ + kBatch) > 3 * size) size *= 2;
  // Switches once the next slot table would need at least the bytes of the flat array. At 16 bytes
  // a slot, 8,192 slots take 131,072 bytes, which equals 32,768 cells of 4 bytes. A dense_count_
  // of 0 rules the switch out.
  if (dense_.empty() && dense_count_ > 0 &&
      size * sizeof(TSlot) >= std::size_t{dense_count_} * sizeof(uint32_t)) {
    MakeDense();
  } else {
    Resize(size);
  }
}

// The size must be a power of two, as both mask_ and shift_ depend on it: 4,096 gives a shift of
// 52, leaving the hash's top 12 bits as the slot number.
void TStoredKeySums::Resize(std::size_t size) {
  decltype(slots_) old = std::move(slots_);
  slots_.assign(size, TSlot{0, 0, 0});
  mask_ = size - 1;
  shift_ = 64;
  for (std::size_t n = size; n > 1; n >>= 1) --shift_;
  slotted_ = 0;
  for (const TSlot& slot : old) {
    if (slot.entry != 0) PutSlot(slot);
  }
}

// Compares no keys, so the caller must pass only pairs not yet in the table and leave room for
// them.
void TStoredKeySums::PutSlot(const TSlot& slot) {
  std::size_t at = HashOf(slot.key, static_cast<uint8_t>(slot.table)) >> shift_;
  while (slots_[at].entry != 0) at = (at + 1) & mask_;
  slots_[at] = slot;
  ++slotted_;
}

void TStoredKeySums::MakeDense() {
  dense_ = platform::ZeroedLargeArray<uint32_t>(dense_count_);
  decltype(slots_)().swap(slots_);
  slotted_ = 0;
  Resize(kFirstSlots);
  // Entries keep their positions; only the ways to find them are rebuilt. The earliest entry of an
  // index takes its cell, and later ones, or those past the array's end, go to slots.
  for (std::size_t position = 0; position < entries_.size(); ++position) {
    const TEntry& entry = entries_[position];
    const uint32_t index = DenseIndexOfKey(entry.key);
    if (index < dense_.size() && dense_[index] == 0) {
      dense_[index] = static_cast<uint32_t>(position + 1);
      continue;
    }
    // Leaves room for a whole batch besides this entry, because Flush goes on to its look-ups
    // without checking the size again.
    if (4 * (slotted_ + 1 + kBatch) > 3 * slots_.size()) Resize(2 * slots_.size());
    PutSlot(TSlot{entry.key, static_cast<uint32_t>(position + 1), entry.table});
  }
}
