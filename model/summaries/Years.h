#pragma once

// The years dimension: a dictionary-indexed collection without a dictionary,
// whose index is a year's offset from the year of FirstDay. It is derived
// from the dates of the same level; a caller may also feed hits directly.
// An offset outside the analysed years (a hit or date outside the period)
// raises "Possibly corrupt normalisation".

#include "model/hits/Hits.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/FiniteSummaries.h"

class TYears : public TFiniteSummaries {
  DIMENSION_CLASS(TYears, TFiniteSummaries)

  TYears();

  // The year of FirstDay.
  int32_t FirstYear() const;
  // (year of LastDay) - (year of FirstDay) + 1; 0 when LastDay is below
  // FirstDay.
  int32_t GetDictionarySize() const override;
  // The decimal year of the index.
  void NameItem(TFiniteSummary& item, int32_t index) override;

  // The base's, with unnamed entries dropped.
  void Prepare() override;
  // When the hit's DateTime is above 0: the item of its year.
  TSummary* AddHit(THit& hit) override;
  // Reset and prepared again; then, for a dates collection, each date merged
  // into the item of its year.
  void MergeFrom(TSummaries& source) override;
  void MergeItem(TSummary& item) override;

  // A TYearFilter holding the item's year, or every listed item's.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TYears() override = default;
};
