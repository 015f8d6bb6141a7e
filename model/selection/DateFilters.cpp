/*
 * Decides whether a hit's date-time falls on a chosen day, month, week, weekday or year, and
 * copies and stores those choices. A filter not enabled for the run accepts every date before its
 * choice is looked at. Assign and Define run the base class's part first, then their own. One
 * Define serves both loading and storing, so the order and keys of its fields fix the stored form.
 */
#include "model/selection/DateFilters.h"

#include <string>

#include "foundation/persistence/AdvFilers.h"
#include "model/loaders/DateTimeSupport.h"

// ---- TDateFilter

bool TDateFilter::AcceptsDate(TDateTime date_time) const {
  if (!EnabledForRun()) return true;
  // The time of day is dropped: with date_ 45000, 45000.75 passes and 45001.0 does not. Both
  // limits are themselves excluded.
  return DateDay(date_time) == date_ && date_time > -kDateDayLimit && date_time < kDateDayLimit;
}

void TDateFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TDateFilter>(source);
  // A source of another class is refused with date_ unchanged, though the base part has already
  // been assigned.
  if (!other) throw EAdvAssign(this, source);
  date_ = other->date_;
}

void TDateFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Date").DefineInteger(date_);
}

// ---- Flags of the date parts

template <std::size_t N>
void TCodePeriodFilter<N>::AssignFlags(const TAdvObject* source) {
  // The cast includes N, so a week filter's 54 flags cannot be assigned to a month filter's 12.
  const auto* other = dynamic_cast<const TCodePeriodFilter<N>*>(source);
  if (!other) throw EAdvAssign(this, source);
  flags_ = other->flags_;
}

template <std::size_t N>
void TCodePeriodFilter<N>::DefineFlags(TAdvFiler& filer, const char* key) {
  // Filled with the current flags first, so that storing writes them; loading may replace the
  // content and the length.
  std::string bytes(N, '\0');
  for (std::size_t i = 0; i < N; ++i) bytes[i] = flags_[i] ? 1 : 0;
  filer.Field(key).DefineBinaryBytes(bytes, static_cast<int32_t>(N));
  // Another length is another layout: take none of it rather than a part.
  if (bytes.size() != N) {
    Error("Define", std::string("Stored ") + key + " hold " + std::to_string(bytes.size()) +
                        " flags, not " + std::to_string(N));
  }
  for (std::size_t i = 0; i < N; ++i) flags_[i] = bytes[i] != 0;
}

// The member bodies live in this source file, so a filter with another flag count needs its own
// line here to link.
template class TCodePeriodFilter<12>;
template class TCodePeriodFilter<54>;
template class TCodePeriodFilter<7>;

// ---- TMonthFilter, TWeekFilter, TDayFilter

bool TMonthFilter::AcceptsDate(TDateTime date_time) const {
  // The index is used without the range check of Flag, so it has to lie in 0 to 11.
  return !EnabledForRun() || flags_[DateTimeMonthIndex(date_time)];
}

void TMonthFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  AssignFlags(source);
}

void TMonthFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  DefineFlags(filer, "Months");
}

bool TWeekFilter::AcceptsDate(TDateTime date_time) const {
  // A leap year starting on a Saturday reaches week (365 + 6) / 7 = 53, hence 54 flags.
  return !EnabledForRun() || flags_[DateWeekOfYear(date_time)];
}

void TWeekFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  AssignFlags(source);
}

void TWeekFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  DefineFlags(filer, "Weeks");
}

bool TDayFilter::AcceptsDate(TDateTime date_time) const {
  return !EnabledForRun() || flags_[DateTimeDayOfWeek(date_time)];
}

void TDayFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  AssignFlags(source);
}

void TDayFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  DefineFlags(filer, "Days");
}

// ---- TYearFilter

namespace {
TRef<TAdvIntegers> SortedYears() {
  auto years = MakeRef<TAdvIntegers>();
  // Both settings are made while the list is empty, so they govern every year added later; Find
  // relies on the sorting.
  years->SetSorted(true);
  years->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
  return years;
}
}  // namespace

TYearFilter::TYearFilter() : years_(SortedYears()) {}

bool TYearFilter::AcceptsDate(TDateTime date_time) const {
  if (!EnabledForRun()) return true;
  int32_t index = 0;
  return years_->Find(DateTimeYear(date_time), index);
}

void TYearFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TYearFilter>(source);
  if (!other) throw EAdvAssign(this, source);
  years_->Clear();
  years_->AddAll(*other->years_);
}

void TYearFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Years").DefineObject(years_);
  // A stored list may come unsorted or with repeats: the test searches it.
  TRef<TAdvIntegers> loaded = std::move(years_);
  // A fresh list brings the settings back whatever the stored object carried: 2021, 2019, 2021
  // becomes 2019, 2021.
  years_ = SortedYears();
  // A null list leaves no years, and an enabled filter then accepts nothing.
  if (loaded) years_->AddAll(*loaded);
}
