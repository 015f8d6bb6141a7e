#pragma once

// The first level of a new analysis of the "Web Browsing Analysis" style, as
// the summary engine counts it: for the engine benchmarks and the summaries
// dock's benchmark alike.

#include "model/selection/Catalogues.h"
#include "model/summaries/Categories.h"
#include "model/summaries/Levels.h"
#include "model/summaries/SummaryLists.h"
#include "tests/reports/engines/WebBrowsingCollections.h"

namespace bench_reports {

// The style's dimensions; without the profile categories when `categories`
// is false.
inline TRef<TLevel> WebBrowsingLevel(TCatalogue& catalogue, bool categories) {
  TRef<TSummaryList> list = engine_testing::WebBrowsingCollections();
  TRef<TLevel> level = MakeRef<TLevel>();
  level->SetName("Organization");
  for (int32_t i = 0; i < list->Count(); ++i) {
    auto& collection = static_cast<TSummaries&>(*list->Member(i));
    if (categories || !AdvCast<TCategories>(&collection)) level->AddSummaries(collection);
  }
  level->SetShowSummaries(true);
  level->Selects().SetCatalogue(&catalogue);
  return level;
}

}  // namespace bench_reports
