/*
 * Finds or makes the item for a hit's subject and lets it count the hit; the filters read the
 * subject through the same function, so they agree.
 */
#include "model/summaries/Subjects.h"

#include "model/summaries/Overviews.h"

std::string_view HitSubjectOf(THit& hit) {
  hit.GetResource();
  return hit.GetSubject();
}

TSummary* TSubjects::AddHit(THit& hit) { return Force(HitSubjectOf(hit))->AddHit(hit); }

TRef<TFilter> TSubjects::Filter(const TSummary& item) {
  return NameFilterOf<TSubjectFilter>(item);
}

TRef<TFilter> TSubjects::Filter(const TAdvList& items) {
  return NamesFilterOf<TSubjectsFilter>(items);
}

void TSubjects::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
