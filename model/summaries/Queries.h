#pragma once

// The queries dimension: hits by their query text, text-keyed; hits without
// a query are not counted.

#include <string_view>

#include "model/hits/Hits.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/StoredIndexItems.h"
#include "model/summaries/TotalViews.h"

inline std::string_view HitQueryOf(THit& hit) { return hit.GetQuery(); }

TEXT_FILTER_PAIR(TQueryFilter, TQueriesFilter, HitQueryOf)

using TQueriesBase = TCountedByStoredIndex<TNameFiltered<TTotals, TQueryFilter, TQueriesFilter>>;
class TQueries : public TQueriesBase {
  DIMENSION_CLASS(TQueries, TQueriesBase)

  // The item of the hit's query (by its index for a stored hit); none for a
  // hit without one.
  TSummary* AddHit(THit& hit) override;
  // "Most common %s".
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TQueries() override = default;
};

class TQueryView : public TTotalView {
  ADV_CLASS(TQueryView, TTotalView)

 protected:
  ~TQueryView() override = default;
};
