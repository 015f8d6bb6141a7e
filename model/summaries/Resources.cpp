/*
 * Counts a hit at once under its resource's name when no storage holds it; otherwise sums are held
 * by resource index until SettleCounts moves them to named items.
 */
#include "model/summaries/Resources.h"

#include "model/storage/Storages.h"

TSummary* TResources::AddHit(THit& hit) {
  if (!HoldingStorage(hit)) [[unlikely]] return Force(HitResourceOf(hit))->AddHit(hit);
  Hold(hit.ResourceIndex(), 0, 0, hit);
  return this;
}

void TResources::SettleCounts() {
  SettleByName(
      [&](const TStorage& storage) {
        // The texts the hit's own getter fetches for the indexes.
        ReadHeldTexts(*storage.Resources(), [](const TStoredKeySums::TEntry& entry) {
          // The key is the resource index AddHit passed to Hold, so it narrows back unchanged.
          return static_cast<int32_t>(entry.key);
        });
      },
      [&](const TStorage&, const TStoredKeySums::TEntry&, std::size_t position, int) {
        // Texts are found by the entry's position, so they must be read first.
        return HeldText(position);
      },
      [](const TStoredKeySums::TEntry&, const TTotalSums& sums, TSummary& item, int) {
        if (auto* total = AdvCast<TTotal>(&item)) AddTotalSums(*total, sums);
      });
}

uint32_t TResources::DenseKeyCount(const TStorage& storage) const {
  return DenseCountOf(*storage.Resources());
}

void TResources::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
