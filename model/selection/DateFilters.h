#pragma once

// The filters of the date and time dimensions: one day, chosen months, weeks
// of the year, days of the week, years and hours of the day. All but the hour
// filter test a hit's date-time as period filters do.
//
// Stored form after "Enabled":
//   TDateFilter   "Date" Integer (a day number)
//   TMonthFilter  "Months" Binary, 12 bytes 0 or 1, January first
//   TWeekFilter   "Weeks" Binary, 54 bytes 0 or 1, week 0 first
//   TDayFilter    "Days" Binary, 7 bytes 0 or 1, Sunday first
//   TYearFilter   "Years" Object (a sorted TAdvIntegers of years)
//   THourFilter   nothing more: its flags live in memory only
// A stored binary of any other length is refused with an error, never read
// past the flags.

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/collections/AdvIntegers.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"

// The hits of one day.
class TDateFilter : public TPeriodFilter {
  ADV_CLASS(TDateFilter, TPeriodFilter)

  TDateFilter() = default;
  explicit TDateFilter(int32_t day) : date_(day) {}

  int32_t Date() const { return date_; }
  void SetDate(int32_t day) { date_ = day; }

  // The whole part of the date-time is Date.
  bool AcceptsDate(TDateTime date_time) const final;
  bool Accepts(THit& hit) final { return AcceptsDate(hit.DateTime()); }
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  int32_t date_ = 0;
};

// A period filter of N flags, one per code of a date part; stored as N bytes
// under `key`.
template <std::size_t N>
class TCodePeriodFilter : public TPeriodFilter {
 public:
  static constexpr std::size_t kCount = N;

  // False outside 0 .. N - 1.
  bool Flag(int code) const { return code >= 0 && static_cast<std::size_t>(code) < N && flags_[code]; }
  // Codes outside 0 .. N - 1 are ignored.
  void SetFlag(int code, bool chosen) {
    if (code >= 0 && static_cast<std::size_t>(code) < N) flags_[code] = chosen;
  }
  void Clear() override { flags_.fill(false); }

 protected:
  ~TCodePeriodFilter() override = default;

  void AssignFlags(const TAdvObject* source);
  void DefineFlags(TAdvFiler& filer, const char* key);

  std::array<bool, N> flags_{};
};

// Chosen months, 0 January ... 11 December.
class TMonthFilter : public TCodePeriodFilter<12> {
  ADV_CLASS(TMonthFilter, TCodePeriodFilter<12>)

  TMonthFilter() = default;

  bool AcceptsDate(TDateTime date_time) const final;
  bool Accepts(THit& hit) final { return AcceptsDate(hit.DateTime()); }
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

// Chosen Sunday-based weeks of the year, 0 ... 53.
class TWeekFilter : public TCodePeriodFilter<54> {
  ADV_CLASS(TWeekFilter, TCodePeriodFilter<54>)

  TWeekFilter() = default;

  bool AcceptsDate(TDateTime date_time) const final;
  bool Accepts(THit& hit) final { return AcceptsDate(hit.DateTime()); }
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

// Chosen days of the week, 0 Sunday ... 6 Saturday.
class TDayFilter : public TCodePeriodFilter<7> {
  ADV_CLASS(TDayFilter, TCodePeriodFilter<7>)

  TDayFilter() = default;

  bool AcceptsDate(TDateTime date_time) const final;
  bool Accepts(THit& hit) final { return AcceptsDate(hit.DateTime()); }
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;
};

// Chosen years.
class TYearFilter : public TPeriodFilter {
  ADV_CLASS(TYearFilter, TPeriodFilter)

  TYearFilter();

  // Sorted, duplicates ignored; borrowed.
  TAdvIntegers& Years() const { return *years_; }
  void AddYear(int32_t year) { years_->Add(year); }

  bool AcceptsDate(TDateTime date_time) const final;
  bool Accepts(THit& hit) final { return AcceptsDate(hit.DateTime()); }
  void Clear() override { years_->Clear(); }
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TAdvIntegers> years_;
};
