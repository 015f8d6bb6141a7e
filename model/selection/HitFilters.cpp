/*
 * Holds the six filters of a bundle and turns them into the list that a run works with.
 * BuildFilters copies the criteria but shares the period and time filters, so preparing the target
 * acts on the bundle's own objects for those five. The bundle should therefore not be edited or
 * run elsewhere until the target is unprepared.
 */
#include "model/selection/HitFilters.h"

#include "foundation/persistence/AdvFilers.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"

THitFilters::THitFilters()
    : dates_(MakeRef<TDatesFilter>()),
      relative_(MakeRef<TRelativeFilter>()),
      absolute_(MakeRef<TAbsoluteFilter>()),
      times_(MakeRef<TTimesFilter>()),
      criteria_(MakeRef<TCriteria>()),
      days_of_week_(MakeRef<TDaysOfWeekFilter>()) {}

THitFilters::~THitFilters() = default;

void THitFilters::Clear() {
  dates_->Clear();
  relative_->Clear();
  absolute_->Clear();
  times_->Clear();
  criteria_->Clear();
  days_of_week_->Clear();
}

void THitFilters::BuildFilters(TFilters& target) const {
  target.Clear();
  // Has to come before the shared filters are added, because Assign replaces the whole content of
  // the target.
  if (criteria_->Enabled()) target.Assign(criteria_.get());
  TFilter* const shared[] = {dates_.get(), relative_.get(), absolute_.get(), days_of_week_.get(),
                             times_.get()};
  for (TFilter* filter : shared) {
    // Linked takes a reference of its own, which the target releases later without taking the
    // filter from the bundle.
    if (filter->Enabled()) target.Add(TRef<TFilter>::Linked(filter));
  }
  // Drops the single criteria that are switched off inside an enabled list. It walks backwards
  // because a deletion moves the later members down, and a forward walk would skip one.
  for (int32_t i = target.GetCount() - 1; i >= 0; --i) {
    if (!target.GetFilter(i)->Enabled()) target.Delete(i);
  }
}

bool THitFilters::HasProfilesCriterion() const {
  for (int32_t i = 0; i < criteria_->GetCount(); ++i) {
    if (IsA<TProfilesCriterion>(criteria_->GetFilter(i))) return true;
  }
  return false;
}

void THitFilters::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = static_cast<const THitFilters&>(*source);
  if (&other == this) return;
  dates_->Assign(other.dates_.get());
  relative_->Assign(other.relative_.get());
  absolute_->Assign(other.absolute_.get());
  times_->Assign(other.times_.get());
  criteria_->Assign(other.criteria_.get());
  days_of_week_->Assign(other.days_of_week_.get());
}

namespace {

// A stored nil keeps a filter of the bundle, never none.
template <class Filter>
void DefineMember(TAdvFiler& filer, const char* key, TRef<Filter>& member) {
  filer.Field(key).DefineObject(member);
  if (!member) member = MakeRef<Filter>();
}

}  // namespace

void THitFilters::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  DefineMember(filer, "Dates", dates_);
  DefineMember(filer, "Relative", relative_);
  DefineMember(filer, "Absolute", absolute_);
  DefineMember(filer, "Times", times_);
  DefineMember(filer, "Criteria", criteria_);
  DefineMember(filer, "DaysOfWeek", days_of_week_);
}
