#include "reports/engines/ReportActions.h"

#include "model/hits/TalladorHits.h"
#include "model/selection/HitFilters.h"
#include "model/storage/StorageLists.h"
#include "model/summaries/SummaryLists.h"

void TReportAction::SetSummaryList(TRef<TSummaryList> list) { summary_list_ = std::move(list); }

void TReportAction::ResolveProfile(TTalladorHit& hit) {
  inherited::ResolveProfile(hit);
  summary_list_->AddHit(hit);
}

void TReportAction::Reset() {
  inherited::Reset();
  summary_list_.reset();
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
    list->SetStorage(Storages().GetStorage(i));
    list->Prepare();
    action.SetSummaryList(std::move(list));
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
  summary_list_->Complete();
  for (int32_t i = 1; i < Actions()->Count(); ++i) {
    TSummaryList* list = GetReportAction(i)->SummaryList();
    if (!list) continue;
    list->Complete();
    summary_list_->Merge(*list);
  }
}
