/*
 * Copies, clears and streams tasks, the filtered one together with its storage names and hit
 * filters. Define serves reading and writing alike, so the order of its calls is the stored order,
 * base class first. When reading, the storage names and the filters each decide between the older
 * and the current form by looking at the next value.
 */
#include "reports/tasks/Tasks.h"

#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "model/selection/Criteria.h"
#include "model/selection/HitFilters.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/StringSets.h"
#include "model/selection/ValueFilters.h"
#include "model/storage/StorageNames.h"

namespace {

// The version written before each of the filtered task's objects.
constexpr int32_t kFilteredTaskVersion = 2;

// Older files lack the version: the next value is the object itself.
bool NextIsOldForm(TAdvFiler& filer) {
  // The reader test comes first, so a filer that is no reader is not peeked at and takes the
  // current form.
  return IsA<TAdvReader>(&filer) && filer.Peek() != TAdvFilerType::Integer;
}

// Reads one filter of an older file into a new object and copies it into
// the member of its kind.
template <class Filter>
void ReadOldFilter(TAdvFiler& filer, const char* key, Filter& member) {
  auto read = MakeRef<Filter>();
  filer.Field(key).DefineObject(read);
  member.Assign(read.get());
}

}  // namespace

void TTask::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  enabled_ = static_cast<const TTask*>(source)->enabled_;
}

void TTask::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Enabled").DefineBoolean(enabled_);
}

// Both objects exist from the start, because the accessors dereference them without a check.
TFilteredTask::TFilteredTask()
    : storage_names_(MakeRef<TStorageNames>()), filters_(MakeRef<THitFilters>()) {}

// Defined here, where the two referenced classes are complete; the header only declares them.
TFilteredTask::~TFilteredTask() = default;

bool TFilteredTask::HasStorages() const { return storage_names_->Count() > 0; }

void TFilteredTask::Clear() {
  inherited::Clear();
  storage_names_->Clear();
  filters_->Clear();
}

void TFilteredTask::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  auto* other = static_cast<const TFilteredTask*>(source);
  // Contents are copied into this task's own objects, so references handed out by StorageNames()
  // and Filters() stay valid.
  storage_names_->Assign(other->storage_names_.get());
  filters_->Assign(other->filters_.get());
}

void TFilteredTask::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  // Each look ahead must come directly before its part: the second call sees the filters only once
  // the storage names have been consumed.
  DefineStorageNames(filer, NextIsOldForm(filer));
  DefineFilters(filer, NextIsOldForm(filer));
}

void TFilteredTask::DefineStorageNames(TAdvFiler& filer, bool old_form) {
  if (old_form) {
    auto names = MakeRef<TStringSet>();
    filer.Field("Storages").DefineObject(names);
    // Names held before the read are dropped, so the result is what the file lists.
    storage_names_->Clear();
    for (int32_t i = 0; i < names->Count(); ++i) storage_names_->AddNew(names->GetString(i), false);
    return;
  }
  // The number read is not examined; that it is an Integer is what marks the current form.
  int32_t version = kFilteredTaskVersion;
  filer.Field("Version").DefineInteger(version);
  filer.Field("StorageNames").DefineObject(storage_names_);
  if (!storage_names_) storage_names_ = MakeRef<TStorageNames>();  // a stored nil: none
}

void TFilteredTask::DefineFilters(TAdvFiler& filer, bool old_form) {
  if (old_form) {
    ReadOldFilter(filer, "Dates", filters_->Dates());
    ReadOldFilter(filer, "Relative", filters_->Relative());
    ReadOldFilter(filer, "Absolute", filters_->Absolute());
    ReadOldFilter(filer, "Times", filters_->Times());
    ReadOldFilter(filer, "Criteria", filters_->Criteria());
    ReadOldFilter(filer, "DaysOfWeek", filters_->DaysOfWeek());
    return;
  }
  int32_t version = kFilteredTaskVersion;
  filer.Field("Version").DefineInteger(version);
  filer.Field("Filters").DefineObject(filters_);
  // A stored nil becomes an empty set of filters, for Filters() dereferences the pointer.
  if (!filters_) filters_ = MakeRef<THitFilters>();
}
