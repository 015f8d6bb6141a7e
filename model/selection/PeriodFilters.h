#pragma once

// The period filters: chosen days, an absolute range of days, a period
// relative to today, and chosen days of the week, each tested against a
// hit's date-time. Day numbers are whole days since 1899-12-30 (DateDay).
//
// A period filter that is not enabled for the run accepts every date.
//
// Stored form after "Enabled":
//   TDatesFilter       "Dates" Object (a TAdvSet of day ranges), "Style" Enumerated
//   TAbsoluteFilter    "Start" Integer, "Finish" Integer
//   TRelativeFilter    "Last" Integer, "Style" Enumerated (the calendar unit),
//                      "UpToNow" Boolean; the resolved range is not stored
//   TDaysOfWeekFilter  "Monday" ... "Saturday", "Sunday" Boolean, in that order

#include <array>
#include <cstdint>
#include <string>

#include "foundation/collections/AdvSets.h"
#include "foundation/support/AdvDates.h"
#include "model/selection/Calendars.h"
#include "model/hits/Hits.h"
#include "model/selection/Filters.h"

class TPeriodFilter : public TFilter {
  ADV_CLASS(TPeriodFilter, TFilter)

  TPeriodFilter() { SetEnabled(true); }

  // True in the base.
  virtual bool AcceptsDate(TDateTime /*date_time*/) const { return true; }
  // AcceptsDate of the hit's DateTime. The filters below test their own
  // AcceptsDate without dispatch, on the per-hit path.
  bool Accepts(THit& hit) override { return AcceptsDate(hit.DateTime()); }
};

// A list of period filters.
class TPeriodFilters : public TFilters {
  ADV_CLASS(TPeriodFilters, TFilters)

  TPeriodFilters() = default;

  // Every period member accepts the date (in order, stopping at the first
  // refusal); each member consults its own flags. Other members take no
  // part in the date test.
  bool AcceptsDate(TDateTime date_time) const;
};

// A set of chosen days.
class TDatesFilter : public TPeriodFilter {
  ADV_CLASS(TDatesFilter, TPeriodFilter)

  TDatesFilter();

  const TAdvSet& Days() const { return *dates_; }
  // Kept and stored for the views that edit the filter; the test ignores it.
  uint8_t Style() const { return style_; }
  void SetStyle(uint8_t style) { style_ = style; }

  bool ContainsDay(int32_t day) const { return dates_->Contains(day); }
  void SetDay(int32_t day, bool chosen);
  void AddRange(int32_t first, int32_t last);
  void RemoveRange(int32_t first, int32_t last);
  void AddDays(const TAdvSet& days) { dates_->Union(days); }
  // 0 when no day is chosen.
  int32_t GetFirstDay() const { return dates_->Minimum(); }
  int32_t GetLastDay() const { return dates_->Maximum(); }
  int32_t GetDayCount() const { return dates_->Cardinality(); }
  // The share of first..last that is chosen, 0 ... 1; 0 for first > last.
  double GetCoverage(int32_t first, int32_t last) const;

  bool AcceptsDate(TDateTime date_time) const final;
  bool Accepts(THit& hit) final { return AcceptsDate(hit.DateTime()); }
  // Enabled for the run and some day chosen.
  bool IsActive() const override;
  // The one day in the short date format, else "%d days (first - last)".
  std::string GetDescription() const override;
  void Clear() override { dates_->Clear(); }
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  TRef<TAdvSet> dates_;
  uint8_t style_ = 0;
};

// The days Start .. Finish.
class TAbsoluteFilter : public TPeriodFilter {
  ADV_CLASS(TAbsoluteFilter, TPeriodFilter)

  TAbsoluteFilter() = default;
  TAbsoluteFilter(int32_t start, int32_t finish) : start_(start), finish_(finish) {}

  int32_t Start() const { return start_; }
  int32_t Finish() const { return finish_; }
  void SetStart(int32_t day) { start_ = day; }
  void SetFinish(int32_t day) { finish_ = day; }

  // Start <= whole day of the date-time <= Finish.
  bool AcceptsDate(TDateTime date_time) const final;
  bool Accepts(THit& hit) final { return AcceptsDate(hit.DateTime()); }
  // Enabled for the run, Finish >= Start and Start > 0.
  bool IsActive() const override;
  // Start, and " - " Finish when it differs, in the short date format.
  std::string GetDescription() const override;
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  int32_t start_ = 0;
  int32_t finish_ = 0;
};

// The last `Last` calendar units before today (or the current unit when Last
// is 0), resolved into an absolute range when prepared.
class TRelativeFilter : public TPeriodFilter {
  ADV_CLASS(TRelativeFilter, TPeriodFilter)

  TRelativeFilter();
  TRelativeFilter(int32_t last, TCalendarUnit style, bool up_to_now);

  int32_t Last() const { return last_; }
  TCalendarUnit Style() const { return style_; }
  bool UpToNow() const { return up_to_now_; }
  void SetLast(int32_t last) { last_ = last; }
  void SetStyle(TCalendarUnit style);
  void SetUpToNow(bool up_to_now) { up_to_now_ = up_to_now; }

  // The range of the last resolution; borrowed.
  const TAbsoluteFilter& Resolved() const { return *resolved_; }

  // Resolves the range from now (the clock in force, local time).
  void Prepare() override;
  void Unprepare() override;
  bool AcceptsDate(TDateTime date_time) const final;
  bool Accepts(THit& hit) final { return AcceptsDate(hit.DateTime()); }
  // Enabled for the run and (Last > 0 or UpToNow).
  bool IsActive() const override;
  // The resolved range's; meaningful after a resolution.
  std::string GetDescription() const override { return resolved_->GetDescription(); }
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  int32_t last_ = 0;
  TCalendarUnit style_ = TCalendarUnit::Day;
  bool up_to_now_ = false;
  TRef<TAbsoluteFilter> resolved_;
  TRef<TCalendar> calendar_;
};

// Chosen days of the week, 0 Sunday ... 6 Saturday.
class TDaysOfWeekFilter : public TPeriodFilter {
  ADV_CLASS(TDaysOfWeekFilter, TPeriodFilter)

  TDaysOfWeekFilter() = default;

  // 0 Sunday ... 6 Saturday; other indexes are ignored (false).
  bool Day(int day_of_week) const;
  void SetDay(int day_of_week, bool chosen);

  bool AcceptsDate(TDateTime date_time) const final;
  bool Accepts(THit& hit) final { return AcceptsDate(hit.DateTime()); }
  // Enabled for the run and some day set.
  bool IsActive() const override;
  // "Days of week: " and the chosen days, Monday first.
  std::string GetDescription() const override;
  void Clear() override { days_.fill(false); }
  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 private:
  std::array<bool, 7> days_{};
};
