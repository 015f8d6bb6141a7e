#pragma once

// The frame of a dimension over one of the storage's reference
// dictionaries: its size and the names of its entries come from the
// dictionary `Dictionary` of the collection's Storage, and a hit counts in
// the item of its index `Index` into it (dense or sparse, FiniteSummaries.h).
// Without a storage the dictionary is empty, so any index is refused as
// corrupt.

#include <cstdint>
#include <string>

#include "model/hits/Hits.h"
#include "model/storage/Storages.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/FiniteSummaries.h"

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
  // The most-active rows of the class's row of the dimension table.
  void AddPrimaries(TPrimaries& primaries) override {
    AddDimensionPrimaries(*this, primaries, DimensionRow(this->ClassName()));
  }

 protected:
  ~TDictionaryDimension() override = default;

 private:
  std::string name_;  // reused entry after entry
};
