#include "model/summaries/Queries.h"

TSummary* TQueries::AddHit(THit& hit) {
  const std::string_view query = HitQueryOf(hit);
  return query.empty() ? nullptr : Force(query)->AddHit(hit);
}

void TQueries::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
