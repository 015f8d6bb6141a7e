#pragma once

// The two IPv4 address dimensions: hits counted by the user's address
// ("_SourceIP", SourceAddressIndex) or the site's ("_DestinationIP",
// DestinationAddressIndex), each address with the browsing time of its hit
// times; their views, ordered by the numeric address, and their filter pairs
// over the hit's numeric address (no hit text).
//
// Addresses keep their spans apart when merged (the browsing times add up)
// and unite them only when merged as members of a group.

#include <cstdint>

#include "model/summaries/DictionaryDimension.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/HitTimes.h"
#include "model/summaries/TimeViews.h"

class TAddress : public TSpannedTime {
  ADV_CLASS(TAddress, TSpannedTime)

  TAddress() = default;

  // The name's numeric value, first part in the high byte; 0 when the name
  // is not a dotted address.
  uint32_t Address() const { return address_; }

  // The name, and Address from it.
  void SetName(std::string_view name) override;
  // The counters and the browsing times added; the spans stay apart.
  void Merge(const TSummary& other) override;
  // Merge, then the spans united: the browsing time is the united spans'.
  void MergeMember(const TSummary& other) override;
  void Assign(const TAdvObject* source) override;

 private:
  uint32_t address_ = 0;
};

// Only the empty address (0) or nothing: nothing worth showing.
bool HoldsOnlyEmptyAddress(const THashSummaries& collection);

using TSourceAddressesBase =
    TDictionaryDimension<TSpannedTimes, &TStorage::SourceIP, &THit::SourceAddressIndex>;
using TDestinationAddressesBase =
    TDictionaryDimension<TSpannedTimes, &TStorage::DestinationIP, &THit::DestinationAddressIndex>;

class TSourceAddresses : public TSourceAddressesBase {
  DIMENSION_CLASS(TSourceAddresses, TSourceAddressesBase)

  TSourceAddresses() = default;

  static const TAdvClassInfo& ItemClass() { return TAddress::ClassInfo(); }

  bool HasItems() const override { return !HoldsOnlyEmptyAddress(*this); }
  // A TSourceAddressFilter of the item's address; a TSourceAddressesFilter
  // of every item's.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~TSourceAddresses() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

class TDestinationAddresses : public TDestinationAddressesBase {
  DIMENSION_CLASS(TDestinationAddresses, TDestinationAddressesBase)

  TDestinationAddresses() = default;

  static const TAdvClassInfo& ItemClass() { return TAddress::ClassInfo(); }

  bool HasItems() const override { return !HoldsOnlyEmptyAddress(*this); }
  // A TDestinationAddressFilter of the item's address; a
  // TDestinationAddressesFilter of every item's.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~TDestinationAddresses() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

// The view of addresses: the name column in the order of the numeric
// address (unsigned) when both rows are addresses, by name otherwise.
class TAddressView : public TTimeView {
  ADV_CLASS(TAddressView, TTimeView)

  TAddressView() = default;

  int32_t CompareKey(const TSummary& a, const TSummary& b) const override;

 protected:
  ~TAddressView() override = default;
};

class TSourceAddressView : public TAddressView {
  ADV_CLASS(TSourceAddressView, TAddressView)

  TSourceAddressView() = default;

 protected:
  ~TSourceAddressView() override = default;
};

class TDestinationAddressView : public TAddressView {
  ADV_CLASS(TDestinationAddressView, TAddressView)

  TDestinationAddressView() = default;

 protected:
  ~TDestinationAddressView() override = default;
};

// A TNumberFilter or TNumbersFilter over the hit's numeric address
// `Address`; it gives no hit text.
template <class Base, uint32_t (THit::*Address)()>
class TAddressFilterBase : public Base {
 public:
  bool Accepts(THit& hit) override { return this->Matches(static_cast<int32_t>((hit.*Address)())); }

 protected:
  ~TAddressFilterBase() override = default;
};

using TSourceAddressNumberFilter = TAddressFilterBase<TNumberFilter, &THit::GetSourceAddress>;
using TSourceAddressNumbersFilter = TAddressFilterBase<TNumbersFilter, &THit::GetSourceAddress>;
using TDestinationAddressNumberFilter =
    TAddressFilterBase<TNumberFilter, &THit::GetDestinationAddress>;
using TDestinationAddressNumbersFilter =
    TAddressFilterBase<TNumbersFilter, &THit::GetDestinationAddress>;

// Hits from one user address.
class TSourceAddressFilter : public TSourceAddressNumberFilter {
  ADV_CLASS(TSourceAddressFilter, TSourceAddressNumberFilter)

  TSourceAddressFilter() = default;
};

// Hits from any user address of a set.
class TSourceAddressesFilter : public TSourceAddressNumbersFilter {
  ADV_CLASS(TSourceAddressesFilter, TSourceAddressNumbersFilter)

  TSourceAddressesFilter() = default;
};

// Hits to one site address.
class TDestinationAddressFilter : public TDestinationAddressNumberFilter {
  ADV_CLASS(TDestinationAddressFilter, TDestinationAddressNumberFilter)

  TDestinationAddressFilter() = default;
};

// Hits to any site address of a set.
class TDestinationAddressesFilter : public TDestinationAddressNumbersFilter {
  ADV_CLASS(TDestinationAddressesFilter, TDestinationAddressNumbersFilter)

  TDestinationAddressesFilter() = default;
};
