/*
 * Keeps the state that inputs have in common and does the work on lists of them. TInput holds the
 * enabled flag, the time of the last check, the hits and the issues; TInputs sums figures over its
 * members, sorts them, and finds, makes or merges them by name. Depth and effective enabling
 * follow the parent links upward, while totals are asked of the members. Failures to reach an
 * input are told apart from bad lines, so they can be dropped on their own before another check.
 */
#include "model/inputs/Inputs.h"

#include <limits>

#include "foundation/objects/AsciiCase.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/persistence/AdvFilers.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/support/AdvFormats.h"
#include "model/inputs/Issues.h"

namespace {

// A NaN is neither below nor above 0 and so counts as a tie.
int32_t Sign(double value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }
template <class T>
int32_t Order(T a, T b) {
  // Compares instead of subtracting: 3 hits against 5 give -1, where the unsigned 3 - 5 would wrap
  // to a huge number.
  return a < b ? -1 : (b < a ? 1 : 0);
}

const TInput* AsInput(const TAdvObject* object) { return static_cast<const TInput*>(object); }

// `compared`, or the order by name when it is a tie.
int32_t ThenByName(int32_t compared, const TAdvObject* a, const TAdvObject* b) {
  return compared != 0 ? compared : TInputs::CompareByName(a, b);
}

// A failure to reach the input (when it was checked or opened), as opposed
// to a bad line, which has its range.
bool IsFailureToReachInput(const TInputIssue& issue) {
  return issue.Style() == TInputIssueStyle::File && issue.First() < 0;
}

}  // namespace

TInput::TInput() : issues_(MakeRef<TInputIssues>()) {}

void TInput::UpdateFrom(const TInput* newer) {
  CheckAssignable(newer);
  enabled_ = newer->enabled_;
  checked_ = newer->checked_;
  // The newer issues join those already here, whereas the two fields above are overwritten; the
  // hits stay as they were.
  issues_->AddAll(*newer->issues_);
}

void TInput::Reset() {
  hits_ = 0;
  SetUsed(0);
}

int32_t TInput::GetDepth() const {
  int32_t depth = 0;
  // A top input has depth 0 and its members 1. A folder at depth 63 is still below kMaxFolderDepth
  // and searches its sub-folders, one at 64 does not.
  for (const TInput* up = parent_; up; up = up->parent_) ++depth;
  return depth;
}

int64_t TInput::GetIssueCount() const { return issues_->Count(); }

bool TInput::IsEnabled() const {
  // A disabled parent switches off what lies below it without changing the members' own flags,
  // which count again once it is enabled.
  for (const TInput* input = this; input; input = input->parent_) {
    if (!input->enabled_) return false;
  }
  return true;
}

bool TInput::HasIssues() const { return issues_->Count() > 0; }

bool TInput::FailedCheck() const {
  // Both conditions are needed: an input switched off by hand has no failure to show, and one
  // enabled again is no longer failed though its old issue remains.
  if (enabled_) return false;
  for (int32_t i = 0; i < issues_->Count(); ++i) {
    if (IsFailureToReachInput(*issues_->GetInputIssue(i))) return true;
  }
  return false;
}

void TInput::ForgetCheckFailures() {
  // Runs from the end because a removal moves the later issues down one place; a forward loop
  // would skip the one after it.
  for (int32_t i = issues_->Count() - 1; i >= 0; --i) {
    TInputIssue* issue = issues_->GetInputIssue(i);
    if (IsFailureToReachInput(*issue)) issues_->Remove(issue);
  }
}

void TInput::GetKind(std::string& text) const {
  std::string_view name = ClassName();
  // Leaves off the first letter, so "TZipContainer" gives "ZipContainer". An empty name is kept
  // from substr(1), which would throw.
  text.assign(name.empty() ? name : name.substr(1));
}

void TInput::Assign(const TAdvObject* source) {
  inherited::Assign(source);
  const auto* other = static_cast<const TInput*>(source);
  parent_ = other->parent_;
  enabled_ = other->enabled_;
  checked_ = other->checked_;
  hits_ = other->GetHits();
  // Copied into this input's own list, so the two inputs do not share their issues.
  issues_->Assign(other->issues_.get());
}

void TInput::Define(TAdvFiler& filer) {
  inherited::Define(filer);
  filer.Field("Enabled").DefineBoolean(enabled_);
  filer.Field("Checked").DefineReal(checked_);
  const bool reading = IsA<TAdvReader>(&filer);
  // Hits up to 4294967295 are written as a cardinal, larger ones as a 64 bit integer. A reader
  // learns which it has from the type of the next value, so the two sides agree without a version
  // mark.
  if (reading ? filer.Peek() == TAdvFilerType::Integer64
              : hits_ > std::numeric_limits<uint32_t>::max()) {
    auto wide = static_cast<int64_t>(hits_);
    filer.Field("Hits").DefineInteger64(wide);
    // A negative number read from storage becomes 0, since as an unsigned count it would be huge.
    hits_ = wide < 0 ? 0 : static_cast<uint64_t>(wide);
  } else {
    auto narrow = static_cast<uint32_t>(hits_);
    filer.Field("Hits").DefineCardinal(narrow);
    hits_ = narrow;
  }
  filer.Field("Issues").DefineObject(issues_);
  // The other methods use issues_ without a null test, so the list must exist after a read.
  if (!issues_) issues_ = MakeRef<TInputIssues>();  // a stored nil
}

void TInputs::SetInput(int32_t index, TInput* input) {
  // Takes over the list's reference to the old input, which is released when the method ends,
  // after the new input has its place.
  TRef<TAdvObject> replaced(GetObject(index));
  SetObject(index, input);
}

