/*
 * Hits are counted by category name, with a ring of eight recent items tried before the hash
 * look-up. Prepare seeds an item for each profile, and Complete deletes those that no hit reached.
 * The ring holds bare pointers, so the methods that may free items clear it first.
 */
#include "model/summaries/Categories.h"

#include <vector>

#include "model/ModelContext.h"
#include "model/selection/CategoriesFilters.h"
#include "model/selection/Profiles.h"
#include "model/summaries/DimensionFilters.h"
#include "model/summaries/Overviews.h"

void TCategories::Prepare() {
  ForgetRecent();
  inherited::Prepare();
  const TProfiles* profiles = ModelContext().ApplicationProfiles();
  if (!profiles) return;
  for (int32_t i = 0; i < profiles->GetCount(); ++i) Force(profiles->GetProfile(i)->Name());
  Force(profiles->Unknown());
}

TSummary* TCategories::AddHit(THit& hit) {
  const std::string_view category = hit.Category();
  for (const TRecentCategory& recent : recent_) {
    if (recent.item && recent.text == category) return recent.item->AddHit(hit);
  }
  TSummary* item = Force(category);
  TRecentCategory& slot = recent_[next_recent_];
  // Slots are reused in turn: after slot 7 comes slot 0, so the ninth new category replaces the
  // first, however often that one is met.
  next_recent_ = (next_recent_ + 1) % kRecentCategories;
  slot.text.assign(category);
  slot.item = item;
  return item->AddHit(hit);
}

void TCategories::ForgetRecent() {
  // The texts stay behind; the null item alone keeps AddHit from matching them.
  for (TRecentCategory& recent : recent_) recent.item = nullptr;
  next_recent_ = 0;
}

void TCategories::Reset() {
  ForgetRecent();
  inherited::Reset();
}

void TCategories::Delete(TSummary& item) {
  ForgetRecent();
  inherited::Delete(item);
}

void TCategories::Assign(const TAdvObject* source) {
  ForgetRecent();
  inherited::Assign(source);
}

void TCategories::Complete() {
  ForgetRecent();
  inherited::Complete();
  // Items are collected first and deleted after the walk, because deleting during it would change
  // the collection under its own cursor.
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
