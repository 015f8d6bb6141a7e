/*
 * Tests hits by handing them to the filter that a trigger owns. THitTrigger does its work through
 * the virtual GetFilter, so a derived class has only to supply and store a filter. The
 * constructors create that filter and Define replaces a missing one, which lets GetFilter
 * dereference it unchecked.
 */
#include "model/selection/Triggers.h"

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFilers.h"
#include "model/selection/CategoriesFilters.h"
#include "model/selection/Filters.h"
#include "model/selection/ValueFilters.h"

void TTrigger::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  CheckAssignable(source);
  name_ = static_cast<const TTrigger&>(*source).name_;
}

void TTrigger::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Name").DefineString(name_);
}

TTrigger* TTriggers::FindByName(std::string_view name) const {
  // Walking from the end finds the later of two equal names first.
  for (int32_t i = Count() - 1; i >= 0; --i) {
    auto* trigger = static_cast<TTrigger*>(ObjectAt(i));
    if (trigger && AsciiEqualsIgnoreCase(trigger->Name(), name)) return trigger;
  }
  return nullptr;
}

TFilter& THitTrigger::GetFilter() const {
  // Accepts and Assign raise this too when called on a class that does not override GetFilter.
  throw EAdvanced(this, "Filter", "No filter implemented.");
}

bool THitTrigger::Accepts(THit& hit) const { return GetFilter().Accepts(hit); }

void THitTrigger::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  // Copies into the existing filter, so references from Categories() or Size() stay valid.
  GetFilter().Assign(&static_cast<const THitTrigger&>(*source).GetFilter());
}


TProfileTrigger::TProfileTrigger() : filter_(MakeRef<TCategoriesFilter>()) {}

TFilter& TProfileTrigger::GetFilter() const { return *filter_; }

void TProfileTrigger::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Filter").DefineObject(filter_);
  // A stored nil leaves an empty filter, never none.
  if (!filter_) filter_ = MakeRef<TCategoriesFilter>();
}

TSizeTrigger::TSizeTrigger() : filter_(MakeRef<TSizeFilter>()) {}

TFilter& TSizeTrigger::GetFilter() const { return *filter_; }

void TSizeTrigger::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Filter").DefineObject(filter_);
  // The fresh filter has limit 0 and neither flag, so it accepts every hit (0 >= 0).
  if (!filter_) filter_ = MakeRef<TSizeFilter>();
}
