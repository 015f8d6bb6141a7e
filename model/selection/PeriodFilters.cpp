/*
 * Tests date-times against chosen periods, and describes, copies and stores those periods. A test
 * passes everything when its filter is not enabled for the run; otherwise it compares the date
 * with the filter's own state: a day set, two bounds or seven flags. The relative filter has no
 * bounds of its own: Prepare turns the current time into a range held by an inner absolute filter,
 * which later tests and descriptions read. It must therefore run before a scan, and again once the
 * day has changed. The tests do not consult IsActive.
 */
#include "model/selection/PeriodFilters.h"

#include <algorithm>
#include <cmath>

#include "foundation/persistence/AdvFilers.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvFormats.h"
#include "foundation/support/AdvStrings.h"

// ---- TPeriodFilter, TPeriodFilters --------------------------------------------

bool TPeriodFilters::AcceptsDate(TDateTime date_time) const {
  const int32_t count = GetCount();
  for (int32_t i = 0; i < count; ++i) {
    const auto* period = AdvCast<TPeriodFilter>(GetFilter(i));
    // Members of other classes are passed over, so a list without period filters accepts every
    // date.
    if (period && !period->AcceptsDate(date_time)) return false;
  }
  return true;
}

// ---- TDatesFilter ----------------------------------------------------------------

TDatesFilter::TDatesFilter() : dates_(MakeRef<TAdvSet>()) {}

void TDatesFilter::SetDay(int32_t day, bool chosen) {
  if (chosen) {
    dates_->Add(day);
  } else {
    dates_->Remove(day);
  }
}

void TDatesFilter::AddRange(int32_t first, int32_t last) { dates_->AddRange(first, last); }

void TDatesFilter::RemoveRange(int32_t first, int32_t last) { dates_->RemoveRange(first, last); }

// Adds up the overlap of each stored range with first..last. For 10..19 and the ranges 5..11 and
// 18..30 that is 2 + 2 days of 10, so 0.4. The 64-bit sums keep bounds that lie far apart from
// overflowing.
double TDatesFilter::GetCoverage(int32_t first, int32_t last) const {
  if (first > last) return 0;
  int64_t chosen = 0;
  for (int32_t i = 0; i < dates_->Count(); ++i) {
    const TAdvRange<int32_t>& range = dates_->GetRange(i);
    // The cases are tried in order, so a range counts once: it covers first, else it covers last,
    // else it lies strictly inside. A range starting exactly at first falls under the first case,
    // and one ending exactly at last under the second.
    if (range.Start <= first && first <= range.Finish) {
      chosen += int64_t{std::min(range.Finish, last)} - first + 1;
    } else if (range.Start <= last && last <= range.Finish) {
      chosen += int64_t{last} - range.Start + 1;
    } else if (first < range.Start && range.Finish < last) {
      chosen += int64_t{range.Finish} - range.Start + 1;
    }
  }
  return static_cast<double>(chosen) / static_cast<double>(int64_t{last} - first + 1);
}

bool TDatesFilter::AcceptsDate(TDateTime date_time) const {
  return !EnabledForRun() || dates_->Contains(DateDay(date_time));
}

// With no day chosen the filter is inactive, yet while enabled for the run its AcceptsDate refuses
// every date.
bool TDatesFilter::IsActive() const { return EnabledForRun() && dates_->Count() > 0; }

std::string TDatesFilter::GetDescription() const {
  const int32_t count = GetDayCount();
  if (count == 1) return DateFormatShort(GetFirstDay());
  return Format("%s %s (%s - %s)",
                {RealToStringNumber(count, 0), StringPlural("day", count),
                 DateFormatShort(GetFirstDay()), DateFormatShort(GetLastDay())});
}

void TDatesFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TDatesFilter*>(source);
  dates_->Assign(other->dates_.get());
  style_ = other->style_;
}

void TDatesFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Dates").DefineObject(dates_);
  // Reading may leave the reference null, and every other method dereferences it.
  if (!dates_) dates_ = MakeRef<TAdvSet>();
  filer.Field("Style").DefineEnumerated(style_);
}

// ---- TAbsoluteFilter ---------------------------------------------------------------

bool TAbsoluteFilter::AcceptsDate(TDateTime date_time) const {
  if (!EnabledForRun()) return true;
  // From day 0 on, the whole day lies in Start..Finish exactly when the
  // date-time lies in [Start, Finish + 1).
  if (date_time >= 0) return date_time >= start_ && date_time < finish_ + 1.0;
  // Before day 0 truncation moves towards zero, so -1.5 belongs to day -1 and the half-open test
  // above would not fit.
  const double day = std::trunc(date_time);  // NaN compares false: refused
  return day >= start_ && day <= finish_;
}

bool TAbsoluteFilter::IsActive() const {
  // Concerns activity only: a range starting at day 0 or earlier is inactive, but AcceptsDate
  // still applies its bounds.
  return EnabledForRun() && finish_ >= start_ && start_ > 0;
}

