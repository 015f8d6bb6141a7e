/*
 * Counts each hit under its query's item, reached through the hit's query index.
 */
#include "model/summaries/Queries.h"

TSummary* TQueries::AddHit(THit& hit) {
  TSummary* item = ByIndex().Find(hit, hit.QueryIndex(), [&]() -> TSummary* {
    const std::string_view query = HitQueryOf(hit);
    // Null keeps an empty query from making an item.
    return query.empty() ? nullptr : Force(query);
  });
  return item ? item->AddHit(hit) : nullptr;
}

void TQueries::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
