// TReportModule: the drilldown path: a new analysis, drilling down, the
// individual hits and page views of a level, and the drilldowns offered.

#include "reports/tasks/ReportModules.h"

#include <algorithm>

#include "foundation/application/AdvMessageBoxes.h"
#include "foundation/support/AdvEncodings.h"
#include "foundation/support/AdvStrings.h"
#include "foundation/support/AdvSystem.h"
#include "model/selection/HitFilters.h"
#include "model/selection/Profiles.h"
#include "model/selection/Metrics.h"
#include "model/summaries/Drilldowns.h"
#include "model/summaries/Groups.h"
#include "model/summaries/Levels.h"
#include "model/summaries/PageSummaries.h"
#include "reports/engines/SummaryActions.h"
#include "reports/tasks/DrilldownTasks.h"

namespace {

constexpr const char* kIndividualHits = "Individual hits";
constexpr const char* kPageViews = "Page Views";

// The position of the first collection with rows; -1 for none.
int32_t FirstWithRows(const TLevel& level) {
  // The loop stops at the first match, so an earlier collection wins over a longer one further on.
  for (int32_t i = 0; i < level.GetSummaryCount(); ++i) {
    if (level.GetSummary(i)->HasItems()) return i;
  }
  return -1;
}

// A collection shown through a group alias stands for several items even
// when one is selected.
bool HasAliasApplied(const TSummaries* summaries) {
  // AdvCast gives null for a collection that is not a TGroups, so a plain collection answers false
  // before the alias is read.
  const auto* groups = AdvCast<TGroups>(summaries);
  return groups && groups->GetGroupAlias();
}

// The same items selected, in the same order.
bool SameSelections(const TLevel& a, const TLevel& b) {
  const TSummaryList& x = a.Selected();
  const TSummaryList& y = b.Selected();
  // The counts are compared first so that the loop can index both lists. The same items in another
  // order count as different, which makes Drilldown analyse again instead of reusing the level.
  if (x.Count() != y.Count()) return false;
  for (int32_t i = 0; i < x.Count(); ++i) {
    if (x.Member(i) != y.Member(i)) return false;
  }
  return true;
}

}  // namespace

void TReportModule::AddOfferedCollections(TLevel& level) {
  // The drilldown manager decides what is on offer at this moment, so a caller that depends on the
  // path must update the offer first, as Drilldown does. A drilldown that creates no collection is
  // skipped.
  const TDrilldowns& offered = drilldown_manager_->Offered();
  for (int32_t i = 0; i < offered.Count(); ++i) {
    TRef<TSummaries> collection = offered.GetDrilldown(i)->CreateSummaries();
    if (collection) level.AddSummaries(*collection);
  }
}

bool TReportModule::NewAnalysis() {
  profile_access_->Open();
  // The level is built and analysed apart from the path. The old path is reset only once the
  // analysis has succeeded and left rows, so a failed or empty run returns false with the user's
  // current path still in place.
  TRef<TLevel> level = MakeRef<TLevel>();
  level->SetName("Organization");
  AddOfferedCollections(*level);
  level->SetShowSummaries(true);
  level->SetShowHits(false);
  level->Selects().SetCatalogue(catalogue_);
  if (task_) level->Selects().AddHitFilters(task_->Filters());
  SetStatus("Generating <b>New analysis</b> ...");
  const bool analysed = AnalyseLevel(*level);
  // The time is taken before the result is tested, so it also changes after a failed analysis.
  analysed_at_ = DateNow();
  if (!analysed) return false;
  if (!level->AnyHasItems()) {
    Report("The analysis did not produce any summaries.  This is most likely due to excessive "
           "filters.",
           7);
    return false;
  }
  // A new path; the dock shows the first collection by its own rule.
  levels_->Reset();
  levels_->AddLevel(*level);
  levels_->GoFirst();
  level->SetCurrent(TLevel::kShowHits);
  DescribePeriod(*summary_engine_);
  return true;
}

void TReportModule::BuildLevel(TLevel& level, TLevel& current, TSummaries& summaries,
                               const TAdvList& selected, bool page_views, bool individual_hits) {
  // A protocol bit survives only when both the collection's class and the current level have it:
  // masks 6 and 3 leave 2. The mask can therefore only narrow from level to level.
  level.SetProtocolMask(summaries.Class().ProtocolMask() & current.ProtocolMask());
  // Filters add up along the path: the new level starts from the current level's selects and then
  // takes one more filter for the selected items.
  level.Selects().Inherit(current.Selects());
  TRef<TFilter> filter =
      selected.Count() == 1 ? summaries.Filter(*static_cast<TSummary*>(selected.GetObject(0)))
                            : summaries.Filter(selected);
  level.Selects().Add(*filter);
  AddOfferedCollections(level);
  level.SetShowSummaries(level.GetSummaryCount() > 0);
  // With no collection on offer there is nothing to summarise, so hits are switched on even when
  // the caller did not ask for them. Drilldown checks for this case before it analyses.
  level.SetShowHits(individual_hits || level.GetSummaryCount() == 0);
  level.SetShowPages(page_views);
}

