#include "model/summaries/Resources.h"

TSummary* TResources::AddHit(THit& hit) {
  TSummary* item =
      ByIndex().Find(hit, hit.ResourceIndex(), [&] { return Force(HitResourceOf(hit)); });
  return item->AddHit(hit);
}

void TResources::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
