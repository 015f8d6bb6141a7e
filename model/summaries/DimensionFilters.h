#pragma once

// The shape every keyed dimension filter shares: it tests one value of the
// hit (a text or a number), the value its dimension keyed the item on, and
// gives that value as the hit text, so a level can dispatch hits to sibling
// levels by key. A dimension's filter pair is then two small classes:
//
//   std::string_view HitResource(THit& hit) { return hit.GetResource(); }
//   using TResourceFilterBase = TKeyedTextFilter<TNameFilter, HitResource>;
//   class TResourceFilter : public TResourceFilterBase {
//     ADV_CLASS(TResourceFilter, TResourceFilterBase)
//   };
//
// and the collection makes them with NameFilterOf / NamesFilterOf (or the
// number forms).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/collections/AdvLists.h"
#include "foundation/support/AdvConversions.h"
#include "model/selection/ValueFilters.h"
#include "model/summaries/Bases.h"
#include "model/summaries/DenseTotals.h"
#include "model/summaries/HitBatches.h"
#include "model/summaries/Summaries.h"

// `Base` a TNameFilter or TNamesFilter; `HitText` the text of the hit keyed
// on.
template <class Base, std::string_view (*HitText)(THit&)>
class TKeyedTextFilter : public Base {
 public:
  bool Accepts(THit& hit) override { return this->Matches(HitText(hit)); }
  bool HasHitText() const override { return true; }
  void GetHitText(THit& hit, std::string& text) const override { text.assign(HitText(hit)); }

 protected:
  ~TKeyedTextFilter() override = default;
};

// `Base` a TNumberFilter or TNumbersFilter; `HitNumber` the 16-bit number of
// the hit keyed on (a port, a status code), given as decimal text.
template <class Base, uint16_t (*HitNumber)(const THit&)>
class TKeyedNumberFilter : public Base {
 public:
  bool Accepts(THit& hit) override { return this->Matches(HitNumber(hit)); }
  bool HasHitText() const override { return true; }
  void GetHitText(THit& hit, std::string& text) const override {
    text = WordToString(HitNumber(hit));
  }

 protected:
  ~TKeyedNumberFilter() override = default;
};

// Declares a dimension's filter pair keyed by `HitText` (a text of the
// hit): `One` a TNameFilter, `List` a TNamesFilter.
#define TEXT_FILTER_PAIR(One, List, HitText)                     \
  using One##Base = TKeyedTextFilter<TNameFilter, HitText>;      \
  class One : public One##Base {                                 \
    ADV_CLASS(One, One##Base)                                    \
  };                                                             \
  using List##Base = TKeyedTextFilter<TNamesFilter, HitText>;    \
  class List : public List##Base {                               \
    ADV_CLASS(List, List##Base)                                  \
  };

// The same keyed by `HitNumber` (a 16-bit number of the hit): `One` a
// TNumberFilter, `List` a TNumbersFilter.
#define NUMBER_FILTER_PAIR(One, List, HitNumber)                    \
  using One##Base = TKeyedNumberFilter<TNumberFilter, HitNumber>;   \
  class One : public One##Base {                                    \
    ADV_CLASS(One, One##Base)                                       \
  };                                                                \
  using List##Base = TKeyedNumberFilter<TNumbersFilter, HitNumber>; \
  class List : public List##Base {                                  \
    ADV_CLASS(List, List##Base)                                     \
  };

// A new enabled filter of class `T` holding the item's name.
template <class T>
TRef<TFilter> NameFilterOf(const TSummary& item) {
  auto filter = MakeRef<T>();
  filter->AddValue(item.GetName());
  filter->SetEnabled(true);
  return filter;
}

// A new enabled filter of class `T` holding the name of every listed item.
template <class T>
TRef<TFilter> NamesFilterOf(const TAdvList& items) {
  auto filter = MakeRef<T>();
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (const auto* item = AdvCast<const TSummary>(items.GetObject(i))) {
      filter->AddValue(item->GetName());
    }
  }
  filter->SetEnabled(true);
  return filter;
}

