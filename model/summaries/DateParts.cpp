/*
 * Hits, or the dates of a level, become counts per month, week, day of the week and hour. Both
 * routes come down to a code that picks a fixed item: AddHit takes it from the hit, MergeItem from
 * the date's day number. Filters go the other way and flag the codes of the chosen items. Hours
 * have no code for a day number, so dates add nothing to their items and they must be fed hits,
 * singly or in blocks.
 */
#include "model/summaries/DateParts.h"

#include <array>
#include <string>

#include "foundation/collections/AdvLists.h"
#include "foundation/support/AdvDates.h"
#include "model/loaders/DateTimeSupport.h"
#include "model/selection/DateFilters.h"
#include "model/summaries/Dates.h"

namespace {

// Names made once from a naming routine, kept for the program's life.
template <std::size_t N>
struct TMadeNames {
  std::array<std::string, N> texts;
  // These point into texts of the same object, so a copied or moved TMadeNames would still refer
  // to the old one's strings; it must stay where it was built, as the function statics do.
  std::array<std::string_view, N> views;
  explicit TMadeNames(std::string (*name_of)(int)) {
    for (std::size_t i = 0; i < N; ++i) {
      texts[i] = name_of(static_cast<int>(i));
      views[i] = texts[i];
    }
  }
};

std::span<const std::string_view> HourNames() {
  static const TMadeNames<24> names(&DateHourName);
  return names.views;
}

}  // namespace

// ---- Items

std::span<const std::string_view> TMonth::CodeNames() const { return kMonthNames; }

std::span<const std::string_view> TWeek::CodeNames() const {
  static const TMadeNames<54> names(&DateWeekName);
  return names.views;
}

std::span<const std::string_view> TDay::CodeNames() const { return kDayNames; }

std::span<const std::string_view> THour::CodeNames() const { return HourNames(); }

// ---- TDateParts

TSummary* TDateParts::AddHit(THit& hit) {
  // The negated test also turns away a NaN date-time, which a plain "<= 0" would let through.
  if (!(hit.DateTime() > 0)) return nullptr;
  const int32_t code = CodeOfHit(hit);
  // The sign is tested before the cast, since -1 would become 4294967295 as an unsigned code.
  return code < 0 ? nullptr : CountCode(static_cast<uint32_t>(code), hit);
}

void TDateParts::MergeFrom(TSummaries& source) {
  // Clearing comes before the source is checked, so a repeated merge replaces the counts instead
  // of doubling them, and a source of another kind leaves them cleared.
  Reset();
  if (AdvCast<TDates>(&source)) inherited::MergeFrom(source);
}

void TDateParts::MergeItem(TSummary& item) {
  const auto* date = AdvCast<const TDate>(&item);
  if (!date) return;
  const int32_t code = CodeOfDay(date->Day());
  if (TCodeTotal* part = code < 0 ? nullptr : ItemOfCode(static_cast<uint32_t>(code))) {
    // Two dates of one month with 120 and 80 hits leave that month's item at 200.
    part->Merge(item);
  }
}

int32_t TDateParts::CodeOfItem(const TSummary& item) {
  const auto* coded = AdvCast<const TCodeTotal>(&item);
  // An item of another class, such as a plain total, carries no code, so its name is used to find
  // the collection's own item.
  if (!coded) coded = AdvCast<const TCodeTotal>(Get(item.Name()));
  return coded ? coded->Code() : -1;
}

template <class Filter>
TRef<TFilter> TDateParts::FlagsFilter(const TSummary& item) {
  auto filter = MakeRef<Filter>();
  filter->SetFlag(CodeOfItem(item), true);
  filter->SetEnabled(true);
  return filter;
}

template <class Filter>
TRef<TFilter> TDateParts::FlagsFilter(const TAdvList& items) {
  auto filter = MakeRef<Filter>();
  for (int32_t i = 0; i < items.Count(); ++i) {
    if (const auto* item = AdvCast<const TSummary>(items.GetObject(i))) {
      filter->SetFlag(CodeOfItem(*item), true);
    }
  }
  // An empty list still gives an enabled filter, with no flag set.
  filter->SetEnabled(true);
  return filter;
}

// ---- Months, weeks, days

int32_t TMonths::CodeOfDay(int32_t day) const { return DateTimeMonthIndex(day); }

TRef<TFilter> TMonths::Filter(const TSummary& item) { return FlagsFilter<TMonthFilter>(item); }

TRef<TFilter> TMonths::Filter(const TAdvList& items) { return FlagsFilter<TMonthFilter>(items); }

void TMonths::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

int32_t TWeeks::CodeOfDay(int32_t day) const { return DateWeekOfYear(day); }

TSummary* TWeeks::Get(std::string_view name) {
  const int week = DateWeekFromName(name);
  return week < 0 ? nullptr : ItemOfCode(static_cast<uint32_t>(week));
}

TRef<TFilter> TWeeks::Filter(const TSummary& item) { return FlagsFilter<TWeekFilter>(item); }

TRef<TFilter> TWeeks::Filter(const TAdvList& items) { return FlagsFilter<TWeekFilter>(items); }

void TWeeks::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

int32_t TDays::CodeOfDay(int32_t day) const { return DateTimeDayOfWeek(day); }

TRef<TFilter> TDays::Filter(const TSummary& item) { return FlagsFilter<TDayFilter>(item); }

TRef<TFilter> TDays::Filter(const TAdvList& items) { return FlagsFilter<TDayFilter>(items); }

void TDays::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

// ---- Hours

TSummary* THours::Get(std::string_view name) {
  const int hour = DateHourFromName(name);
  return hour < 0 ? nullptr : ItemOfCode(static_cast<uint32_t>(hour));
}

void THours::AddPrimaries(TPrimaries& primaries) {
  AddDimensionPrimaries(*this, primaries, Dimension());
}

void THours::AddBatch(const THitBatch& batch) {
  // As TDateParts::AddHit: a hit whose date-time is not above 0 counts
  // nowhere.
  double last_time = 0;
  // -1 means that no hour has been worked out yet, which forces the first valid hit to compute
  // one.
  int64_t last_hour = -1;
  CountCodes(batch, [&](const THitBlock& block) -> int64_t {
    if (!(block.DateTime > 0)) return -1;
    // Three hits in a row at 13:05:10 call DateHour once and all count under 13. Exact comparison
    // of the doubles is enough, as a mismatch costs just another call.
    if (block.DateTime != last_time || last_hour < 0) {
      last_time = block.DateTime;
      last_hour = DateHour(block.DateTime);
    }
    return last_hour;
  });
}

TRef<TCodeFilter> THours::NewCodeFilter() const { return MakeRef<THourFilter>(); }

// The filter shares the items' 24 names, so a flag's position is the hour code: 9 is "09:00 -
// 10:00".
THourFilter::THourFilter() : TCodeFilter(HourNames()) {}

uint32_t THourFilter::HitCode(THit& hit) const {
  return static_cast<uint32_t>(DateHour(hit.DateTime()));
}
