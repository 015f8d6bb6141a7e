#pragma once

// The categories dimension: hits counted by the profile that classified
// them (the hit's Category, which the analysis fills in when the level needs
// profiling). Every profile of the workspace, and the profiles' Unknown name,
// is present from Prepare; those left without hits are dropped at Complete.

#include <array>
#include <cstddef>
#include <string>

#include "model/hits/Hits.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/TotalViews.h"
#include "model/summaries/Totals.h"

class TCategory : public TTotal {
  ADV_CLASS(TCategory, TTotal)

  TCategory() = default;
};

class TCategories : public TTotals {
  DIMENSION_CLASS(TCategories, TTotals)

  TCategories() = default;

  static const TAdvClassInfo& ItemClass() { return TCategory::ClassInfo(); }

  // The base's, then an item for every profile of the application's
  // profiles (model context), in order, and for their Unknown name.
  void Prepare() override;
  // The item of the hit's Category.
  TSummary* AddHit(THit& hit) override;
  // The base's, then every item without hits deleted.
  void Complete() override;
  void Reset() override;
  void Delete(TSummary& item) override;
  void Assign(const TAdvObject* source) override;
  // Force (the item's name), then Merge.
  void MergeItem(TSummary& item) override;
  // Both are a TCategoriesFilter of the item names.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  // "Most accessed %s by hits".
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TCategories() override = default;

 private:
  // The last few categories met, each with the item Force gave for exactly
  // that text: a run has a handful of profiles, so a hit finds its item by
  // comparing a short text instead of hashing it. Emptied whenever an item
  // may go (Prepare, Complete, Reset, Delete, Assign).
  struct TRecentCategory {
    std::string text;
    TSummary* item = nullptr;
  };
  static constexpr std::size_t kRecentCategories = 8;
  void ForgetRecent();

  std::array<TRecentCategory, kRecentCategories> recent_;
  std::size_t next_recent_ = 0;
};

// The view of categories: the totals view.
class TCategoryView : public TTotalView {
  ADV_CLASS(TCategoryView, TTotalView)
 protected:
  ~TCategoryView() override = default;
};
