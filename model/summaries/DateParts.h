#pragma once

// The parts of a date as fixed dimensions: months, weeks of the year, days
// of the week and hours of the day. Months, weeks and days are derived from
// the dates of the same level (each date merged into the item of its part),
// so they cost nothing per hit; hours are fed, since dates keep no time of
// day. Fed directly, each counts a hit whose DateTime is above 0 in the item
// of its part.
//
// Weeks start on Sunday: week 0 holds 1 January, and the last days of a year
// fall in week 52, or in week 53 when the year is a leap year beginning on a
// Saturday; hence 54 items.

#include <cstdint>
#include <span>
#include <string_view>

#include "model/hits/Hits.h"
#include "model/summaries/HitBatches.h"
#include "model/summaries/DimensionTable.h"
#include "model/summaries/FixedTotals.h"

class TMonth : public TCodeTotal {
  ADV_CLASS(TMonth, TCodeTotal)
  // "January" ... "December".
  std::span<const std::string_view> CodeNames() const override;
};

class TWeek : public TCodeTotal {
  ADV_CLASS(TWeek, TCodeTotal)
  // "Week 01" ... "Week 54".
  std::span<const std::string_view> CodeNames() const override;
};

class TDay : public TCodeTotal {
  ADV_CLASS(TDay, TCodeTotal)
  // "Sunday" ... "Saturday".
  std::span<const std::string_view> CodeNames() const override;
};

class THour : public TCodeTotal {
  ADV_CLASS(THour, TCodeTotal)
  // "00:00 - 01:00" ... "23:00 - 24:00".
  std::span<const std::string_view> CodeNames() const override;
};

// A fixed collection of the parts of dates: derived from a dates collection
// by merging each date into the item of its day's part, or fed hits.
class TDateParts : public TFixedTotals {
  SUMMARIES_CLASS(TDateParts, TFixedTotals)

  TDateParts() = default;

  // The part of a day number, and of a hit's date-time.
  virtual int32_t CodeOfDay(int32_t /*day*/) const { return -1; }
  virtual int32_t CodeOfHit(const THit& /*hit*/) const { return -1; }

  // When the hit's DateTime is above 0: the item of its part.
  TSummary* AddHit(THit& hit) override;
  // Reset; then, for a dates collection only, each date merged.
  void MergeFrom(TSummaries& source) override;
  // The item of the date's part merged with the date.
  void MergeItem(TSummary& item) override;

 protected:
  explicit TDateParts(const TAdvClassInfo& item_class) : TFixedTotals(item_class) {}
  ~TDateParts() override = default;

  // The code of an item of the collection, or of the item of its name; -1
  // when none.
  int32_t CodeOfItem(const TSummary& item);
  // `filter`, flagged for the item, or for every listed item, and enabled.
  template <class Filter>
  TRef<TFilter> FlagsFilter(const TSummary& item);
  template <class Filter>
  TRef<TFilter> FlagsFilter(const TAdvList& items);
};

class TMonths : public TDateParts {
  DIMENSION_CLASS(TMonths, TDateParts)

  TMonths() : TDateParts(TMonth::ClassInfo()) {}
  static const TAdvClassInfo& ItemClass() { return TMonth::ClassInfo(); }

  int32_t CodeOfDay(int32_t day) const override;
  int32_t CodeOfHit(const THit& hit) const override { return hit.GetMonth(); }
  // A TMonthFilter with the flag of the item, or of every listed item.
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TMonths() override = default;
};

class TWeeks : public TDateParts {
  DIMENSION_CLASS(TWeeks, TDateParts)

  TWeeks() : TDateParts(TWeek::ClassInfo()) {}
  static const TAdvClassInfo& ItemClass() { return TWeek::ClassInfo(); }

  int32_t CodeOfDay(int32_t day) const override;
  int32_t CodeOfHit(const THit& hit) const override { return hit.GetWeek(); }
  // The item of DateWeekFromName: "Week 07" is the item of code 6; none
  // outside the weeks; a text whose number is none raises.
  TSummary* Get(std::string_view name) override;
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TWeeks() override = default;
};

class TDays : public TDateParts {
  DIMENSION_CLASS(TDays, TDateParts)

  TDays() : TDateParts(TDay::ClassInfo()) {}
  static const TAdvClassInfo& ItemClass() { return TDay::ClassInfo(); }

  int32_t CodeOfDay(int32_t day) const override;
  int32_t CodeOfHit(const THit& hit) const override { return hit.GetDayOfWeek(); }
  TRef<TFilter> Filter(const TSummary& item) override;
  TRef<TFilter> Filter(const TAdvList& items) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~TDays() override = default;
};

class THours : public TDateParts {
  DIMENSION_CLASS(THours, TDateParts)

  THours() : TDateParts(THour::ClassInfo()) {}
  static const TAdvClassInfo& ItemClass() { return THour::ClassInfo(); }

  int32_t CodeOfHit(const THit& hit) const override { return hit.GetHour(); }
  // This very class counts blocks of hits: each hit's hour worked out once
  // per distinct date-time (hits come many to a second), then its item
  // counts it, as AddHit does.
  bool CountsBatches() const override { return &ClassType() == &ClassInfo(); }
  void AddBatch(const THitBatch& batch) override;
  // The item of DateHourFromName: the number of the first two characters;
  // none outside the hours; a text whose number is none raises.
  TSummary* Get(std::string_view name) override;
  void AddPrimaries(TPrimaries& primaries) override;

 protected:
  ~THours() override = default;
  TRef<TCodeFilter> NewCodeFilter() const override;
};

// Hits of chosen hours of the day (DateHour of the hit's DateTime). Only
// Enabled is stored: the flags live with the object and its copies.
class THourFilter : public TCodeFilter {
  ADV_CLASS(THourFilter, TCodeFilter)

  THourFilter();

  uint32_t HitCode(THit& hit) const override;
};
