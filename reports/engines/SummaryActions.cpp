/*
 * Fills one summary target from several storages: each action counts into its own copy, and the
 * copies are merged when the run ends. Initialise prepares a copy per storage, opens a reduced
 * filter copy beside it and then settles whether hits are profiled. During the run ResolveProfile
 * passes a hit through the filter copy, the profile step if accepted, and the target. Finalise
 * merges while the actions still hold their targets; EndActions then closes the filter copies and
 * resets the engine.
 */
#include "reports/engines/SummaryActions.h"

#include <vector>

#include "model/hits/TalladorHits.h"
#include "model/selection/CategoriesFilters.h"
#include "model/selection/CriterionKinds.h"
#include "model/storage/StorageLists.h"
#include "model/summaries/Levels.h"
#include "model/summaries/PoolReserves.h"
#include "model/summaries/Selects.h"
#include "model/summaries/Summaries.h"
#include "reports/engines/CopyMerges.h"

namespace {

// Profile filters are set aside in the copy: the copy decides whether a
// hit's profile is worth looking up at all.
void DisableProfileFilters(TSelects& selects) {
  // Profile filters are looked for in both collections, under a different class in each, so both
  // are walked.
  TDataFilters& data = selects.DataFilters();
  for (int32_t i = 0; i < data.GetCount(); ++i) {
    TFilter* filter = data.GetFilter(i);
    if (AdvCast<TCategoriesFilter>(filter)) filter->SetEnabled(false);
  }
  TCriteria& criteria = selects.Criteria();
  for (int32_t i = 0; i < criteria.GetCount(); ++i) {
    TFilter* criterion = criteria.GetFilter(i);
    if (AdvCast<TProfilesCriterion>(criterion)) criterion->SetEnabled(false);
  }
}

}  // namespace

TSummaryAction::TSummaryAction() = default;
TSummaryAction::~TSummaryAction() = default;

void TSummaryAction::SetTarget(TRef<TSummary> target) { target_ = std::move(target); }

void TSummaryAction::OpenFilters(const TSelects* selects) {
  CloseFilters();
  if (!selects) return;
  TRef<TSelects> copy(static_cast<TSelects*>(selects->Clone()));
  // The filters are changed on a closed copy and opened last. The member is set only after Open
  // has returned, so a throw leaves the action without a half-made copy.
  if (copy->IsOpen()) copy->Close();
  DisableProfileFilters(*copy);
  copy->Open();
  filters_ = std::move(copy);
}

void TSummaryAction::CloseFilters() {
  if (!filters_) return;
  TRef<TSelects> filters = std::move(filters_);
  filters->Close();
}

void TSummaryAction::ResolveProfile(TTalladorHit& hit) {
  // A hit the copy rejects skips only the look-up; it still goes to AddHit, so the copy never
  // decides what is counted.
  if (!filters_ || filters_->Accepts(hit)) inherited::ResolveProfile(hit);
  target_->AddHit(hit);
}

void TSummaryAction::Finalise() {
  // Only a collection is finished here; other targets wait for Complete in MergeActions.
  if (auto* collection = AdvCast<TSummaries>(target_.get())) collection->Finish();
  inherited::Finalise();
}

void TSummaryAction::Reset() {
  inherited::Reset();
  target_.reset();
}

bool TSummaryEngine::Ready() { return inherited::Ready() && target_ != nullptr; }

void TSummaryEngine::Initialise() {
  InitialiseWith([this] { PrepareActions(); }, [this] { EndActions(); });
}