bool TReportModule::MoveForwardTo(const TLevel& level, bool page_views, bool individual_hits) {
  // Reuses the level after the current one when the user drills into the same items again, which
  // saves an analysis. In a path of three levels with current index 1, index 2 is tried; at index
  // 2 there is no next level and the answer is false.
  const int32_t next = levels_->Current() + 1;
  if (next >= levels_->GetCount()) return false;
  TLevel& existing = *levels_->GetLevel(next);
  if (!SameSelections(existing, level)) return false;
  const bool has_hits = existing.GetHits().Count() > 0;
  // A level without hits cannot serve a request for hits or page views, so Drilldown has to
  // analyse a new one. With neither flag set the level is reused and keeps the view it had.
  if (!has_hits && (individual_hits || page_views)) return false;
  levels_->Forward();
  if (individual_hits) existing.SetCurrent(TLevel::kShowHits);
  if (page_views) existing.SetCurrent(TLevel::kShowPages);
  return true;
}

bool TReportModule::Drilldown(TSummaries& summaries, const TAdvList& selected, bool page_views,
                              bool individual_hits) {
  TLevel* current = CurrentLevel();
  if (!current || selected.Count() == 0) return false;
  TRef<TLevel> level = MakeRef<TLevel>();
  if (selected.Count() == 1) {
    level->SetName(static_cast<TSummary*>(selected.GetObject(0))->GetName());
  } else {
    level->SetName("Multiple " + summaries.GetCaption());
  }
  // Selected items are turned into the members behind them. These entries, not the selected rows,
  // are what UpdateDrilldowns counts and what SameSelections compares later.
  TSummaryList& entries = level->Selected();
  summaries.BeginMembers();
  for (int32_t i = 0; i < selected.Count(); ++i) {
    summaries.GetMembers(entries, *static_cast<TSummary*>(selected.GetObject(i)));
  }
  summaries.EndMembers();
  // Asked before the offered drilldowns are touched, and measured on the current level because the
  // new one has not been built yet.
  if (individual_hits && !CheckMemory(*current)) return false;

  // Must come before BuildLevel, which takes its collections from whatever the manager offers
  // then.
  UpdateDrilldowns(entries);
  BuildLevel(*level, *current, summaries, selected, page_views, individual_hits);
  if (MoveForwardTo(*level, page_views, individual_hits)) return true;

  SetStatus("Drilling down <b>" + EncodeHTML(level->Name()) + "</b> ...");
  // Covers hits that BuildLevel switched on by itself; a request for individual hits has already
  // been put to the user above.
  if (level->ShowHits() && !individual_hits && !CheckMemory(*level)) return false;
  if (!AnalyseLevel(*level)) return false;
  if (individual_hits) {
    level->SetCurrent(TLevel::kShowHits);
  } else if (page_views) {
    level->SetCurrent(TLevel::kShowPages);
  } else {
    // This is -1 when no collection has rows; if summaries were to be shown, RetrieveHits below
    // then selects the hits view when it succeeds.
    level->SetCurrent(FirstWithRows(*level));
  }
  // The path changes only after a successful analysis. The new level must be added and made
  // current before RetrieveHits, which works on CurrentLevel().
  levels_->Truncate();
  levels_->AddLevel(*level);
  levels_->SetCurrent(levels_->GetCount() - 1);
  // Nothing to summarise: the level's own hits show instead.
  if (level->ShowSummaries() && !level->AnyHasItems()) return RetrieveHits();
  return true;
}

bool TReportModule::RetrieveHits() {
  TLevel* level = CurrentLevel();
  if (!level || !CheckMemory(*level)) return false;
  SetStatus(std::string("Retrieving <b>") + StringLower(kIndividualHits) + "</b> ...");
  // The same level is analysed again in place with hits as its only output; the path itself does
  // not change.
  level->SetShowSummaries(false);
  level->SetShowPages(false);
  level->SetShowHits(true);
  if (AnalyseLevel(*level)) {
    level->SetCurrent(TLevel::kShowHits);
    return true;
  }
  // Hits left over from a failed run would make MoveForwardTo take this level for one that has its
  // hits.
  level->GetHits().Clear();
  return false;
}

