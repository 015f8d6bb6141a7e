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

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/collections/AdvLists.h"
#include "foundation/support/AdvConversions.h"
#include "model/selection/ValueFilters.h"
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
