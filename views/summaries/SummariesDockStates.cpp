/*
 * Answers the dock's questions about the drilldown path and makes its moves, keeping no state of
 * its own: the path lives in the levels passed in, or in the module's. The locations drop-down
 * rests on one layout that the entry builder, the count, the index of what shows and the choice of
 * an entry all work out separately, so a change to one needs the others changed too. The builder
 * leaves out "Home", which puts its first element at entry 1. The moves change the current level
 * or summary, after which what shows has to be asked for again.
 */
#include "views/summaries/SummariesDockStates.h"

#include <algorithm>

#include "app/modules/AliasesModules.h"
#include "foundation/support/AdvConversions.h"
#include "foundation/support/AdvStrings.h"
#include "model/summaries/Levels.h"
#include "model/summaries/PageSummaries.h"
#include "model/summaries/Summaries.h"
#include "reports/tasks/ReportModules.h"

namespace {

constexpr const char* kSummariesDockName = "Summaries";
constexpr const char* kIndividualHitsEntry = "Individual hits";
constexpr const char* kPageViewsEntry = "Page Views";
constexpr int32_t kSummariesRootImage = 2;
constexpr int32_t kSummariesGuideImage = 1;
constexpr int32_t kSummariesDetailImage = 3;
// Drilldown pictures stand after the dock's own in the drop-down's images.
constexpr int32_t kSummariesDrilldownImageOffset = 6;

// The current level's index, within the path; -1 without levels.
int32_t CurrentLevelIndex(const TLevels& levels) {
  // Answered apart, as std::clamp needs a lower bound that is not above the upper one, and with no
  // levels the bounds would be 0 and -1.
  if (levels.GetCount() == 0) return -1;
  return std::clamp(levels.Current(), 0, levels.GetCount() - 1);
}

int32_t NonEmptyOfCurrent(const TLevels& levels) {
  const TLevel* level = levels.GetCurrent();
  return level ? level->CountNonEmpty() : 0;
}

std::string LocationCountText(int64_t count) { return RealToStringNumber(static_cast<double>(count), 0); }

// One item hints its name, several their number and noun, none an empty string. The single item is
// reached through the collection's own First and Next, so a caller must not be in the middle of
// such a walk over it.
std::string SummaryHint(TSummaries& summaries) {
  const int32_t count = summaries.GetCount();
  if (count == 1) {
    summaries.First();
    if (const TSummary* item = summaries.Next()) return std::string(item->GetName());
    return {};
  }
  if (count > 1) return LocationCountText(count) + " " + StringLower(summaries.GetNoun());
  return {};
}

}  // namespace

// ---- What shows ------------------------------------------------------------

void SettleSummariesPath(TReportModule& module, TSummariesPlace place) {
  // The levels are dropped before the overview is settled, so that an emptied path keeps -1 as its
  // current level and is not set to 0.
  TLevels& levels = module.Levels();
  if (!module.CanAnalyse()) {
    levels.SetCount(0);
    levels.SetCurrent(-1);
  }
  if (place == TSummariesPlace::Overview && levels.GetCount() > 0) levels.SetCurrent(0);
}

TSummaries* CurrentSummariesOf(const TLevels& levels) {
  const TLevel* level = levels.GetCurrent();
  // A negative position stands for the hits or page views and not for a collection, so it is
  // turned away before the collection is asked for.
  if (!level || level->Current() < 0) return nullptr;
  return level->GetCurrentSummaries();
}

TSummariesVisibility SummariesVisibility(const TLevels& levels, TSummariesPlace place) {
  const TLevel* level = levels.GetCurrent();
  const bool summary = CurrentSummariesOf(levels) != nullptr;
  const bool details = place == TSummariesPlace::Details;
  // The first level never shows hits or page views: without a current summary there, the details
  // fall through to the guide.
  const bool below_first = levels.Current() > 0;
  TSummariesVisibility shown;
  shown.overview = place == TSummariesPlace::Overview && levels.GetCount() > 0;
  shown.table = details && level && summary;
  shown.hits = details && level && level->ShowHits() && !summary && below_first;
  shown.pages = details && level && level->ShowPages() && !summary && below_first;
  shown.guide = place == TSummariesPlace::Guide ||
                !(shown.overview || shown.table || shown.hits || shown.pages);
  return shown;
}

// ---- The locations drop-down -----------------------------------------------

