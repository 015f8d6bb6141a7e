#include "model/summaries/Categories.h"

#include <vector>

#include "model/ModelContext.h"
#include "model/selection/CategoriesFilters.h"
#include "model/selection/Profiles.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/Overviews.h"

void TCategories::Prepare() {
  inherited::Prepare();
  const TProfiles* profiles = ModelContext().ApplicationProfiles();
  if (!profiles) return;
  for (int32_t i = 0; i < profiles->GetCount(); ++i) Force(profiles->GetProfile(i)->Name());
  Force(profiles->Unknown());
}

TSummary* TCategories::AddHit(THit& hit) { return Force(hit.Category())->AddHit(hit); }

void TCategories::Complete() {
  inherited::Complete();
  std::vector<TSummary*> unused;
  First();
  while (More()) {
    TSummary* item = Next();
    if (item->Hits() == 0) unused.push_back(item);
  }
  for (TSummary* item : unused) Delete(*item);
}

void TCategories::MergeItem(TSummary& item) { Force(item.Name())->Merge(item); }

TRef<TFilter> TCategories::Filter(const TSummary& item) {
  return NameFilterOf<TCategoriesFilter>(item);
}

TRef<TFilter> TCategories::Filter(const TAdvList& items) {
  return NamesFilterOf<TCategoriesFilter>(items);
}

void TCategories::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}
