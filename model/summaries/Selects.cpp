/*
 * Sorts filters by kind into three lists and gathers those to be tested against hits in a fourth,
 * Active. Add routes a filter to its list; Open prepares the filters that narrow something and
 * puts them in Active, and Close undoes that while keeping the three lists for another Open. Lists
 * share filter objects by reference, so a filter's run state is common to every list holding it.
 * Mark and Restore work by counts alone, which relies on later filters being appended at the end.
 */
#include "model/summaries/Selects.h"

#include "foundation/objects/AdvExceptions.h"
#include "foundation/persistence/AdvFilers.h"
#include "model/selection/HitFilters.h"
#include "model/selection/ValueFilters.h"

namespace {

// The place of `filter` (by identity) in `list`, or -1.
int32_t IndexOfFilter(const TFilters& list, const TFilter* filter) {
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    if (list.GetFilter(i) == filter) return i;
  }
  return -1;
}

// Each member of `from` appended to `to`, shared.
void AppendShared(TFilters& to, const TFilters& from) {
  for (int32_t i = 0; i < from.GetCount(); ++i) to.Add(TRef<TFilter>::Linked(from.GetFilter(i)));
}

}  // namespace

TSelects::TSelects()
    : data_filters_(MakeRef<TDataFilters>()),
      period_filters_(MakeRef<TPeriodFilters>()),
      criteria_(MakeRef<TCriteria>()),
      active_(MakeRef<TFilters>()) {
  // The lists hold the user's filters: enabled, as a bundle's lists are.
  data_filters_->SetEnabled(true);
  period_filters_->SetEnabled(true);
  criteria_->SetEnabled(true);
  active_->SetEnabled(true);
}

// Open selects are not closed here: their filters may be shared with the
// selects they were inherited from, which may still be running.
TSelects::~TSelects() = default;

// The test for presence comes before Prepare, so a filter already in force is not prepared twice.
// Inherit relies on this when it activates whole lists after taking over the other's Active.
void TSelects::Activate(TFilter& filter) {
  if (!filter.IsActive() || active_->Exists(&filter)) return;
  filter.Prepare();
  active_->Add(TRef<TFilter>::Linked(&filter));
}

void TSelects::ActivateAll(const TFilters& filters) {
  for (int32_t i = 0; i < filters.GetCount(); ++i) Activate(*filters.GetFilter(i));
}

void TSelects::Open() {
  if (!catalogue_) throw EAdvanced(this, "Open", "Catalogue not assigned.");
  // The criteria need the Catalogue before ActivateAll prepares them.
  criteria_->SetCatalogue(catalogue_);
  // The period list is prepared as a whole before its members are asked whether they are active;
  // Close makes the matching Unprepare call.
  period_filters_->Prepare();
  ActivateAll(*data_filters_);
  ActivateAll(*criteria_);
  ActivateAll(*period_filters_);
  // Sorting happens here and not in Activate: filters added while open stay behind the sorted
  // ones, where Restore can cut them off.
  active_->Sort();
  open_ = true;
}

// Each filter is unprepared while Active still refers to it, then the references are dropped.
void TSelects::Close() {
  open_ = false;
  period_filters_->Unprepare();
  for (int32_t i = 0; i < active_->GetCount(); ++i) active_->GetFilter(i)->Unprepare();
  active_->Clear();
}

// The Catalogue and the marks stay. A Restore after this finds empty lists and cuts nothing.
void TSelects::Clear() {
  data_filters_->Clear();
  period_filters_->Clear();
  criteria_->Clear();
  active_->Clear();
  open_ = false;
}

// There is a single mark: a second call replaces the first, so marks do not nest. Before the first
// call the counts are 0, and Restore would empty the lists.
void TSelects::Mark() {
  marked_data_ = data_filters_->GetCount();
  marked_periods_ = period_filters_->GetCount();
  marked_criteria_ = criteria_->GetCount();
  marked_active_ = active_->GetCount();
}

// Deletes from the end, so with 5 filters and a count of 3 the places 4 and 3 go. A list already
// at or below the count is left alone. Unprepare comes first because Delete may drop the last
// reference.
void TSelects::CutBack(TFilters& filters, int32_t count, bool unprepare) {
  while (filters.GetCount() > count) {
    const int32_t last = filters.GetCount() - 1;
    if (unprepare) filters.GetFilter(last)->Unprepare();
    filters.Delete(last);
  }
}

void TSelects::Restore() {
  // A filter leaving Active was prepared when it came in: it ends its run.
  CutBack(*active_, marked_active_, open_);
  CutBack(*data_filters_, marked_data_, false);
  CutBack(*period_filters_, marked_periods_, false);
  CutBack(*criteria_, marked_criteria_, false);
}

