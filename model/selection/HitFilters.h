#pragma once

// THitFilters: the filter bundle a storage or a task carries (chosen days,
// relative and absolute periods, times of day, criteria, days of the week),
// turned into one filter list before a run.
//
// Stored form (Define): "Dates", "Relative", "Absolute", "Times",
// "Criteria", "DaysOfWeek", each an Object, in this order.

#include "foundation/persistence/AdvPersistents.h"

class TAbsoluteFilter;
class TCriteria;
class TDatesFilter;
class TDaysOfWeekFilter;
class TFilters;
class TRelativeFilter;
class TTimesFilter;

class THitFilters : public TAdvPersistent {
  ADV_CLASS(THitFilters, TAdvPersistent)

  THitFilters();

  TDatesFilter& Dates() const { return *dates_; }
  TRelativeFilter& Relative() const { return *relative_; }
  TAbsoluteFilter& Absolute() const { return *absolute_; }
  TTimesFilter& Times() const { return *times_; }
  TCriteria& Criteria() const { return *criteria_; }
  TDaysOfWeekFilter& DaysOfWeek() const { return *days_of_week_; }

  // Clear on each of the six.
  void Clear();
  // Fills `target` for a run: copies of the criteria when the criteria list
  // is enabled, then the enabled period and time filters shared (dates,
  // relative, absolute, days of the week, times); members not enabled are
  // left out.
  void BuildFilters(TFilters& target) const;
  // One of the criteria classifies by profile, so the run needs the profile
  // look-up.
  bool HasProfilesCriterion() const;

  void Assign(const TAdvObject* source) override;
  void Define(TAdvFiler& filer) override;

 protected:
  ~THitFilters() override;

 private:
  TRef<TDatesFilter> dates_;
  TRef<TRelativeFilter> relative_;
  TRef<TAbsoluteFilter> absolute_;
  TRef<TTimesFilter> times_;
  TRef<TCriteria> criteria_;
  TRef<TDaysOfWeekFilter> days_of_week_;
};
