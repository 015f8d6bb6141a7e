#pragma once

// A text-keyed collection of totals whose hits read from a storage are
// counted by the dictionary indexes of their texts apart from the items
// from Prepare to Complete (TStoredKeySums): a hit costs no text, no hash of
// a text and no item. The items are made and given their sums when anything
// reaches for them (THashSummaries::SettleCounts), at the latest at
// Complete, in the order their keys were first counted, which is the order
// counting hit by hit makes them in. A hit of another storage settles the
// counts of the first before it is counted; a hit holding its own texts,
// and every hit outside a run, goes to the item of its text at once (after
// a settling, so the order holds).
//
// Only a collection whose item class is `Item` counts apart: a descendant
// that chose an item class keeping more than the sums counts hit by hit.

#include <cstdint>

#include "model/hits/Hits.h"
#include "model/summaries/StoredKeySums.h"
#include "model/summaries/Totals.h"

class TStorage;

// The sums added to the total's own.
inline void AddTotalSums(TTotal& total, const TTotalSums& sums) {
  total.SetHits(total.Hits() + sums.hits);
  total.SetIncoming(total.Incoming() + sums.incoming);
  total.SetOutgoing(total.Outgoing() + sums.outgoing);
  total.SetDownloadTime(total.DownloadTime() + sums.download_time);
}

template <class Base, class Item>
class THeldByStoredKey : public Base {
 public:
  void Prepare() override {
    ForgetCounts();
    Base::Prepare();
    counting_ = &this->Class().ItemClass() == &Item::ClassInfo();
  }
  void Complete() override {
    this->Settle();
    ForgetCounts();
    counting_ = false;
    Base::Complete();
  }
  void Reset() override {
    ForgetCounts();
    Base::Reset();
  }
  void Assign(const TAdvObject* source) override {
    ForgetCounts();
    counting_ = false;
    Base::Assign(source);
  }

 protected:
  ~THeldByStoredKey() override = default;

  // The storage whose indexes the hit's counts go under, or none when the
  // hit is to be counted by its text now.
  const TStorage* HoldingStorage(const THit& hit) {
    const TStorage* storage = hit.IndexedStorage();
    if (!counting_ || !storage) [[unlikely]] return nullptr;
    // The counts name texts of their own storage; the sequence numbers of
    // one settling are 32-bit.
    if (storage != storage_ || counts_.Exhausted()) [[unlikely]] {
      this->Settle();
      storage_ = storage;
    }
    return storage;
  }
  // Counts the hit under the key (after HoldingStorage answered a storage).
  void Hold(uint64_t key, uint8_t table, uint16_t mark, const THit& hit) {
    counts_.Count(key, table, mark, hit);
    this->HoldCounts();
  }
  // Hands `take(storage, entry, sums, items)` every key held, in the order
  // first counted (see TStoredKeySums::Drain); then forgets the keys.
  template <class Take>
  void DrainCounts(Take&& take) {
    if (counts_.Empty()) return;
    TSummaryHash& items = this->Items();
    const TStorage& storage = *storage_;
    counts_.Drain([&](const TStoredKeySums::TEntry& entry, const TTotalSums& sums) {
      take(storage, entry, sums, items);
    });
  }
  // Every count held dropped; a descendant forgets what it keeps beside.
  virtual void ForgetCounts() {
    counts_.Release();
    storage_ = nullptr;
  }

 private:
  TStoredKeySums counts_;
  const TStorage* storage_ = nullptr;
  bool counting_ = false;
};
