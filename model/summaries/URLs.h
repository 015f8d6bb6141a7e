#pragma once

// The full-URL dimension: TURL keeps the parts of the URL of its hits,
// TURLs counts hits by full URL, and the URL filters narrow a run to one URL
// or a set of them, keyed by the hit's full URL.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/selection/ValueFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/HeldByStoredKey.h"
#include "model/summaries/ItemTexts.h"
#include "model/summaries/TotalViews.h"
#include "model/summaries/Totals.h"

class TURL : public TTotal {
  ADV_CLASS(TURL, TTotal)

  TURL() = default;

  // Of the last hit counted.
  uint8_t Protocol() const { return protocol_; }
  std::string_view Host() const {
    if (parts_in_name_) return Name().substr(Name().size() - resource_size_ - host_size_, host_size_);
    return parts_ ? parts_->host.View() : std::string_view{};
  }
  std::string_view Resource() const {
    if (parts_in_name_) return Name().substr(Name().size() - resource_size_);
    return parts_ ? parts_->resource.View() : std::string_view{};
  }
  std::string_view Category() const { return category_.View(); }

  // The total's count, then the protocol, host, resource and category.
  TSummary* AddHit(THit& hit) override;
  // The sums of hits counted apart (TURLs) added; the protocol, host,
  // resource and category are those given when `last` (the sequence number
  // of the last of those hits within settling `settling`) comes after every
  // hit this item was given in that settling.
  void AddCounted(const TTotalSums& sums, uint8_t protocol, std::string_view host,
                  std::string_view resource, std::string_view category, uint32_t settling,
                  uint32_t last);
  // The total's reset.
  void Reset() override;
  // The protocol's prefix, the accessor's group of the host, the resource.
  std::string GetGroupName(TGroupAccess& access) const override;
  // The URL: the item's name.
  std::string GetFullText() const override { return std::string(Name()); }
  // The total's fields and the URL's parts.
  void Assign(const TAdvObject* source) override;
  // The name; the host and resource stay those of the last hit.
  void SetName(std::string_view name) override;

 private:
  // Copies of the host and resource, for the few items whose last hit's
  // URL is not the name as it stands (a key differing in case, a protocol
  // whose URL leaves the resource out).
  struct TParts {
    TItemText host;
    TItemText resource;
  };

  // The host and resource from now on: where the name ends with them, as
  // the name of a URL protocol's item does, the item keeps only their sizes
  // and reads them from the name; otherwise it keeps copies.
  void SetParts(std::string_view host, std::string_view resource);
  // The parts as copies of these texts.
  void KeepApart(std::string_view host, std::string_view resource);
  // The parts as copies from now on, ahead of a change of the name.
  void KeepPartsApart();

  // The settling and sequence number of the last counts added (AddCounted).
  uint32_t settling_ = 0;
  uint32_t last_ = 0;
  // The name ends with the host and resource, of these sizes (longer parts
  // are kept apart).
  uint16_t host_size_ = 0;
  uint16_t resource_size_ = 0;
  bool parts_in_name_ = false;
  uint8_t protocol_ = 0;
  // When the parts are not in the name; kept, once made, for the item's life.
  std::unique_ptr<TParts> parts_;
  // Kept in the item's pool, once for the items there of the same category.
  TItemText category_;
};

// The stored hits of a URL protocol are counted apart (THeldByStoredKey)
// by the stored indexes of their host and resource (one key per protocol),
// with the category of each key's last hit; other hits go to the item of
// their URL at once.
using TURLsBase = THeldByStoredKey<TTotals, TURL>;
class TURLs : public TURLsBase {
  DIMENSION_CLASS(TURLs, TURLsBase)

  TURLs() = default;

  static const TAdvClassInfo& ItemClass() { return TURL::ClassInfo(); }

  // The item of the hit's full URL counts it; the collection's own Hits are
  // not counted. Answers the item, or the collection while the count is
  // held apart.
  TSummary* AddHit(THit& hit) override;
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TURLs() override;

  void SettleCounts() override;
  void ForgetCounts() override;
  // The storage's resource dictionary's count: the keys' low bits are its
  // indexes, and most resources are met under one host.
  uint32_t DenseKeyCount(const TStorage& storage) const override;

 private:
  // The mark of the hit's category in categories_.
  uint16_t CategoryMark(const THit& hit);

  // The texts of a key under way while settling (SettleByName's buffers).
  struct TSettledTexts {
    std::string_view host;      // in the storage's dictionary
    std::string_view resource;  // in the texts read for the settling
    std::string url;
  };

  std::string url_;  // the hit's URL, reused hit after hit
  // Reused settling after settling.
  TSettledTexts settled_[kSettleAhead];
  // The categories of the counted hits by mark; the last one looked up.
  std::vector<std::string> categories_;
  uint16_t last_mark_ = 0;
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