std::string TAbsoluteFilter::GetDescription() const {
  std::string description = DateFormatShort(start_);
  if (finish_ != start_) description += " - " + DateFormatShort(finish_);
  return description;
}

void TAbsoluteFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TAbsoluteFilter*>(source);
  start_ = other->start_;
  finish_ = other->finish_;
}

void TAbsoluteFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Start").DefineInteger(start_);
  filer.Field("Finish").DefineInteger(finish_);
}

// ---- TRelativeFilter ---------------------------------------------------------------

TRelativeFilter::TRelativeFilter()
    : resolved_(MakeRef<TAbsoluteFilter>()), calendar_(MakeRef<TCalendar>()) {}

TRelativeFilter::TRelativeFilter(int32_t last, TCalendarUnit style, bool up_to_now)
    : TRelativeFilter() {
  last_ = last;
  SetStyle(style);
  up_to_now_ = up_to_now;
}

void TRelativeFilter::SetStyle(TCalendarUnit style) {
  // A stored byte beyond the last unit reads as the year.
  calendar_->SetCalendarUnit(style);
  style_ = calendar_->CalendarUnit();
}

void TRelativeFilter::Prepare() {
  const TDateTime now = DateNow();
  TCalendar& calendar = *calendar_;
  calendar.SetDate(now);
  calendar.SetCalendarUnit(style_);
  // The current unit is taken whole, from its start to its finish; UpToNow has no effect here.
  if (last_ == 0) {
    resolved_->SetStart(DateDay(calendar.GetStart()));
    resolved_->SetFinish(DateDay(calendar.GetFinish()));
  } else {
    // Steps back from the current unit. With days, Last 3 and today as day 45000, the finish is
    // 44999 and two more steps put the start at 44997; UpToNow moves only the finish, to 45000.
    // The finish has to be read before the loop moves the calendar on. A negative Last skips the
    // loop and so acts as 1.
    calendar.Previous();
    resolved_->SetFinish(DateDay(up_to_now_ ? now : calendar.GetFinish()));
    for (int32_t i = 1; i < last_; ++i) calendar.Previous();
    resolved_->SetStart(DateDay(calendar.GetStart()));
  }
  // The inner filter checks its own EnabledForRun when testing, so it is prepared and unprepared
  // together with this one.
  resolved_->Prepare();
}

void TRelativeFilter::Unprepare() { resolved_->Unprepare(); }

bool TRelativeFilter::AcceptsDate(TDateTime date_time) const {
  // The resolved range is always a plain absolute filter: no dispatch.
  return !EnabledForRun() || resolved_->TAbsoluteFilter::AcceptsDate(date_time);
}

bool TRelativeFilter::IsActive() const { return EnabledForRun() && (last_ > 0 || up_to_now_); }

void TRelativeFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TRelativeFilter*>(source);
  last_ = other->last_;
  SetStyle(other->style_);
  up_to_now_ = other->up_to_now_;
  // The copy takes over the resolved range as well, so it can describe the same period without
  // being prepared again.
  resolved_->Assign(other->resolved_.get());
}

void TRelativeFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Last").DefineInteger(last_);
  filer.Field("Style").DefineEnumerated(style_);
  // Passes the value just read through the calendar, so that style_ and the calendar agree on a
  // valid unit.
  SetStyle(style_);
  filer.Field("UpToNow").DefineBoolean(up_to_now_);
}

// ---- TDaysOfWeekFilter -------------------------------------------------------------

namespace {

// The stored and described order of the days: Monday first, Sunday last.
constexpr std::array<int, 7> kMondayFirst = {1, 2, 3, 4, 5, 6, 0};

}  // namespace

bool TDaysOfWeekFilter::Day(int day_of_week) const {
  return day_of_week >= 0 && day_of_week < 7 && days_[day_of_week];
}

void TDaysOfWeekFilter::SetDay(int day_of_week, bool chosen) {
  if (day_of_week >= 0 && day_of_week < 7) days_[day_of_week] = chosen;
}

bool TDaysOfWeekFilter::AcceptsDate(TDateTime date_time) const {
  // The index is not checked here, unlike in Day and SetDay: this relies on DateDayOfWeek
  // answering 0..6.
  return !EnabledForRun() || days_[DateDayOfWeek(date_time)];
}

bool TDaysOfWeekFilter::IsActive() const {
  return EnabledForRun() && std::find(days_.begin(), days_.end(), true) != days_.end();
}

std::string TDaysOfWeekFilter::GetDescription() const {
  std::string description = "Days of week: ";
  bool first = true;
  // The array gives the order only; its values index days_ and kDayNames, which both begin with
  // Sunday. With no day set, the bare prefix is returned.
  for (int day : kMondayFirst) {
    if (!days_[day]) continue;
    if (!first) description += ", ";
    description += kDayNames[day];
    first = false;
  }
  return description;
}

void TDaysOfWeekFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  days_ = static_cast<const TDaysOfWeekFilter*>(source)->days_;
}

void TDaysOfWeekFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  for (int day : kMondayFirst) filer.Field(kDayNames[day]).DefineBoolean(days_[day]);
}