bool TReportModule::CalculatePageViews() {
  TLevel* level = CurrentLevel();
  if (!level) return false;
  SetStatus(std::string("Calculating <b>") + StringLower(kPageViews) + "</b> ...");
  // Works like RetrieveHits, with pages as the only output and no question about memory; a failed
  // run leaves the pages reset.
  level->SetShowSummaries(false);
  level->SetShowHits(false);
  level->SetShowPages(true);
  if (AnalyseLevel(*level)) {
    level->SetCurrent(TLevel::kShowPages);
    return true;
  }
  level->Pages().Reset();
  return false;
}

bool TReportModule::SelectSummary(TSummaries& summaries) {
  TLevel* level = CurrentLevel();
  if (!level) return false;
  // The very same collection is looked for first. One that belongs to another level is not found
  // this way, so the class is tried next to find its counterpart here.
  for (int32_t i = 0; i < level->GetSummaryCount(); ++i) {
    if (level->GetSummary(i) == &summaries) {
      level->SetCurrent(i);
      return true;
    }
  }
  const int32_t index = level->IndexOfClass(summaries.ClassType());
  if (index < 0) return false;
  level->SetCurrent(index);
  return true;
}

bool TReportModule::SelectSummaryWithRows(int32_t index) {
  TLevel* level = CurrentLevel();
  // The index is tested before the collection is fetched, so an index out of range gives false and
  // the view stays as it is.
  if (!level || !level->ExistsIndex(index) || !level->GetSummary(index)->HasItems()) return false;
  level->SetCurrent(index);
  return true;
}

bool TReportModule::CheckMemory(TLevel& level) {
  // Widened before multiplying, since a large analysis can exceed 32 bits: 30 million hits at,
  // say, 100 bytes each make 3,000,000,000, above the signed limit of 2,147,483,647.
  const int64_t needed =
      static_cast<int64_t>(level.GetCountedHits()) * kInMemoryHitBytes;
  // Enough free physical memory passes without a question. Otherwise the user decides, and a
  // refusal reaches the callers as false, which ends their work before the analysis.
  if (static_cast<uint64_t>(needed) < SystemMemoryStatus().avail_phys) return true;
  const std::string what = StringLower(kIndividualHits);
  return Confirm("The drilldown to " + what +
                     " will use more memory than is physically available.\r\rDo you want view " +
                     what + " at the cost of " + FormatSizeWithUnit(2, needed) + " of memory?",
                 0);
}

void TReportModule::UpdateDrilldowns(const TAdvList& entries) {
  TDrilldownManager& manager = *drilldown_manager_;
  const int32_t count = levels_->GetCount();
  if (count == 0) return;
  // A collection without rows at one level has nothing to offer further down, so its drilldown is
  // withdrawn.
  auto withdraw_empty = [&manager](const TLevel& level) {
    for (int32_t i = 0; i < level.GetSummaryCount(); ++i) {
      if (!level.GetSummary(i)->HasItems()) manager.WithdrawByInstance(level.GetSummary(i));
    }
  };
  withdraw_empty(*levels_->GetLevel(0));
  // Keeps the index inside the path: with 3 levels and a current index of 5 it becomes 2. A
  // negative index skips the loop and returns below.
  const int32_t current = std::min(levels_->Current(), count - 1);
  for (int32_t k = 1; k <= current; ++k) {
    const TLevel& level = *levels_->GetLevel(k);
    withdraw_empty(level);
    // The collection shown at level k - 1 is the one that was drilled through to reach level k.
    // With current at 2, the loop handles the collections shown at levels 0 and 1, and the code
    // after it handles level 2 with the new entries.
    const TSummaries* shown = levels_->GetLevel(k - 1)->GetCurrentSummaries();
    manager.EnterByInstance(shown);
    // After drilling into a single item, the same collection would show just that item again, so
    // it is withdrawn. With several items selected it still tells them apart and stays on offer.
    if (level.Selected().Count() == 1) manager.WithdrawByInstance(shown);
  }
  if (current < 0) return;
  const TSummaries* shown = levels_->GetLevel(current)->GetCurrentSummaries();
  manager.EnterByInstance(shown);
  // One entry behind a group alias may stand for several items, so the collection stays on offer
  // in that case.
  if (entries.Count() == 0 || (entries.Count() == 1 && !HasAliasApplied(shown))) {
    manager.WithdrawByInstance(shown);
  }
}