int32_t TInputs::CompareByName(const TAdvObject* a, const TAdvObject* b) {
  return StringCompareInsensitive(AsInput(a)->Name(), AsInput(b)->Name());
}

int32_t TInputs::CompareBySize(const TAdvObject* a, const TAdvObject* b) {
  return ThenByName(Order(AsInput(a)->GetSize(), AsInput(b)->GetSize()), a, b);
}

int32_t TInputs::CompareByHits(const TAdvObject* a, const TAdvObject* b) {
  return ThenByName(Order(AsInput(a)->GetHits(), AsInput(b)->GetHits()), a, b);
}

int32_t TInputs::CompareByProgress(const TAdvObject* a, const TAdvObject* b) {
  // Sign keeps small differences: a progress ahead by 0.25 gives 1, where a cast to an integer
  // would give 0 and a false tie.
  return ThenByName(Sign(AsInput(a)->GetProgress() - AsInput(b)->GetProgress()), a, b);
}

int32_t TInputs::CompareByModified(const TAdvObject* a, const TAdvObject* b) {
  return ThenByName(Sign(AsInput(a)->GetModified() - AsInput(b)->GetModified()), a, b);
}

int32_t TInputs::CompareByIssues(const TAdvObject* a, const TAdvObject* b) {
  return ThenByName(Order(AsInput(a)->GetIssueCount(), AsInput(b)->GetIssueCount()), a, b);
}

void TInputs::Merge(const TInputs& other) {
  for (int32_t i = 0; i < other.Count(); ++i) {
    const TInput* theirs = other.GetInput(i);
    // Members that `other` lacks stay as they are. Unknown ones are added as clones, so the two
    // lists share no input; if a name comes twice in `other`, the second updates the clone of the
    // first.
    if (TInput* ours = FindByName(theirs->Name())) {
      ours->UpdateFrom(theirs);
    } else {
      Add(theirs->Clone());
    }
  }
}

void TInputs::ResetAll() {
  for (int32_t i = 0; i < Count(); ++i) GetInput(i)->Reset();
}

void TInputs::CommitAll() {
  for (int32_t i = 0; i < Count(); ++i) GetInput(i)->Commit();
}

int64_t TInputs::GetPosition() const {
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += GetInput(i)->GetPosition();
  return sum;
}

int64_t TInputs::GetSize() const {
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) {
    const int64_t size = GetInput(i)->GetSize();
    // Members with a size of 0 or less add nothing: 100, -1 and 50 give 150.
    if (size > 0) sum += size;
  }
  return sum;
}

double TInputs::GetProgress() const {
  const int64_t size = GetSize();
  // The test for 0 avoids a division by zero in an empty list; a position of 75 in a size of 150
  // gives 0.5.
  return size == 0 ? 0 : static_cast<double>(GetPosition()) / static_cast<double>(size);
}

uint64_t TInputs::GetHits() const {
  uint64_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += GetInput(i)->GetHits();
  return sum;
}

int64_t TInputs::GetUsed() const {
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += GetInput(i)->GetUsed();
  return sum;
}

int64_t TInputs::GetIssueTotal() const {
  int64_t sum = 0;
  // Reads each member's own list directly, where GetIssueCount goes through the member's method.
  for (int32_t i = 0; i < Count(); ++i) sum += GetInput(i)->Issues()->Count();
  return sum;
}

int64_t TInputs::GetIssueCount() const {
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += GetInput(i)->GetIssueCount();
  return sum;
}

int64_t TInputs::GetFileCount() const {
  int64_t sum = 0;
  for (int32_t i = 0; i < Count(); ++i) sum += GetInput(i)->GetFileCount();
  return sum;
}

bool TInputs::HasIssues() const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (GetInput(i)->HasIssues()) return true;
  }
  return false;
}

TInput* TInputs::FindByName(std::string_view name) const {
  for (int32_t i = 0; i < Count(); ++i) {
    // Ignores ASCII case, and the first match wins, so "A.log" and "a.log" are one member to Force
    // and Merge.
    if (AsciiEqualsIgnoreCase(GetInput(i)->Name(), name)) return GetInput(i);
  }
  return nullptr;
}

TInput* TInputs::FindOfClass(std::string_view name, const TAdvClassInfo& input_class) const {
  TInput* found = FindByName(name);
  // A member of the wrong class is an error and not a miss, so Force cannot add a second input
  // under the same name. A descendant of the class wanted is accepted.
  if (found && !found->InheritsFrom(input_class)) {
    Error("Force", Format("Expected a %s but found a %s", {input_class.name, found->ClassName()}));
  }
  return found;
}

TInput* TInputs::Force(std::string_view name, const TAdvClassInfo& input_class) {
  if (TInput* found = FindOfClass(name, input_class)) return found;
  // Owns the new object until release hands it to the list, so it is freed when it proves to be no
  // input or SetName throws.
  TRef<TAdvObject> made(input_class.CreateInstance());
  auto* input = AdvCast<TInput>(made.get());
  if (!input) Error("Force", Format("Expected a %s but found a %s", {"TInput", made->ClassName()}));
  input->SetName(name);
  Add(made.release());
  return input;
}

void TInputs::SortByName() { SortedBy(&CompareByName); }
void TInputs::SortBySize() { SortedBy(&CompareBySize); }
void TInputs::SortByHits() { SortedBy(&CompareByHits); }
void TInputs::SortByProgress() { SortedBy(&CompareByProgress); }
void TInputs::SortByModified() { SortedBy(&CompareByModified); }
void TInputs::SortByIssues() { SortedBy(&CompareByIssues); }
