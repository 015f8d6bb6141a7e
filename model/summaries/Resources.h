#pragma once

// The resources dimension: hits by the resource (the path) they asked for,
// text-keyed.

#include <string_view>

#include "model/hits/Hits.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/StoredIndexItems.h"
#include "model/summaries/TotalViews.h"

inline std::string_view HitResourceOf(THit& hit) { return hit.GetResource(); }

TEXT_FILTER_PAIR(TResourceFilter, TResourcesFilter, HitResourceOf)

using TResourcesBase =
    TCountedByStoredIndex<TNameFiltered<TTotals, TResourceFilter, TResourcesFilter>>;
class TResources : public TResourcesBase {
  DIMENSION_CLASS(TResources, TResourcesBase)

  // The item of the hit's resource (by its index for a stored hit).
  TSummary* AddHit(THit& hit) override;
  // The hits row.
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TResources() override = default;
};

class TResourceView : public TTotalView {
  ADV_CLASS(TResourceView, TTotalView)

 protected:
  ~TResourceView() override = default;
};
