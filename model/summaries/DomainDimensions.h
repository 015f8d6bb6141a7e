#pragma once

// The domain dimensions, derived from another collection of the same level
// at no cost per hit: website domains and domain suffixes from sites, sender
// and recipient domains from senders and recipients. Each item sums the hits,
// bytes and download time of the source items that share its key; none
// carries a browsing time.
//
// The filters test the key derived from the hit's own text, so they work on
// hits wherever the dimension was derived from.

#include <string>
#include <string_view>

#include "model/hits/Hits.h"
#include "model/selection/ValueFilters.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/StoredIndexItems.h"
#include "model/summaries/TotalViews.h"
#include "model/summaries/Totals.h"

// A collection of totals rebuilt from a source collection: MergeFrom resets
// it, then merges each source item into the item of the item's key.
class TDerivedTotals : public TTotals {
  SUMMARIES_CLASS(TDerivedTotals, TTotals)

  TDerivedTotals() = default;

  // Reset, then MergeItem for every item of the source (when AcceptsSource).
  void MergeFrom(TSummaries& source) override;
  // Force (the key of the item's name), then Merge.
  void MergeItem(TSummary& item) override;

  // The key of a source item's name; the name itself here.
  virtual std::string_view KeyOf(std::string_view name) const { return name; }
  // Whether `source` may be merged from; every collection here.
  virtual bool AcceptsSource(const TSummaries& /*source*/) const { return true; }

 protected:
  ~TDerivedTotals() override = default;
};

// The keys of a hit, after fetching the texts they are made of: the website
// domain of its Destination, the mail domains of its Source and Destination.
std::string_view HitWebsiteDomain(THit& hit);
std::string_view HitSenderDomain(THit& hit);
std::string_view HitRecipientDomain(THit& hit);
// The top-level domain of the hit's Destination.
std::string HitSuffixOf(THit& hit);

class TWebsiteDomains : public TDerivedTotals {
  DIMENSION_CLASS(TWebsiteDomains, TDerivedTotals)

  TWebsiteDomains() = default;

  std::string_view KeyOf(std::string_view name) const override;
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TWebsiteDomains() override = default;
};

// Hits whose destination lies in a held website domain; one item or many.
using TWebsiteDomainsFilterBase = TKeyedTextFilter<TNamesFilter, HitWebsiteDomain>;
class TWebsiteDomainsFilter : public TWebsiteDomainsFilterBase {
  ADV_CLASS(TWebsiteDomainsFilter, TWebsiteDomainsFilterBase)
};

// Fed hits directly, the suffix of a stored destination is derived once.
using TSuffixesBase = TCountedByStoredIndex<TDerivedTotals>;
class TSuffixes : public TSuffixesBase {
  DIMENSION_CLASS(TSuffixes, TSuffixesBase)

  TSuffixes() = default;

  // Only a sites collection: any other leaves the suffixes reset and empty.
  bool AcceptsSource(const TSummaries& source) const override;
  std::string_view KeyOf(std::string_view name) const override;
  // For a caller that feeds hits directly: the item of the top-level domain
  // of the hit's Destination.
  TSummary* AddHit(THit& hit) override;
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TSuffixes() override = default;

 private:
  mutable std::string key_;  // reused by KeyOf
};

class TSuffixFilter : public TNameFilter {
  ADV_CLASS(TSuffixFilter, TNameFilter)

  TSuffixFilter() = default;

  bool Accepts(THit& hit) override { return Matches(HitSuffixOf(hit)); }
  bool HasHitText() const override { return true; }
  void GetHitText(THit& hit, std::string& text) const override { text = HitSuffixOf(hit); }
};

class TSuffixesFilter : public TNamesFilter {
  ADV_CLASS(TSuffixesFilter, TNamesFilter)

  TSuffixesFilter() = default;

  bool Accepts(THit& hit) override { return Matches(HitSuffixOf(hit)); }
  bool HasHitText() const override { return true; }
  void GetHitText(THit& hit, std::string& text) const override { text = HitSuffixOf(hit); }
};

class TSenderDomains : public TDerivedTotals {
  DIMENSION_CLASS(TSenderDomains, TDerivedTotals)

  TSenderDomains() = default;

  std::string_view KeyOf(std::string_view name) const override;
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TSenderDomains() override = default;
};

class TRecipientDomains : public TDerivedTotals {
  DIMENSION_CLASS(TRecipientDomains, TDerivedTotals)

  TRecipientDomains() = default;

  std::string_view KeyOf(std::string_view name) const override;
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TRecipientDomains() override = default;
};

// Mail whose sender's domain is held.
using TSenderDomainsFilterBase = TKeyedTextFilter<TNamesFilter, HitSenderDomain>;
class TSenderDomainsFilter : public TSenderDomainsFilterBase {
  ADV_CLASS(TSenderDomainsFilter, TSenderDomainsFilterBase)
};

// Mail whose recipient's domain is held.
using TRecipientDomainsFilterBase = TKeyedTextFilter<TNamesFilter, HitRecipientDomain>;
class TRecipientDomainsFilter : public TRecipientDomainsFilterBase {
  ADV_CLASS(TRecipientDomainsFilter, TRecipientDomainsFilterBase)
};

// The views of website domains and suffixes: the totals view.
class TWebsiteDomainView : public TTotalView {
  ADV_CLASS(TWebsiteDomainView, TTotalView)
 protected:
  ~TWebsiteDomainView() override = default;
};

class TSuffixView : public TTotalView {
  ADV_CLASS(TSuffixView, TTotalView)
 protected:
  ~TSuffixView() override = default;
};
