#pragma once

// The resources dimension: hits by the resource (the path) they asked for,
// text-keyed.

#include <string>
#include <string_view>

#include "model/hits/Hits.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/HeldByStoredKey.h"
#include "model/summaries/TotalViews.h"

inline std::string_view HitResourceOf(THit& hit) { return hit.GetResource(); }

TEXT_FILTER_PAIR(TResourceFilter, TResourcesFilter, HitResourceOf)

// A stored hit is counted apart by its resource index (THeldByStoredKey).
using TResourcesBase =
    THeldByStoredKey<TNameFiltered<TTotals, TResourceFilter, TResourcesFilter>, TTotal>;
class TResources : public TResourcesBase {
  DIMENSION_CLASS(TResources, TResourcesBase)

  // The item of the hit's resource counts it, or the count is held apart
  // by its index (answering the collection).
  TSummary* AddHit(THit& hit) override;
  // The hits row.
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TResources() override = default;

  void SettleCounts() override;
  // The storage's resource dictionary's count: the keys are its indexes.
  uint32_t DenseKeyCount(const TStorage& storage) const override;
};

class TResourceView : public TTotalView {
  ADV_CLASS(TResourceView, TTotalView)

 protected:
  ~TResourceView() override = default;
};