void TSelects::Inherit(const TSelects& other) {
  // Taken over first, because Add hands this Catalogue to the criteria it routes.
  catalogue_ = other.catalogue_;
  if (!other.open_) {
    AddAll(*other.period_filters_);
    AddAll(*other.data_filters_);
    AddAll(*other.criteria_);
    return;
  }
  AppendShared(*data_filters_, *other.data_filters_);
  AppendShared(*period_filters_, *other.period_filters_);
  AppendShared(*criteria_, *other.criteria_);
  // The other's filters in force are already prepared. Entering them directly, before the
  // ActivateAll calls, makes Activate skip them; what it still adds are filters not yet in force.
  AppendShared(*active_, *other.active_);
  ActivateAll(*data_filters_);
  ActivateAll(*criteria_);
  open_ = true;
}

void TSelects::AddHitFilters(const THitFilters& filters) {
  if (filters.Criteria().IsActive()) AddAll(filters.Criteria());
  const TFilter* const singles[] = {&filters.Dates(), &filters.Absolute(), &filters.Relative(),
                                    &filters.Times(), &filters.DaysOfWeek()};
  for (const TFilter* filter : singles) {
    // Add keeps a reference to the bundle's own filter and may prepare it, hence the cast; no copy
    // is made.
    if (filter->IsActive()) Add(*const_cast<TFilter*>(filter));
  }
}

void TSelects::Add(TFilter& filter) {
  if (auto* criterion = AdvCast<TCriterion>(&filter)) {
    // The Catalogue may still be null here; Open binds all criteria again.
    criterion->SetCatalogue(catalogue_);
    criteria_->Add(TRef<TFilter>::Linked(&filter));
  } else if (IsA<TPeriodFilter>(&filter)) {
    period_filters_->Add(TRef<TFilter>::Linked(&filter));
  } else {
    data_filters_->Add(TRef<TFilter>::Linked(&filter));
  }
  if (open_) Activate(filter);
}

void TSelects::AddAll(const TFilters& filters) {
  for (int32_t i = 0; i < filters.GetCount(); ++i) Add(*filters.GetFilter(i));
}

void TSelects::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = AdvCast<const TSelects>(source);
  if (!other) throw EAdvAssign(this, source);
  // The old filters must end their run before the lists that hold them are overwritten.
  if (open_) Close();
  data_filters_->Assign(other->data_filters_.get());
  period_filters_->Assign(other->period_filters_.get());
  criteria_->Assign(other->criteria_.get());
  catalogue_ = other->catalogue_;
  criteria_->SetCatalogue(catalogue_);
  // Active holds this copy's own filters, at the places the other's have in
  // its lists, in the other's test order.
  active_->Clear();
  // Both arrays must name the lists in the same order, since a place found in one is used in the
  // other. A filter in force at place 2 of the other's criteria is list 2, index 2, and becomes
  // place 2 of this copy's criteria.
  const TFilters* const theirs[] = {other->data_filters_.get(), other->period_filters_.get(),
                                    other->criteria_.get()};
  const TFilters* const ours[] = {data_filters_.get(), period_filters_.get(), criteria_.get()};
  for (int32_t i = 0; i < other->active_->GetCount(); ++i) {
    const TFilter* filter = other->active_->GetFilter(i);
    TRef<TFilter> own;
    for (std::size_t list = 0; list < 3 && !own; ++list) {
      const int32_t index = IndexOfFilter(*theirs[list], filter);
      if (index >= 0) own = TRef<TFilter>::Linked(ours[list]->GetFilter(index));
    }
    // A filter passed straight to Activate is in none of the three lists, so it gets a copy of its
    // own.
    if (!own) own = TRef<TFilter>(filter->CloneFilter());
    active_->Add(std::move(own));
  }
  // The counts stay meaningful because the copied lists keep the length and order of the
  // originals.
  marked_data_ = other->marked_data_;
  marked_periods_ = other->marked_periods_;
  marked_active_ = other->marked_active_;
  marked_criteria_ = other->marked_criteria_;
  open_ = other->open_;
  if (open_) {
    // The copies run on their own: prepared as the originals were.
    period_filters_->Prepare();
    // Prepare is called directly: these filters are in Active already, so Activate would pass them
    // over.
    for (int32_t i = 0; i < active_->GetCount(); ++i) active_->GetFilter(i)->Prepare();
  }
}

// Reading restores the three lists but no Catalogue; one must be set before Open.
void TSelects::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Filters").DefineObject(data_filters_);
  filer.Field("Periods").DefineObject(period_filters_);
  filer.Field("Criteria").DefineObject(criteria_);
  // A stored nil reads back as an empty list.
  if (!data_filters_) data_filters_ = MakeRef<TDataFilters>();
  if (!period_filters_) period_filters_ = MakeRef<TPeriodFilters>();
  if (!criteria_) criteria_ = MakeRef<TCriteria>();
}
