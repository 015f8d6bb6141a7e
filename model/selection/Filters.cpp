/*
 * Runs a tree of hit filters: a list is itself a filter, so lists nest, and a hit must pass each
 * member that takes part. Prepare decides which members take part by setting their set_aside_
 * flag, Accepts reads that decision through EnabledForRun for every hit, and Unprepare undoes it.
 * The three must therefore be called in that order on the same list, with its members left
 * unchanged in between. Sort, Add and Delete belong outside a run.
 */
#include "model/selection/Filters.h"

#include "foundation/collections/EmptyPlaces.h"
#include "foundation/persistence/AdvFilers.h"
#include "model/selection/ValueFilters.h"

// ---- TFilter -------------------------------------------------------------------

int32_t TFilter::GetValueCount() const {
  Error("GetValueCount", "TFilter.GetValueCount not implemented.");
  return 0;  // not reached
}

std::string TFilter::GetValue(int32_t /*index*/) const {
  Error("GetValue", "TFilter.GetValue not implemented.");
  return {};  // not reached
}

void TFilter::GetHitText(THit& /*hit*/, std::string& text) const { text.clear(); }

void TFilter::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  CheckAssignable(source);
  // Leaves set_aside_ alone, as it belongs to the run the target may be in and not to the user's
  // settings.
  enabled_ = static_cast<const TFilter*>(source)->enabled_;
}

void TFilter::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Enabled").DefineBoolean(enabled_);
}

// ---- TFilterList ---------------------------------------------------------------

void TFilterList::Load(TAdvFiler& filer) {
  LoadThenTidy([&] { inherited::Load(filer); }, [this] { DropEmptyPlaces(*this); });
}

// ---- TFilters ------------------------------------------------------------------

TFilters::TFilters() : list_(MakeRef<TFilterList>()) {}

namespace {

// The kind CompareFilters orders by; the first class of the table that the
// filter is or derives from.
int32_t FilterKind(const TFilter* filter) {
  if (IsA<TNumberFilter>(filter)) return 1;
  if (IsA<TSizeFilter>(filter)) return 2;
  if (IsA<TNumbersFilter>(filter)) return 3;
  if (IsA<TRangeFilter>(filter)) return 4;
  if (IsA<TRangesFilter>(filter)) return 5;
  if (IsA<TNameFilter>(filter)) return 6;
  if (IsA<TNamesFilter>(filter)) return 7;
  return 9;
}

}  // namespace

int32_t TFilters::CompareFilters(const TFilter* a, const TFilter* b) const {
  // Two different classes can compare equal as well, when both fall under the same kind, for
  // example two unrelated classes of kind 9.
  if (&a->ClassType() == &b->ClassType()) return 0;
  const int32_t kind_a = FilterKind(a);
  const int32_t kind_b = FilterKind(b);
  return kind_a < kind_b ? -1 : (kind_a > kind_b ? 1 : 0);
}

void TFilters::Sort() {
  list_->SortedBy([this](const TAdvObject* a, const TAdvObject* b) {
    return CompareFilters(static_cast<const TFilter*>(a), static_cast<const TFilter*>(b));
  });
}

void TFilters::AddAll(const TFilters& other) {
  // A list added to itself adds each of its members once more.
  const int32_t count = other.GetCount();
  // The count is taken before the loop because adding a list to itself lengthens the list being
  // walked; a live count would never be reached.
  for (int32_t i = 0; i < count; ++i) Add(AdvLink(other.GetFilter(i)));
}

void TFilters::Add(TFilter* filter) { list_->Add(filter); }

void TFilters::Delete(int32_t index) { list_->DeleteAt(index); }

bool TFilters::Exists(const TFilter* filter) const { return list_->Exists(filter); }

bool TFilters::ExistsByIndex(int32_t index) const { return list_->ExistsByIndex(index); }

void TFilters::Prepare() {
  const int32_t count = list_->Count();
  for (int32_t i = 0; i < count; ++i) {
    TFilter* member = list_->FilterAtUnchecked(i);
    // IsActive may read EnabledForRun, which a flag left from an earlier run would turn false.
    // Clearing it first makes the decision depend on the member's present state.
    member->set_aside_ = false;
    member->set_aside_ = !member->IsActive();
    if (member->EnabledForRun()) member->Prepare();
  }
}

void TFilters::Unprepare() {
  const int32_t count = list_->Count();
  for (int32_t i = 0; i < count; ++i) {
    TFilter* member = list_->FilterAtUnchecked(i);
    if (member->EnabledForRun()) member->Unprepare();
  }
  // A separate loop, because the same object may stand in the list twice. Were the flag cleared in
  // the loop above, a member set aside for the run would look run-enabled at its second place and
  // be unprepared without having been prepared.
  for (int32_t i = 0; i < count; ++i) list_->FilterAtUnchecked(i)->set_aside_ = false;
}

void TFilters::Clear() { list_->Clear(); }

bool TFilters::IsActive() const {
  // An empty list is inactive even when enabled, so an enclosing list sets it aside.
  if (!EnabledForRun()) return false;
  const int32_t count = list_->Count();
  for (int32_t i = 0; i < count; ++i) {
    if (list_->FilterAtUnchecked(i)->IsActive()) return true;
  }
  return false;
}

std::string TFilters::GetDescription() const {
  std::string description;
  const int32_t count = list_->Count();
  for (int32_t i = 0; i < count; ++i) {
    const TFilter* member = list_->FilterAtUnchecked(i);
    if (!member->IsActive()) continue;
    if (!description.empty()) description += ", ";
    description += member->GetDescription();
  }
  return description;
}

bool TFilters::Accepts(THit& hit) {
  const TFilterList& list = *list_;
  const int32_t count = list.Count();
  for (int32_t i = 0; i < count; ++i) {
    TFilter* member = list.FilterAtUnchecked(i);
    if (member->EnabledForRun() && !member->Accepts(hit)) return false;
  }
  return true;
}

void TFilters::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto& other = static_cast<const TFilters&>(*source);
  // Clearing the list below would also empty the source if both were the same object.
  if (&other == this) return;
  list_->Clear();
  const int32_t count = other.GetCount();
  for (int32_t i = 0; i < count; ++i) Add(other.GetFilter(i)->CloneFilter());
}

void TFilters::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("List").DefineObject(list_);
  // A stored nil leaves an empty list, never none.
  if (!list_) list_ = MakeRef<TFilterList>();
}

// ---- TDataFilters --------------------------------------------------------------

TDataFilter* TDataFilters::GetFilter(int32_t index) const {
  // The base call checks the index, so the cast below works on a member that is in the list.
  TFilter* filter = TFilters::GetFilter(index);
  auto* data = AdvCast<TDataFilter>(filter);
  if (!data) Error("GetFilter", std::string("Not a value filter: ") + filter->ClassName());
  return data;
}
