#include "model/summaries/Resources.h"

#include "model/storage/Storages.h"

TSummary* TResources::AddHit(THit& hit) {
  if (!HoldingStorage(hit)) [[unlikely]] return Force(HitResourceOf(hit))->AddHit(hit);
  Hold(hit.ResourceIndex(), 0, 0, hit);
  return this;
}

void TResources::SettleCounts() {
  DrainCounts([&](const TStorage& storage, const TStoredKeySums::TEntry& entry,
                  const TTotalSums& sums, TSummaryHash& items) {
    // The text the hit's own getter fetches for the index.
    storage.Resources()->GetText(static_cast<int32_t>(entry.key), resource_);
    if (auto* total = AdvCast<TTotal>(items.Force(resource_))) AddTotalSums(*total, sums);
  });
}

void TResources::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