void TSummaryEngine::PrepareActions() {
  ScanDays(first_day_, last_day_);
  if (!target_ || Actions()->Count() == 0) Error("Open", "Summary engine not configured.");
  target_->SetFirstDay(first_day_);
  target_->SetLastDay(last_day_);
  target_->SetStorage(Storages().GetStorage(0));
  TSelects* selects = SelectsOfTarget(*target_);
  std::vector<TSummary*> roots;
  for (int32_t i = 0; i < Actions()->Count(); ++i) {
    TSummaryAction& action = *GetSummaryAction(i);
    // With two storages and four actions, actions 2 and 3 get no target and MergeActions passes
    // over them.
    if (i >= Storages().Count()) {
      action.SetTarget(nullptr);
      continue;
    }
    TRef<TSummary> target = i == 0 ? TRef<TSummary>::Linked(target_)
                                   : TRef<TSummary>(static_cast<TSummary*>(target_->Clone()));
    target->SetStorage(Storages().GetStorage(i));
    target->Prepare();
    // Plain pointers suffice: the action holds the reference from the next line on.
    roots.push_back(target.get());
    action.SetTarget(std::move(target));
    action.OpenFilters(selects);
  }
  // Asked once the copies are prepared: a level knows then whether it
  // counts profile categories.
  bool profiling = false;
  // One copy that needs profiles turns profiling on for every action.
  for (auto root = roots.rbegin(); root != roots.rend() && !profiling; ++root) {
    profiling = (*root)->RequiresProfiling();
  }
  for (int32_t i = 0; i < Actions()->Count(); ++i) GetSummaryAction(i)->SetProfiling(profiling);
}

void TSummaryEngine::Finalise() {
  FinaliseWith([this] { MergeActions(); }, [this] { EndActions(); });
}

void TSummaryEngine::MergeActions() {
  std::vector<TSummary*> copies;
  // Each copy completes and takes merged items from the reserve of the
  // worker that counted it (as the report engine's lists).
  std::vector<TPoolReserve*> reserves;
  for (int32_t i = 0; i < Actions()->Count(); ++i) {
    if (TSummary* target = GetSummaryAction(i)->Target()) {
      copies.push_back(target);
      reserves.push_back(GetSummaryAction(i)->PoolReserve());
    }
  }
  // Action 0 counts into the target itself.
  if (copies.empty() || copies.front() != target_) {
    copies.insert(copies.begin(), target_);
    reserves.insert(reserves.begin(), nullptr);
  }
  TCopyMerge merge;
  merge.count = static_cast<int32_t>(copies.size());
  merge.threads = merge.count;
  merge.complete = [&](int32_t copy) {
    TPoolReserveScope reserve(reserves[copy]);
    copies[copy]->Complete();
  };
  // Copies of a storage listed twice share a key, so they complete in copy order on one thread.
  merge.complete_key = [&](int32_t copy) -> const void* { return copies[copy]->Storage(); };
  merge.merge_parts = [&](int32_t into, int32_t from, TCopyMerge::TParts& parts) {
    // The indexes are captured by value because the part runs after this lambda has returned; the
    // vectors outlive it.
    parts.push_back([&copies, &reserves, into, from] {
      TPoolReserveScope reserve(reserves[into]);
      copies[into]->Merge(*copies[from]);
    });
  };
  // As the report engine's: a merged copy's collections free their items
  // side by side; the rest of the copy goes on the main thread.
  merge.release_parts = [&](int32_t copy, TCopyMerge::TParts& parts) {
    std::vector<TSummaries*> collections;
    if (auto* level = AdvCast<TLevel>(copies[copy])) {
      for (int32_t i = 0; i < level->GetSummaryCount(); ++i) {
        collections.push_back(level->GetSummary(i));
      }
    } else if (auto* collection = AdvCast<TSummaries>(copies[copy])) {
      collections.push_back(collection);
    }
    for (TSummaries* collection : collections) {
      parts.push_back([collection] { collection->Reset(); });
    }
  };
  CompleteAndMergeCopies(merge);
}

void TSummaryEngine::EndActions() {
  // The action's own Reset drops the target but not the filter copy, so the copies are closed here
  // first.
  for (int32_t i = 0; i < Actions()->Count(); ++i) GetSummaryAction(i)->CloseFilters();
  Reset();
}

// The result points into the target and lives no longer than it. For none, OpenFilters makes no
// copy and every hit takes the profile step.
TSelects* SelectsOfTarget(TSummary& target) {
  if (auto* level = AdvCast<TLevel>(&target)) return &level->Selects();
  if (auto* levels = AdvCast<TLevels>(&target)) return &levels->Selects();
  return nullptr;
}
