#pragma once

// The subjects of mail: messages counted by the hit's subject (its Resource
// without leading blanks, ":" and ">" and "RE"/"FW" marks).

#include <string>

#include "model/hits/Hits.h"
#include "model/selection/ValueFilters.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/Totals.h"

// The subject of a hit, after fetching the Resource it is made of. A view
// into the hit.
std::string_view HitSubjectOf(THit& hit);

class TSubjects : public TTotals {
  DIMENSION_CLASS(TSubjects, TTotals)

  TSubjects() = default;

  // The item of the hit's subject.
  TSummary* AddHit(THit& hit) override;
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  // "Most common %s".
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TSubjects() override = default;
};

using TSubjectFilterBase = TKeyedTextFilter<TNameFilter, HitSubjectOf>;
class TSubjectFilter : public TSubjectFilterBase {
  ADV_CLASS(TSubjectFilter, TSubjectFilterBase)
};

using TSubjectsFilterBase = TKeyedTextFilter<TNamesFilter, HitSubjectOf>;
class TSubjectsFilter : public TSubjectsFilterBase {
  ADV_CLASS(TSubjectsFilter, TSubjectsFilterBase)
};
