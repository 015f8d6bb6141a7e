/*
 * Keeps the inputs a container holds in order and tied to it as their parent. Whatever brings in
 * inputs in bulk (UpdateFrom, Assign, Load) ends in Refresh, which removes places without an input
 * and then sets the parents; ForceInput and AddInput set the parent of their one input themselves.
 * Reset and Commit do the container's own part first and then pass to the list.
 */
#include "model/inputs/Containers.h"

#include "foundation/collections/EmptyPlaces.h"
#include "foundation/persistence/AdvFilers.h"

namespace {

// Plain inputs (0) before containers (1).
int32_t Rank(const TAdvObject* input) { return IsA<TContainer>(input) ? 1 : 0; }

}  // namespace

int32_t TContained::CompareItem(const TAdvObject* a, const TAdvObject* b) const {
  // A container "a" against a plain input "b" gives 1 - 0 = 1, so "b" comes first; names count
  // only between two of the same rank.
  const int32_t ranked = Rank(a) - Rank(b);
  return ranked != 0 ? ranked : CompareByName(a, b);
}

TContainer::TContainer() : inputs_(MakeRef<TContained>()) {}

void TContainer::UpdateFrom(const TInput* newer) {
  inherited::UpdateFrom(newer);
  const auto* other = static_cast<const TContainer*>(newer);
  collapsed_ = other->collapsed_;
  inputs_->Merge(*other->inputs_);
  // Clones that the merge added do not yet have this container as their parent.
  Refresh();
}

void TContainer::Reset() {
  inherited::Reset();
  inputs_->ResetAll();
}

void TContainer::Commit() {
  inherited::Commit();
  inputs_->CommitAll();
}

void TContainer::ForgetVerified() {
  for (int32_t i = 0; i < inputs_->Count(); ++i) inputs_->GetInput(i)->ForgetVerified();
}

bool TContainer::HasIssues() const { return inherited::HasIssues() || inputs_->HasIssues(); }

void TContainer::Refresh() {
  // Has to come first, since the loop below calls SetParent on each place without testing for
  // null.
  DropEmptyPlaces();
  for (int32_t i = 0; i < inputs_->Count(); ++i) inputs_->GetInput(i)->SetParent(this);
}

void TContainer::DropEmptyPlaces() {
  // A load that failed part way may leave no list; a stored nil leaves a
  // place without an input (counted for the file's warning).
  if (!inputs_) inputs_ = MakeRef<TContained>();
  ::DropEmptyPlaces(*inputs_);
}

TInput* TContainer::ForceInput(std::string_view name, const TAdvClassInfo& input_class) {
  TInput* input = inputs_->Force(name, input_class);
  input->SetParent(this);
  return input;
}

void TContainer::AddInput(TInput* input) {
  if (input) input->SetParent(this);
  inputs_->Add(input);
}

void TContainer::SetCollapsedAll(bool collapsed) {
  collapsed_ = collapsed;
  for (int32_t i = 0; i < inputs_->Count(); ++i) {
    // Plain inputs give null in the cast and are passed over; containers recurse, so the flag
    // reaches every depth.
    if (auto* inner = AdvCast<TContainer>(inputs_->GetInput(i))) inner->SetCollapsedAll(collapsed);
  }
}

namespace {

// `compared`, or the list's own order when it is a tie.
template <class Compare>
void SortThenByOrder(TContained& inputs, Compare compare) {
  inputs.SortedBy([&](const TAdvObject* a, const TAdvObject* b) {
    const int32_t compared = compare(a, b);
    // By size, a folder of 300 comes before a log of 500, but with 500 each the log comes first,
    // because rank decides only ties.
    return compared != 0 ? compared : inputs.CompareItem(a, b);
  });
}

template <class T>
int32_t OrderOfValues(T a, T b) {
  // Compared, not subtracted: unsigned hits 3 - 5 would wrap to a huge number, and a progress
  // difference of -0.5 would be cut to 0 and look like a tie.
  return a < b ? -1 : (b < a ? 1 : 0);
}

const TInput* In(const TAdvObject* object) { return static_cast<const TInput*>(object); }

}  // namespace

void TContainer::SortByHits() {
  SortThenByOrder(*inputs_, [](auto a, auto b) { return OrderOfValues(In(a)->GetHits(), In(b)->GetHits()); });
}

void TContainer::SortByName() { inputs_->SortedBy(); }

void TContainer::SortBySize() {
  SortThenByOrder(*inputs_, [](auto a, auto b) { return OrderOfValues(In(a)->GetSize(), In(b)->GetSize()); });
}

void TContainer::SortByModified() {
  SortThenByOrder(*inputs_,
                  [](auto a, auto b) { return OrderOfValues(In(a)->GetModified(), In(b)->GetModified()); });
}

void TContainer::SortByProgress() {
  SortThenByOrder(*inputs_,
                  [](auto a, auto b) { return OrderOfValues(In(a)->GetProgress(), In(b)->GetProgress()); });
}

void TContainer::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TContainer*>(source);
  inputs_->Assign(other->inputs_.get());
  collapsed_ = other->collapsed_;
  Refresh();
}

void TContainer::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Inputs").DefineObject(inputs_);
  if (!inputs_) inputs_ = MakeRef<TContained>();  // a stored nil
  filer.Field("Collapsed").DefineBoolean(collapsed_);
}

void TContainer::Load(TAdvFiler& filer) {
  try {
    inherited::Load(filer);
  } catch (...) {
    // A load that broke off may leave a missing list, empty places or inputs without a parent, so
    // these are put right before the same exception goes on.
    Refresh();
    throw;
  }
  Refresh();
}
