#pragma once

// The frame of a dimension over one of the storage's reference
// dictionaries: its size and the names of its entries come from the
// dictionary `Dictionary` of the collection's Storage, and a hit counts in
// the item of its index `Index` into it (dense or sparse, FiniteSummaries.h).
// Without a storage the dictionary is empty, so any index is refused as
// corrupt.

#include <cstdint>
#include <string>
#include <type_traits>

#include "model/hits/Hits.h"
#include "model/summaries/HitBatches.h"
#include "model/summaries/HitTimes.h"
#include "model/storage/Storages.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/FiniteSummaries.h"

// The stored field a hit's index getter answers, for block counting: a
// table from getter to field.
template <auto Index>
inline constexpr uint32_t THitBlock::*kBlockIndex = nullptr;
#define BLOCK_INDEX(Field) \
  template <>              \
  inline constexpr uint32_t THitBlock::*kBlockIndex<&THit::Field> = &THitBlock::Field;
BLOCK_INDEX(SourceIndex)
BLOCK_INDEX(DestinationIndex)
BLOCK_INDEX(SourceAddressIndex)
BLOCK_INDEX(DestinationAddressIndex)
BLOCK_INDEX(ExtensionIndex)
BLOCK_INDEX(AgentIndex)
BLOCK_INDEX(MethodIndex)
BLOCK_INDEX(KeywordIndex)
BLOCK_INDEX(RefererIndex)
#undef BLOCK_INDEX

template <class Base, auto Dictionary, auto Index>
class TDictionaryDimension : public Base {
 public:
  // The dictionary in the collection's storage, or none. Borrowed.
  TReference* GetDictionary() const {
    TStorage* storage = this->Storage();
    return storage ? (storage->*Dictionary)() : nullptr;
  }

  int32_t GetDictionarySize() const override {
    const TReference* dictionary = GetDictionary();
    return dictionary ? dictionary->Count() : 0;
  }
  // The entry's text (an address's dotted form).
  void NameItem(TFiniteSummary& item, int32_t index) override {
    name_.clear();
    if (const TReference* dictionary = GetDictionary()) dictionary->GetText(index, name_);
    item.SetName(name_);
  }
  // The item of the hit's index counts it; the collection's own Hits are
  // not counted.
  TSummary* AddHit(THit& hit) override {
    return this->GetByIndex(static_cast<int32_t>((hit.*Index)()))->AddHit(hit);
  }
  // Blocks of hits are counted by a class that declares its items plain
  // (BatchClass: items that count a hit as a total or a spanned time do,
  // with nothing of their own), never by a class derived from it.
  bool CountsBatches() const override {
    return kBlockIndex<Index> != nullptr && BatchClass() == &this->ClassType();
  }
  // The items of the block's indexes looked up (made in hit order, as AddHit
  // makes them) and prefetched, then each hit counted in order.
  void AddBatch(const THitBatch& batch) override {
    using TItem = std::conditional_t<std::is_base_of_v<TSpannedTimes, Base>, TSpannedTime,
                                     TFiniteSummary>;
    CountBatch<TItem>(batch);
  }
  // The most-active rows of the class's row of the dimension table.
  void AddPrimaries(TPrimaries& primaries) override {
    AddDimensionPrimaries(*this, primaries, DimensionRow(this->ClassName()));
  }

 protected:
  ~TDictionaryDimension() override = default;

  // The one class that counts blocks of hits (see CountsBatches); none in
  // the frame.
  virtual const TAdvClassInfo* BatchClass() const { return nullptr; }

  // AddBatch for items of class TItem, whose CountBlock counts a hit as
  // AddHit would (a spanned item's takes the hit's milliseconds too).
  template <class TItem>
  void CountBatch(const THitBatch& batch) {
    CountBatch<TItem>(batch, [](uint32_t /*index*/) { return false; });
  }
  // The same, but a hit whose index `skips` answers true for is counted
  // nowhere and makes no item, as an AddHit that refuses it.
  template <class TItem, class Skips>
  void CountBatch(const THitBatch& batch, Skips&& skips) {
    TItem* items[THitBatch::kCapacity];
    int found = 0;
    const auto count_found = [&] {
      for (int i = 0; i < found; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (!items[i]) continue;
        if constexpr (std::is_base_of_v<TSpannedTime, TItem>) {
          items[i]->CountBlock(batch.blocks[at], batch.milliseconds[at]);
        } else {
          items[i]->CountBlock(batch.blocks[at]);
        }
      }
    };
    try {
      for (; found < batch.count; ++found) {
        const THitBlock& block = batch.blocks[static_cast<std::size_t>(found)];
        const uint32_t index = block.*kBlockIndex<Index>;
        if (skips(index)) {
          items[found] = nullptr;
          continue;
        }
        TItem* item = static_cast<TItem*>(this->GetByIndex(static_cast<int32_t>(index)));
        items[found] = item;
        // Every line the item may lie across (items are not line aligned).
        const auto* lines = reinterpret_cast<const char*>(item);
        for (std::size_t line = 0; line < sizeof(TItem) + 63; line += 64) {
          __builtin_prefetch(lines + line);
        }
      }
    } catch (...) {
      // A damaged index: the hits before it are counted, as hit by hit.
      count_found();
      throw;
    }
    count_found();
  }

 private:
  std::string name_;  // reused entry after entry
};
