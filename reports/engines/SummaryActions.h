#pragma once

// The summary engine: fills one target (a drilldown level, a drilldown path
// or a summary collection) from the day stores of several storages, one
// action per storage, each counting into its own copy; the copies are merged
// into the target at the end. Action 0 counts into the target itself, every
// other action into a clone of it.
//
// A level's filters decide which hits count; profile look-ups cost most, so
// an action looks a hit's profile up only when the level's other filters
// accept the hit (a copy of them without the profile filters, made per
// action on the main thread).
//
// Threads: as the output engine. The target is written by action 0 only
// while the workers run. In Finalise the copies complete and merge into it
// pairwise on threads of their own while the main thread waits
// (CopyMerges.h).

#include <cstdint>

#include "reports/engines/OutputEngines.h"

class TSelects;
class TSummary;

class TSummaryAction : public TOutputAction {
  ADV_CLASS(TSummaryAction, TOutputAction)

  TSummaryAction();

  // The target this action counts into (owned reference); none between
  // runs.
  TSummary* Target() const { return target_.get(); }
  void SetTarget(TRef<TSummary> target);
  // The copy of the target's filters without the profile filters; none
  // when the target has no filters of its own. Owned while running.
  TSelects* Filters() const { return filters_.get(); }
  // Makes and opens the copy of `selects` (none: no copy). Main thread.
  void OpenFilters(const TSelects* selects);
  // Closes and drops the copy. Main thread.
  void CloseFilters();

  // The profile step when the copy accepts the hit (or there is no copy),
  // then the hit counted into the target.
  void ResolveProfile(TTalladorHit& hit) override;
  // A target that is a summary collection is finished.
  void Finalise() override;
  // The output action's reset; the target dropped.
  void Reset() override;

 protected:
  ~TSummaryAction() override;

 private:
  TRef<TSummary> target_;
  TRef<TSelects> filters_;
};

class TSummaryEngine : public TOutputEngine {
  ADV_CLASS(TSummaryEngine, TOutputEngine)

  TSummaryEngine() = default;

  // A TLevel, a TLevels or a TSummaries; borrowed.
  TSummary* Target() const { return target_; }
  void SetTarget(TSummary* target) { target_ = target; }
  // The first and last day of the stores selected by the last run; the
  // largest integer and 0 when none was.
  int32_t FirstDay() const { return first_day_; }
  int32_t LastDay() const { return last_day_; }
  TSummaryAction* GetSummaryAction(int32_t index) const {
    return static_cast<TSummaryAction*>(Actions()->GetAction(index));
  }

  TAdvClass ActionClass() const override { return &TSummaryAction::ClassInfo(); }

  // The range of days, the copies handed out and prepared (action i on
  // storage i), their filter copies opened and the profiling decided; then
  // the output engine's. "Summary engine not configured." without a target
  // or an action.
  void Initialise() override;
  // The output engine's; then the copies completed and merged into the
  // target; the filter copies closed and every action reset, also after a
  // failure.
  void Finalise() override;
  // The output engine's, and a target.
  bool Ready() override;

 protected:
  ~TSummaryEngine() override = default;

 private:
  void PrepareActions();
  void MergeActions();
  void EndActions();

  TSummary* target_ = nullptr;
  int32_t first_day_ = 0;
  int32_t last_day_ = 0;
};

// The filters of a level or a drilldown path; none for other targets.
TSelects* SelectsOfTarget(TSummary& target);
