#pragma once

// The sites dimension: hits counted by the site ("_Destinations", the hit's
// DestinationIndex), each site with the browsing time of its hit times and
// the protocol it was last reached by; its view and its filter pair over
// the hit's Destination.

#include <cstdint>
#include <string>

#include "model/summaries/DictionaryDimension.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/HitTimes.h"
#include "model/summaries/TimeViews.h"

class TSite : public TSpannedTime {
  ADV_CLASS(TSite, TSpannedTime)

  TSite() = default;

  // The protocol code of the last hit counted, or of the last site merged.
  uint8_t LastProtocol() const { return last_protocol_; }

  // The spanned count, then LastProtocol.
  TSummary* AddHit(THit& hit) override;
  // What AddHit counts, from the hit's stored block and its time stamp.
  void CountBlock(const THitBlock& block, int64_t milliseconds) {
    TSpannedTime::CountBlock(block, milliseconds);
    last_protocol_ = block.Protocol;
  }
  // The spanned merge; LastProtocol becomes the other site's.
  void Merge(const TSummary& other) override;
  void Reset() override;
  // The URL prefix of LastProtocol ("http://", "ftp://", ...; none for
  // protocols without one), then the name.
  std::string GetFullText() const override;
  void Assign(const TAdvObject* source) override;

 private:
  uint8_t last_protocol_ = 0;
};

using TSitesBase =
    TDictionaryDimension<TSpannedTimes, &TStorage::Destinations, &THit::DestinationIndex>;

class TSites : public TSitesBase {
  DIMENSION_CLASS(TSites, TSitesBase)

  TSites() = default;

  static const TAdvClassInfo& ItemClass() { return TSite::ClassInfo(); }

  // Counts blocks as AddHit counts hits, the sites' last protocol too.
  void AddBatch(const THitBatch& batch) override { CountBatch<TSite>(batch); }
  // A TSiteFilter of the item's name; a TSitesFilter of every item's name.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;

 protected:
  ~TSites() override = default;
  const TAdvClassInfo* BatchClass() const override { return &ClassInfo(); }
};

class TSiteView : public TTimeView {
  ADV_CLASS(TSiteView, TTimeView)

  TSiteView() = default;

 protected:
  ~TSiteView() override = default;
};

namespace indexed_keys {
// The text sites are keyed on.
inline std::string_view Destination(THit& hit) { return hit.GetDestination(); }
}  // namespace indexed_keys

// Hits of one site (the hit's Destination), and of any site of a set.
TEXT_FILTER_PAIR(TSiteFilter, TSitesFilter, indexed_keys::Destination)