std::vector<TSummariesLocationEntry> SummariesLocationEntries(const TLevels& levels,
                                                              const TSummariesImageOf& image_of) {
  // The offset is added to -1 as well, so a collection without a picture gets image 5.
  const auto image = [&](const TSummaries* summaries) {
    const int32_t picture = summaries && image_of ? image_of(*summaries) : -1;
    return picture + kSummariesDrilldownImageOffset;
  };
  std::vector<TSummariesLocationEntry> entries;
  entries.push_back({kSummariesDockName, "", kSummariesRootImage, 1});
  const int32_t current = CurrentLevelIndex(levels);
  // Level k is captioned by the summary of level k - 1 that was drilled into, and its hint sets
  // the items selected there against that summary's total, as in "3 of 120 users".
  for (int32_t k = 1; k <= current; ++k) {
    const TLevel& level = *levels.GetLevel(k);
    TSummaries* parent = levels.GetLevel(k - 1)->GetCurrentSummaries();
    const std::string parent_caption = parent ? parent->GetCaption() : std::string();
    TSummariesLocationEntry entry;
    entry.caption = parent_caption + " (" + std::string(level.Name()) + ")";
    entry.hint = LocationCountText(level.Selected().Count()) + " of " +
                 LocationCountText(parent ? parent->GetCount() : 0) + " " +
                 StringLower(parent ? parent->GetNoun() : std::string());
    entry.image = image(parent);
    entry.indent = 1 + k;
    entries.push_back(std::move(entry));
  }
  if (const TLevel* level = levels.GetCurrent()) {
    for (int32_t i = 0; i < level->GetSummaryCount(); ++i) {
      TSummaries* summaries = level->GetSummary(i);
      // The index arithmetic counts with CountNonEmpty, so what is skipped here must be what that
      // leaves out, or later entries lead to the wrong place.
      if (!summaries->HasItems()) continue;
      entries.push_back({summaries->GetCaption(), SummaryHint(*summaries), image(summaries),
                         current + 2});
    }
  }
  if (current > 0) {
    for (const char* caption : {kIndividualHitsEntry, kPageViewsEntry})
      entries.push_back({caption, "View as " + StringLower(caption), kSummariesDetailImage,
                         current + 2});
  }
  entries.push_back({"Guide", "", kSummariesGuideImage, 1});
  return entries;
}

// With level 2 current and 3 non-empty summaries the count is 2 + 2 + 3 + 2 + 1 = 10: Home 0, the
// dock 1, parents 2 and 3, summaries 4 to 6, hits 7, page views 8, Guide 9. Without levels it is
// 3.
int32_t SummariesLocationCount(const TLevels& levels) {
  const int32_t current = std::max(0, CurrentLevelIndex(levels));
  // Home, the dock, the parents, the summaries, hits and page views, Guide.
  return 2 + current + NonEmptyOfCurrent(levels) + (current > 0 ? 2 : 0) + 1;
}

// In a drop-down of 10 entries with level 2 current, the second non-empty summary is at 1 + 2 + 2
// = 5, the hits at 7 and the page views at 8.
int32_t SummariesLocationIndex(const TLevels& levels, TSummariesPlace place) {
  const int32_t count = SummariesLocationCount(levels);
  const TSummariesVisibility shown = SummariesVisibility(levels, place);
  if (shown.guide) return count - 1;
  if (shown.table)
    return levels.GetCurrent()->CountNonEmptyBeforeCurrent() + CurrentLevelIndex(levels) + 2;
  if (shown.hits) return count - 3;
  if (shown.pages) return count - 2;
  return 1;
}

// The inverse of the index above. Entries outside the range fall to Home or Guide, and Guide is
// tested before the arithmetic because it follows the page views directly.
TSummariesLocationChoice SummariesLocationChoice(const TLevels& levels, int32_t entry) {
  using TKind = TSummariesLocationChoice::TKind;
  if (entry <= 0) return {TKind::Home, 0};
  if (entry >= SummariesLocationCount(levels) - 1) return {TKind::Guide, 0};
  if (entry == 1) return {TKind::Root, 0};
  const int32_t current = std::max(0, CurrentLevelIndex(levels));
  // Entry 2 names the drill from level 0 to level 1 and leads back to level 0, hence the 2 taken
  // off.
  if (entry - 1 <= current) return {TKind::Level, entry - 2};
  const int32_t non_empty = NonEmptyOfCurrent(levels);
  // Past the summaries the result turns negative: with level 2 current and 3 non-empty summaries,
  // entry 7 gives 3 + 2 - 7 + 1 = -1 for the hits and entry 8 gives -2 for the page views.
  if (non_empty + current < entry - 1) return {TKind::Summary, non_empty + current - entry + 1};
  return {TKind::Summary, entry - current - 2};
}