// A new enabled filter of class `T` holding the number `number_of` gives for
// the item, or for every listed item.
template <class T, class NumberOf>
TRef<TFilter> NumberFilterOf(const TSummary& item, NumberOf&& number_of) {
  auto filter = MakeRef<T>();
  filter->AddValue(static_cast<int32_t>(number_of(item)));
  filter->SetEnabled(true);
  return filter;
}

template <class T, class NumberOf>
TRef<TFilter> NumbersFilterOf(const TAdvList& items, NumberOf&& number_of) {
  auto filter = MakeRef<T>();
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (const auto* item = AdvCast<const TSummary>(items.GetObject(i))) {
      filter->AddValue(static_cast<int32_t>(number_of(*item)));
    }
  }
  filter->SetEnabled(true);
  return filter;
}

// The filter pair of a collection keyed by name: Filter(item) an
// `ItemFilter` holding the item's name, Filter(list) a `ListFilter` holding
// every listed item's name.
template <class Base, class ItemFilter, class ListFilter>
class TNameFiltered : public Base {
 public:
  TRef<TFilter> Filter(const TSummary& item) override { return NameFilterOf<ItemFilter>(item); }
  TRef<TFilter> Filter(const TAdvList& items) override {
    return NamesFilterOf<ListFilter>(items);
  }

 protected:
  ~TNameFiltered() override = default;
};

// The number a name stands for in a number-keyed dimension; a name that is
// not a decimal number raises StringToInteger's conversion error.
uint32_t NumberOfName(std::string_view name);
// The key of an item of a number-keyed dimension: its value, or the number
// its name stands for when it is not a keyed item (a view's plain total).
uint32_t NumberOfItem(const TSummary& item);

// The name-column order of the number-keyed views: by value (unsigned) when
// both rows are items of `Item` (a TBase class), else `otherwise` (a, b).
template <class Item, class Otherwise>
int32_t CompareBaseValues(const TSummary& a, const TSummary& b, Otherwise&& otherwise) {
  const auto* x = AdvCast<const Item>(&a);
  const auto* y = AdvCast<const Item>(&b);
  if (!x || !y) return otherwise(a, b);
  return x->Value() == y->Value() ? 0 : (x->Value() < y->Value() ? -1 : 1);
}

// A collection keyed by number (a TBases): look-ups by name go by the
// number the name stands for (a name that is not a number raises the
// conversion error and makes nothing), and the filter pair is as
// TNameFiltered's with the items' numbers (NumberOfItem).
//
// Counting goes through ForceNumber, which keeps the items of recent numbers
// in a direct-mapped table (1024 slots, 8 KB) in front of the hash: a hit's
// number is mostly one of a few hundred (codes), and the table spares their
// hash look-up. A collection whose numbers are spread over a small range
// (ports: `DirectRange` 65,536) keeps every item of that range in a flat
// table instead (made on the first hit, 8 bytes a number), so that
// thousands of distinct numbers cost no hash look-up either. Reset, Delete
// and Assign, which drop items, empty both.
//
// From Prepare to Complete such a collection counts its hits by number
// apart from the items (CountNumber, TDenseTotals: a compact entry per
// number in cache instead of a cold item per hit) and makes the items and
// adds the sums at Complete, or earlier when anything reaches for the items
// (TBases::SettleCounts). The items are made in the order their numbers
// were first counted, as counting item by item makes them.
template <class Base, class ItemFilter, class ListFilter, uint32_t DirectRange = 0>
class TNumberKeyed : public Base {
 public:
  TSummary* Force(std::string_view name) override { return Base::Force(NumberOfName(name)); }
  TSummary* Get(std::string_view name) override { return Base::Get(NumberOfName(name)); }
  using Base::Force;
  using Base::Get;

