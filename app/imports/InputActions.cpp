/*
 * Reads inputs through a loader, filters the hits and records which inputs gained issues or could
 * not be read. The engine hands its settings and one shared block to each action before the
 * workers start. An action's ReadInput then prepares the filters and lets ImportInput drive the
 * reading, with the action itself as the sink for the hits. The results flow back through atomics
 * and two lists under a lock.
 */
#include "app/imports/InputActions.h"

#include "app/imports/Anonymisers.h"
#include "foundation/volumes/AfsEntities.h"
#include "model/hits/TalladorHits.h"
#include "model/inputs/Inputs.h"
#include "model/selection/Criteria.h"
#include "model/selection/Filters.h"

namespace {

// Gives every criterion among the filters, at any depth, the catalogue.
void GiveCatalogue(TFilters& filters, TCatalogue* catalogue) {
  for (int32_t i = 0; i < filters.GetCount(); ++i) {
    TFilter* filter = filters.GetFilter(i);
    if (auto* criterion = AdvCast<TCriterion>(filter)) {
      criterion->SetCatalogue(catalogue);
    } else if (auto* members = AdvCast<TFilters>(filter)) {
      GiveCatalogue(*members, catalogue);
    }
  }
}

}  // namespace

// ---- TInputAction

TInputAction::TInputAction() : hit_(MakeRef<TTalladorHit>()) {}

TInputAction::~TInputAction() = default;

void TInputAction::Stop() {
  // The flag is set first: ImportInput was given its address in the limits, so a reading under way
  // can see it.
  stop_ = true;
  inherited::Stop();
}

void TInputAction::BeginFilters() {
  // The catalogue is set before Prepare runs, so every criterion already holds it by then.
  GiveCatalogue(*filters_, catalogue_);
  filters_->Prepare();
  filters_->Sort();
}

bool TInputAction::Accepts(THit& hit) {
  // Counted before the filters decide, so progress also moves through long stretches of rejected
  // hits.
  Counted();
  if (filters_ && !filters_->Accepts(hit)) return false;
  // Anonymised only after the filters have passed the hit, so they test the user as it was read.
  if (anonymise_users_) AnonymiseHit(hit);
  return true;
}

void TInputAction::ReadInput(TInput& input) {
  // Remembered because an input may bring issues from earlier imports; only growth past this count
  // puts it on the new-issues list.
  const int64_t issues_at_start = input.GetIssueCount();
  bool unreadable = false;
  try {
    if (!loader_) Error("ReadInput", "No loader assigned.");
    if (filters_) BeginFilters();
    TImportLimits limits;
    limits.issue_limit = issue_limit_;
    limits.ignore_issue_limit = ignore_limit_;
    limits.stop = &stop_;
    TImportOutcome outcome;
    try {
      outcome = ImportInput(*loader_, input, *hit_, *this, limits);
    } catch (...) {
      if (filters_) filters_->Unprepare();
      throw;
    }
    if (filters_) filters_->Unprepare();
    unreadable = outcome.file_failed;
    // Added once per input, after ImportInput returns: inputs of 40 and 2 hits take the total from
    // 0 to 40, then 42.
    total_.fetch_add(outcome.hits, std::memory_order_relaxed);
    if (shared_) shared_->limit_reached = outcome.limit_reached;
  } catch (const EAfs&) {
    // A file-system failure before the reading began: the input is passed
    // over as the next import will find it.
  } catch (const EAdvanced& failure) {
    input.Issues()->AddException(failure);
  }
  const bool new_issues = input.GetIssueCount() > issues_at_start;
  if (shared_ && (new_issues || unreadable)) {
    // Several actions may end an input at once, hence the lock; one input can enter both lists.
    std::lock_guard<std::mutex> lock(shared_->lists_lock);
    if (new_issues && shared_->new_issues) shared_->new_issues->Add(input.Link());
    if (unreadable && shared_->unreadable) shared_->unreadable->Add(input.Link());
  }
}

// ---- TInputEngine

TInputEngine::TInputEngine()
    : inputs_(MakeRef<TInputs>()),
      new_issues_(MakeRef<TInputs>()),
      unreadable_(MakeRef<TInputs>()),
      filters_(MakeRef<TFilters>()) {
  // Borrowed pointers: Reset empties these lists but does not replace them, so they hold for the
  // engine's life.
  shared_.new_issues = new_issues_.get();
  shared_.unreadable = unreadable_.get();
}

TInputEngine::~TInputEngine() = default;

uint64_t TInputEngine::GetTotal() const {
  uint64_t total = 0;
  for (int32_t i = 0; i < Actions()->Count(); ++i) total += GetInputAction(i)->GetTotal();
  return total;
}

int32_t TInputEngine::GetInputCount() const { return inputs_->Count(); }

void TInputEngine::Reset() {
  inherited::Reset();
  inputs_->Clear();
  new_issues_->Clear();
  unreadable_->Clear();
}

bool TInputEngine::Ready() { return inherited::Ready() && loader_ != nullptr; }

void TInputEngine::Initialise() {
  // Everything is set before the inherited call, which starts the workers; a stop flag left from
  // an earlier run would otherwise reach the next reading.
  shared_.limit_reached = false;
  for (int32_t i = 0; i < Actions()->Count(); ++i) {
    TInputAction* action = GetInputAction(i);
    action->SetLoader(loader_);
    action->SetIssueLimit(issue_limit_);
    action->ClearTotal();
    action->ClearStop();
    action->SetShared(&shared_);
    action->SetFilters(filters_.get());
    action->SetCatalogue(catalogue_);
    action->SetAnonymiseUsers(anonymise_users_);
  }
  inherited::Initialise();
}