std::string SummariesLocationText(const TReportModule& module, TSummariesPlace place) {
  std::string text = kSummariesDockName;
  if (place == TSummariesPlace::Guide) return text + " | Guide";
  if (place == TSummariesPlace::Overview) return text;
  const TLevel* level = module.Levels().GetCurrent();
  if (!level) return text;
  std::string path;
  module.GetPathText(" | ", path);
  // The last name is appended straight after the path, so a path that isn't empty has to end with
  // its own separator.
  text += " | " + path;
  if (level->Current() == TLevel::kShowHits) return text + kIndividualHitsEntry;
  if (level->Current() == TLevel::kShowPages) return text + kPageViewsEntry;
  if (const TSummaries* summaries = level->GetCurrentSummaries()) text += summaries->GetCaption();
  return text;
}

// ---- Moves along the path --------------------------------------------------

int32_t GoToSummariesRoot(TLevels& levels) {
  if (levels.GetCount() == 0) return -1;
  levels.SetCurrent(0);
  return levels.GetFirst()->CountNonEmptyBeforeCurrent();
}

// An index outside the path changes nothing and leaves `moved` false. The level below is read
// after the move, so making a level current must not cut off those under it.
TLevelMove GoToSummariesLevel(TLevels& levels, int32_t index) {
  TLevelMove move;
  if (!levels.ExistsIndex(index)) return move;
  levels.SetCurrent(index);
  move.moved = true;
  if (!levels.ExistsIndex(index + 1)) return move;
  const TSummaryList& selected = levels.GetLevel(index + 1)->Selected();
  for (int32_t i = 0; i < selected.Count(); ++i)
    move.drilled.emplace_back(selected.Member(i)->GetName());
  return move;
}

TSummaryMove GoToSummariesSummary(TReportModule& module, int32_t index, std::string_view alias) {
  TSummaryMove move;
  TLevel* level = module.Levels().GetCurrent();
  if (!level) return move;
  // A position counts the non-empty summaries only and is translated to the level's own index. If
  // the selection is refused, the index matches neither negative code and an empty move is
  // returned.
  if (index >= 0 && index < level->CountNonEmpty() &&
      module.SelectSummaryWithRows(level->IndexOfNonEmpty(index))) {
    move.selected = true;
    // Read after the selection, so the default grouping is that of the summary just made current.
    move.alias = alias.empty()
                     ? TAliasesModule::CatalogueForSummary(level->GetCurrentSummaries()->Name())
                     : std::string(alias);
    return move;
  }
  if (index == TLevel::kShowHits) {
    move.show_hits = true;
    // A level that computes hits but holds none also asks for retrieval.
    move.retrieve = !(level->ShowHits() && level->GetHits().Count() > 0);
  } else if (index == TLevel::kShowPages) {
    move.show_pages = true;
    // Page views are built only for a level that computes them, as the test stops at ShowPages
    // otherwise.
    move.retrieve = !(level->ShowPages() && level->BuildPageViews()->Count() > 0);
  } else {
    return move;
  }
  // While something is still to be retrieved the level keeps its present position, so the path
  // doesn't point at hits or page views it hasn't got.
  if (!move.retrieve) level->SetCurrent(index);
  return move;
}

bool SelectSummaryNamed(TReportModule& module, std::string_view name) {
  const TLevel* level = module.Levels().GetCurrent();
  TSummaries* summaries = level ? level->GetSummariesByName(name) : nullptr;
  return summaries && module.SelectSummary(*summaries);
}

// ---- Activation ------------------------------------------------------------

bool AskToApplyProfiles(const TReportModule& module, TDateTime profiles_modified, bool allowed) {
  if (!allowed) return false;
  const TLevel* first = module.Levels().GetFirst();
  // Profiles changed at the very time of the analysis count as applied: only a later change asks.
  if (!first || profiles_modified <= module.AnalysedAt()) return false;
  return first->GetSummariesByName("Profiles") != nullptr;
}