  // The item of the number, made when missing. Borrowed.
  TBase* ForceNumber(uint32_t number) {
    if constexpr (DirectRange > 0) {
      if (number < DirectRange) [[likely]] {
        if (direct_.empty()) [[unlikely]] direct_.assign(DirectRange, nullptr);
        TBase*& item = direct_[number];
        if (!item) [[unlikely]] item = Base::Force(number);
        return item;
      }
    }
    // Fibonacci hashing spreads numbers of a common stride (ports, codes).
    TBase*& recent = recent_[(number * 0x9E3779B1u) >> (32 - kRecentBits)];
    if (!recent || recent->Value() != number) recent = Base::Force(number);
    return recent;
  }

  // Counts the hit (its sums, as a total's AddHit does) under the number.
  // Answers the item that counted it, or the collection while the count is
  // held apart.
  TSummary* CountNumber(uint32_t number, THit& hit) {
    if constexpr (DirectRange > 0) {
      if (counting_ && number < DirectRange) [[likely]] {
        dense_.Count(number, hit);
        return this;
      }
    }
    return ForceNumber(number)->AddHit(hit);
  }

  // Counting blocks of hits (CountNumbers) while the counts are held apart,
  // by a class that declares it reads a stored field (BatchClass); never by
  // a class derived from it.
  bool CountsBatches() const override {
    return counting_ && BatchClass() == &this->ClassType();
  }

  void Prepare() override {
    Base::Prepare();
    counting_ = DirectRange > 0;
  }
  void Complete() override {
    SettleCounts();
    counting_ = false;
    Base::Complete();
  }
  void Reset() override {
    dense_.Release();
    ForgetItems();
    Base::Reset();
  }
  void Delete(TSummary& item) override {
    SettleCounts();
    ForgetItems();
    Base::Delete(item);
  }
  void Assign(const TAdvObject* source) override {
    dense_.Release();
    ForgetItems();
    Base::Assign(source);
  }

  TRef<TFilter> Filter(const TSummary& item) override {
    return NumberFilterOf<ItemFilter>(item, NumberOfItem);
  }
  TRef<TFilter> Filter(const TAdvList& items) override {
    return NumbersFilterOf<ListFilter>(items, NumberOfItem);
  }

 protected:
  ~TNumberKeyed() override = default;

  // The one class that counts blocks of hits; none in the frame.
  virtual const TAdvClassInfo* BatchClass() const { return nullptr; }
  // Counts the block's hits under the stored field `field` of each, held
  // apart (only while CountsBatches).
  template <class Field>
  void CountNumbers(const THitBatch& batch, Field THitBlock::*field) {
    CountNumbersOf(batch, [field](const THitBlock& block) { return uint32_t{block.*field}; });
  }
  // The same under the number `number_of` answers for each stored hit
  // (below DirectRange).
  template <class NumberOf>
  void CountNumbersOf(const THitBatch& batch, NumberOf&& number_of) {
    uint32_t numbers[THitBatch::kCapacity];
    for (int i = 0; i < batch.count; ++i) numbers[i] = number_of(batch.blocks[static_cast<std::size_t>(i)]);
    dense_.CountBlock(numbers, batch.blocks.data(), batch.count);
  }

  void SettleCounts() override {
    if (dense_.Empty() || settling_) return;
    // Items() comes back here before it answers: the flag lets it through.
    settling_ = true;
    struct TSettled {
      bool& flag;
      ~TSettled() { flag = false; }
    } settled{settling_};
    auto& items = Base::Items();
    dense_.Drain([&items](uint32_t number, const TDenseTotals::TEntry& sums) {
      TBase& item = *items.Force(number);
      item.SetHits(item.Hits() + sums.hits);
      item.SetIncoming(item.Incoming() + sums.incoming);
      item.SetOutgoing(item.Outgoing() + sums.outgoing);
      item.SetDownloadTime(item.DownloadTime() + sums.download_time);
    });
  }

 private:
  static constexpr int kRecentBits = 10;

  void ForgetItems() {
    recent_.fill(nullptr);
    std::vector<TBase*>().swap(direct_);
  }

  std::array<TBase*, std::size_t{1} << kRecentBits> recent_{};
  std::vector<TBase*> direct_;
  TDenseTotals dense_{DirectRange};
  bool counting_ = false;
  bool settling_ = false;
};
