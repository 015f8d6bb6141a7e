#pragma once

// The full-URL dimension: TURL keeps the parts of the URL of its hits,
// TURLs counts hits by full URL (built in one buffer reused hit after hit),
// and the URL filters narrow a run to one URL or a set of them, keyed by the
// hit's full URL.

#include <cstdint>
#include <string>

#include "model/selection/ValueFilters.h"
#include "model/summaries/ItemTexts.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/StoredIndexItems.h"
#include "model/summaries/TotalViews.h"
#include "model/summaries/Totals.h"

class TURL : public TTotal {
  ADV_CLASS(TURL, TTotal)

  TURL() = default;

  // Of the last hit counted.
  uint8_t Protocol() const { return protocol_; }
  std::string_view Host() const { return host_.View(); }
  std::string_view Resource() const { return resource_.View(); }
  std::string_view Category() const { return category_.View(); }

  // The total's count, then the protocol, host, resource and category.
  TSummary* AddHit(THit& hit) override;
  // AddHit for a stored hit of a URL protocol whose destination and
  // resource indexes make the key `key` in the index table of binding
  // `binding` (TStoredIndexItems): the host and resource are fetched only
  // when the key differs from the last hit's, since the same key of the
  // same binding stands for the same texts.
  TSummary* AddStoredHit(THit& hit, uint64_t binding, uint64_t key);
  // The total's reset; the last key forgotten.
  void Reset() override;
  // The protocol's prefix, the accessor's group of the host, the resource.
  std::string GetGroupName(TGroupAccess& access) const override;
  // The URL: the item's name.
  std::string GetFullText() const override { return std::string(Name()); }
  // The total's fields and the URL's parts.
  void Assign(const TAdvObject* source) override;

 private:
  // Kept in the item's pool; a hit with the texts held changes nothing.
  uint8_t protocol_ = 0;
  // The binding and key of the last stored hit that set host_ and
  // resource_; binding 0 after a hit holding its own texts.
  uint64_t stored_binding_ = 0;
  uint64_t stored_key_ = 0;
  TItemText host_;
  TItemText resource_;
  TItemText category_;
};

// A stored hit's URL is known by the indexes of the texts it is made of,
// one table per protocol (the protocol gives the prefix).
using TURLsBase = TCountedByStoredIndex<TTotals, kProtocolCount>;
class TURLs : public TURLsBase {
  DIMENSION_CLASS(TURLs, TURLsBase)

  TURLs() = default;

  static const TAdvClassInfo& ItemClass() { return TURL::ClassInfo(); }

  // The item of the hit's full URL counts it (found by the URL's stored
  // indexes after its first hit); the collection's own Hits are not counted.
  TSummary* AddHit(THit& hit) override;
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TURLs() override = default;

 private:
  std::string url_;  // the hit's URL, reused hit after hit
};

// The URL dimension's table view.
class TURLView : public TTotalView {
  ADV_CLASS(TURLView, TTotalView)

  TURLView() = default;

 protected:
  ~TURLView() override = default;
};

// The hit's full URL, the key of the URL filters; the hit's texts are
// fetched first when it holds them as dictionary indexes.
void GetHitURL(THit& hit, std::string& url);

// Hits of one URL.
class TURLFilter : public TNameFilter {
  ADV_CLASS(TURLFilter, TNameFilter)

  TURLFilter() = default;
  explicit TURLFilter(std::string_view url) : TNameFilter(url) {}

  bool Accepts(THit& hit) override;
  bool HasHitText() const override { return true; }
  void GetHitText(THit& hit, std::string& text) const override { GetHitURL(hit, text); }

 private:
  std::string url_;
};

// Hits of any URL of a set.
class TURLsFilter : public TNamesFilter {
  ADV_CLASS(TURLsFilter, TNamesFilter)

  TURLsFilter() = default;

  bool Accepts(THit& hit) override;
  bool HasHitText() const override { return true; }
  void GetHitText(THit& hit, std::string& text) const override { GetHitURL(hit, text); }

 private:
  std::string url_;
};
