#include "model/summaries/Resources.h"

#include "model/storage/Storages.h"

TSummary* TResources::AddHit(THit& hit) {
  if (!HoldingStorage(hit)) [[unlikely]] return Force(HitResourceOf(hit))->AddHit(hit);
  Hold(hit.ResourceIndex(), 0, 0, hit);
  return this;
}

void TResources::SettleCounts() {
  SettleByName(
      [&](const TStorage& storage, const TStoredKeySums::TEntry& entry, int buffer) {
        // The text the hit's own getter fetches for the index.
        std::string& resource = resources_[buffer];
        storage.Resources()->GetText(static_cast<int32_t>(entry.key), resource);
        return std::string_view(resource);
      },
      [](const TStoredKeySums::TEntry&, const TTotalSums& sums, TSummary& item, int) {
        if (auto* total = AdvCast<TTotal>(&item)) AddTotalSums(*total, sums);
      });
}

void TResources::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
