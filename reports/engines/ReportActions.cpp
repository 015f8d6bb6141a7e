#include "reports/engines/ReportActions.h"

#include <vector>

#include "model/hits/TalladorHits.h"
#include "model/selection/HitFilters.h"
#include "model/storage/StorageLists.h"
#include "model/summaries/PoolReserves.h"
#include "model/summaries/Summaries.h"
#include "model/summaries/SummaryLists.h"
#include "reports/engines/CopyMerges.h"

void TReportAction::SetSummaryList(TRef<TSummaryList> list) { summary_list_ = std::move(list); }

void TReportAction::ResolveProfile(TTalladorHit& hit) {
  inherited::ResolveProfile(hit);
  summary_list_->AddHit(hit);
}

void TReportAction::Reset() {
  inherited::Reset();
  summary_list_.reset();
  completed_ = false;
}

void TReportAction::SetCompletesOnWorker(bool completes) {
  completes_on_worker_ = completes;
  completed_ = false;
}

void TReportAction::Finalise() {
  try {
    if (completes_on_worker_ && summary_list_ && !Stopped() && !Failed()) {
      summary_list_->Complete();
      completed_ = true;
    }
  } catch (...) {
    inherited::Finalise();
    throw;
  }
  inherited::Finalise();
}

bool TReportEngine::Ready() {
  return inherited::Ready() && summary_list_ && summary_list_->Count() > 0;
}

void TReportEngine::Initialise() {
  InitialiseWith([this] { PrepareActions(); }, [this] { Reset(); });
}

void TReportEngine::PrepareActions() {
  ScanDays(first_day_, last_day_);
  if (!summary_list_ || Actions()->Count() == 0) Error("Open", "Report engine not configured.");
  summary_list_->SetFirstDay(first_day_);
  summary_list_->SetLastDay(last_day_);
  for (int32_t i = 0; i < Actions()->Count(); ++i) {
    TReportAction& action = *GetReportAction(i);
    if (i >= Storages().Count()) {
      action.SetSummaryList(nullptr);
      continue;
    }
    TRef<TSummaryList> list = i == 0
                                  ? TRef<TSummaryList>::Linked(summary_list_)
                                  : TRef<TSummaryList>(static_cast<TSummaryList*>(summary_list_->Clone()));
    TStorage* storage = Storages().GetStorage(i);
    list->SetStorage(storage);
    list->Prepare();
    action.SetSummaryList(std::move(list));
    // A storage listed twice is read by one worker only, and its lists
    // complete in copy order on one thread (CopyMerges.h): none of them on
    // a worker.
    int32_t readers = 0;
    for (int32_t j = 0; j < Storages().Count(); ++j) {
      if (Storages().GetStorage(j) == storage) ++readers;
    }
    action.SetCompletesOnWorker(readers == 1);
  }
  // Asked once the lists are prepared: their levels know then whether they
  // count profile categories.
  const bool profiling = summary_list_->RequiresProfiling() ||
                         (hit_filters_ && hit_filters_->HasProfilesCriterion());
  for (int32_t i = 0; i < Actions()->Count(); ++i) GetReportAction(i)->SetProfiling(profiling);
}

void TReportEngine::Finalise() {
  FinaliseWith([this] { MergeActions(); }, [this] { Reset(); });
}

void TReportEngine::MergeActions() {
  if (Stopped()) return;
  std::vector<TSummaryList*> lists;
  std::vector<const TStorage*> storages;
  // A copy's items are made when it completes (the counts held apart turn
  // into items) and when a merge copies items into it: from the reserve of
  // the worker that counted it, whichever thread does it.
  std::vector<TPoolReserve*> reserves;
  // Lists their workers completed already.
  std::vector<bool> completed;
  for (int32_t i = 0; i < Actions()->Count(); ++i) {
    if (TSummaryList* list = GetReportAction(i)->SummaryList()) {
      lists.push_back(list);
      storages.push_back(list->Storage());
      reserves.push_back(GetReportAction(i)->PoolReserve());
      completed.push_back(GetReportAction(i)->Completed());
    }
  }
  TCopyMerge merge;
  merge.count = static_cast<int32_t>(lists.size());
  merge.threads = merge.count;
  merge.complete = [&](int32_t copy) {
    if (completed[copy]) return;
    TPoolReserveScope reserve(reserves[copy]);
    lists[copy]->Complete();
  };
  merge.complete_key = [&](int32_t copy) -> const void* { return storages[copy]; };
  merge.merge_parts = [&](int32_t into, int32_t from, TCopyMerge::TParts& parts) {
    TSummaryList& target = *lists[into];
    TSummaryList& source = *lists[from];
    // Lists of another shape: Merge raises its own failure.
    TPoolReserve* reserve = reserves[into];
    if (source.Count() != target.Count()) {
      parts.push_back([&target, &source, reserve] {
        TPoolReserveScope scope(reserve);
        target.Merge(source);
      });
      return;
    }
    for (int32_t m = 0; m < target.Count(); ++m) {
      parts.push_back([&target, &source, m, reserve] {
        TPoolReserveScope scope(reserve);
        // The source is only reset after this: its items may go as they
        // are merged.
        target.Member(m)->Absorb(*source.Member(m));
      });
    }
  };
  // A merged copy's items are freed beside one another rather than all on
  // the main thread when the actions drop the lists. Only a collection's
  // items: what copies share (a level's filters, the catalogue) is released
  // on the main thread.
  merge.release_parts = [&](int32_t copy, TCopyMerge::TParts& parts) {
    TSummaryList& list = *lists[copy];
    for (int32_t m = 0; m < list.Count(); ++m) {
      if (auto* collection = AdvCast<TSummaries>(list.Member(m))) {
        parts.push_back([collection] { collection->Reset(); });
      }
    }
  };
  CompleteAndMergeCopies(merge);
}
