#pragma once

// The report engine: fills a summary list for a report template from the
// day stores of several storages, one action per storage, each counting
// into its own list; the lists are merged into the engine's at the end.
// Action 0 counts into the engine's list itself, every other action into a
// clone of it.
//
// Threads: as the output engine. The engine's list is written by action 0
// only while the workers run. A worker whose storage no other action reads
// completes its list as soon as it has read its stores, while slower
// workers still read theirs; in Finalise the other lists complete, then all
// merge into the engine's pairwise, member by member, on threads of their
// own while the main thread waits (CopyMerges.h).

#include <cstdint>

#include "reports/engines/OutputEngines.h"

class THitFilters;
class TSummaryList;

class TReportAction : public TOutputAction {
  ADV_CLASS(TReportAction, TOutputAction)

  TReportAction() = default;

  // The list this action counts into (owned reference); none between runs.
  TSummaryList* SummaryList() const { return summary_list_.get(); }
  void SetSummaryList(TRef<TSummaryList> list);

  // The profile step, then the hit counted into the list.
  void ResolveProfile(TTalladorHit& hit) override;
  // The output action's reset; the list dropped.
  void Reset() override;

  // Whether the worker completes the list as soon as its stores are read
  // (set by the engine when no other action's list reads this action's
  // storage), and whether it has done so in this run.
  void SetCompletesOnWorker(bool completes);
  bool Completed() const { return completed_; }
  // The list completed (see SetCompletesOnWorker) unless stopped or
  // failed, while the worker's pool reserve is still its own; then the
  // output action's.
  void Finalise() override;

 private:
  TRef<TSummaryList> summary_list_;
  bool completes_on_worker_ = false;
  bool completed_ = false;
};

class TReportEngine : public TOutputEngine {
  ADV_CLASS(TReportEngine, TOutputEngine)

  TReportEngine() = default;

  // The report task's hit filters (borrowed); a profiles criterion among
  // them makes the run profile its hits.
  THitFilters* HitFilters() const { return hit_filters_; }
  void SetHitFilters(THitFilters* filters) { hit_filters_ = filters; }
  // The list to fill; borrowed.
  TSummaryList* SummaryList() const { return summary_list_; }
  void SetSummaryList(TSummaryList* list) { summary_list_ = list; }
  // The first and last day of the stores selected by the last run; the
  // largest integer and 0 when none was.
  int32_t FirstDay() const { return first_day_; }
  int32_t LastDay() const { return last_day_; }
  TReportAction* GetReportAction(int32_t index) const {
    return static_cast<TReportAction*>(Actions()->GetAction(index));
  }

  TAdvClass ActionClass() const override { return &TReportAction::ClassInfo(); }

  // The range of days, the lists handed out and prepared (action i on
  // storage i) and the profiling decided; then the output engine's.
  // "Report engine not configured." without a list or an action.
  void Initialise() override;
  // The output engine's; then, unless stopped, the lists completed and
  // merged into the engine's; every action reset, also after a failure.
  void Finalise() override;
  // The output engine's, and a list with a member.
  bool Ready() override;

 protected:
  ~TReportEngine() override = default;

 private:
  void PrepareActions();
  void MergeActions();

  THitFilters* hit_filters_ = nullptr;
  TSummaryList* summary_list_ = nullptr;
  int32_t first_day_ = 0;
  int32_t last_day_ = 0;
};
