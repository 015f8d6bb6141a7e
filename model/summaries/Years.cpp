/*
 * Sums up dates or single hits by calendar year. Index and year convert through FirstYear, so with
 * FirstDay in 2019 a hit of 2021 goes to index 2, and NameItem names that item "2021". The filters
 * take the year back from this name.
 */
#include "model/summaries/Years.h"

#include <algorithm>

#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvDates.h"
#include "model/selection/DateFilters.h"
#include "model/summaries/Dates.h"

TYears::TYears() { SetKeepUnnamed(false); }

int32_t TYears::FirstYear() const { return DateYear(FirstDay()); }

int32_t TYears::GetDictionarySize() const {
  if (LastDay() < FirstDay()) return 0;
  return std::max(DateYear(LastDay()) - FirstYear() + 1, 0);
}

void TYears::NameItem(TFiniteSummary& item, int32_t index) {
  item.SetName(IntegerToString(FirstYear() + index));
}

void TYears::Prepare() {
  // Set again before the base prepares, so that a change made since construction has no effect.
  SetKeepUnnamed(false);
  inherited::Prepare();
}

TSummary* TYears::AddHit(THit& hit) {
  // An undated hit is not counted, and callers get null instead of an item.
  if (!(hit.DateTime() > 0)) return nullptr;
  return GetByIndex(hit.GetYear() - FirstYear())->AddHit(hit);
}

void TYears::MergeFrom(TSummaries& source) {
  // Done for any source, so one that is not a dates collection leaves the years prepared but
  // without counts.
  Reset();
  Prepare();
  if (AdvCast<TDates>(&source)) inherited::MergeFrom(source);
}

void TYears::MergeItem(TSummary& item) {
  const auto* date = AdvCast<const TDate>(&item);
  if (!date) return;
  GetByIndex(DateYear(date->Day()) - FirstYear())->Merge(item);
}

void TYears::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

namespace {
void AddYearOf(TYearFilter& filter, const TSummary& item) {
  filter.AddYear(StringToInteger(item.Name()));
}
}  // namespace

TRef<TFilter> TYears::Filter(const TSummary& item) {
  auto filter = MakeRef<TYearFilter>();
  AddYearOf(*filter, item);
  filter->SetEnabled(true);
  return filter;
}

TRef<TFilter> TYears::Filter(const TAdvList& items) {
  auto filter = MakeRef<TYearFilter>();
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (const auto* item = AdvCast<const TSummary>(items.GetObject(i))) AddYearOf(*filter, *item);
  }
  // Enabled even when the list gave no year.
  filter->SetEnabled(true);
  return filter;
}
