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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/hits/Hits.h"
#include "model/storage/DictionaryTexts.h"
#include "model/summaries/StoredKeySums.h"
#include "model/summaries/SummaryHashes.h"
#include "model/summaries/Totals.h"
#include "platform/LargeArrays.h"

class TMultiReference;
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
      counts_.SetDenseCount(DenseKeyCount(*storage));
    }
    return storage;
  }
  // Counts the hit under the key (after HoldingStorage answered a storage).
  void Hold(uint64_t key, uint8_t table, uint16_t mark, const THit& hit) {
    counts_.Count(key, table, mark, hit);
    this->HoldCounts();
  }
  // How many keys of a settling are under way at once: a key's item name
  // is composed, and its slot in the items' table asked for, this many keys
  // before the key is looked up (a cold slot is then fetched meanwhile).
  static constexpr int kSettleAhead = 16;

  // Reads the text of every key held from `dictionary` (of the storage the
  // keys name), at the index `index_of(entry)` answers, window by window
  // (TDictionaryTexts): SettleByName's `name` finds it as HeldText(position).
  // Each window is then unpacked once per settling, whatever order the keys
  // were first counted in. For SettleByName's `read_texts` only.
  template <class IndexOf>
  void ReadHeldTexts(TMultiReference& dictionary, IndexOf&& index_of) {
    platform::LargeBuffer<int32_t> indexes;
    int32_t* index = indexes.Append(counts_.Size());
    std::size_t held = 0;
    counts_.ForEachKey([&](const TStoredKeySums::TEntry& entry) {
      index[held++] = index_of(entry);
    });
    held_texts_.Read(dictionary, std::span<const int32_t>(index, held));
  }
  // The text ReadHeldTexts read for the key at `position` (from 0, in the
  // order first counted).
  std::string_view HeldText(std::size_t position) const { return held_texts_.Text(position); }

  // Settles every key held, in the order first counted, then forgets the
  // keys. `name(storage, entry, position, buffer)` composes the name of the
  // key at `position` (see HeldText) in the caller's buffer number `buffer`
  // (of kSettleAhead; the caller's texts of that number stay until the
  // buffer is named again) and answers it; `take(entry, sums, item, buffer)`
  // then adds the key's sums to the item of that name, made when missing.
  // The items are made as looking up key after key makes them; their table
  // makes room for every key first. `read_texts(storage)` runs first (a
  // ReadHeldTexts, or nothing).
  template <class ReadTexts, class Name, class Take>
  void SettleByName(ReadTexts&& read_texts, Name&& name, Take&& take) {
    if (counts_.Empty()) return;
    const TStorage& storage = *storage_;
    read_texts(storage);
    TSummaryHash& items = this->Items();
    items.Reserve(static_cast<int32_t>(
        std::min<std::size_t>(std::size_t{static_cast<uint32_t>(items.Count())} + counts_.Size(),
                              INT32_MAX)));
    struct TUnderWay {
      TStoredKeySums::TEntry entry;
      TTotalSums sums;
      std::string_view name;
      uint32_t hash;
    };
    TUnderWay under_way[kSettleAhead];
    std::size_t counted = 0;
    auto take_key = [&](int buffer) {
      const TUnderWay& key = under_way[buffer];
      take(key.entry, key.sums, *items.ForceFresh(key.name, key.hash), buffer);
    };
    counts_.Drain([&](const TStoredKeySums::TEntry& entry, const TTotalSums& sums) {
      // The buffer of the key counted kSettleAhead keys before this one is
      // taken first, then named again.
      const int buffer = static_cast<int>(counted++ % kSettleAhead);
      if (counted > kSettleAhead) take_key(buffer);
      TUnderWay& key = under_way[buffer];
      key.entry = entry;
      key.sums = sums;
      key.name = name(storage, entry, counted - 1, buffer);
      key.hash = TSummaryHash::HashOf(key.name);
      items.Prefetch(key.hash);
    });
    const std::size_t first = counted > kSettleAhead ? counted - kSettleAhead : 0;
    for (std::size_t n = first; n < counted; ++n) take_key(static_cast<int>(n % kSettleAhead));
    held_texts_.Release();
  }
  // The low 32 bits of the keys Hold is given for hits of `storage` are
  // indexes below this count, most of them (TStoredKeySums::SetDenseCount);
  // 0 when they are not dense.
  virtual uint32_t DenseKeyCount(const TStorage& storage) const {
    (void)storage;
    return 0;
  }
  // The count of the dictionary whose indexes are the keys, for
  // DenseKeyCount: 0 when it is empty.
  template <class Dictionary>
  static uint32_t DenseCountOf(const Dictionary& dictionary) {
    const int32_t total = dictionary.Total();
    return total > 0 ? static_cast<uint32_t>(total) : 0;
  }
  // Every count held dropped; a descendant forgets what it keeps beside.
  virtual void ForgetCounts() {
    counts_.Release();
    held_texts_.Release();
    storage_ = nullptr;
  }

 private:
  TStoredKeySums counts_;
  TDictionaryTexts held_texts_;
  const TStorage* storage_ = nullptr;
  bool counting_ = false;
};
