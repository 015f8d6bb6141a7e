// The per-hit test of a criteria list as an analysis runs it, with the mask
// answers warm: users chosen from an include list of 5,000 values, and sites
// chosen by wildcard patterns through a wildcard alias group (each site is
// mapped to its alias first). Hits from the generated web day.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "bench/model/WebDays.h"
#include "model/selection/Catalogues.h"
#include "model/selection/CriterionKinds.h"
#include "model/selection/GroupAliases.h"

namespace {

constexpr int kHitCount = 1 << 14;

TRef<TCatalogue> SiteGroups() {
  auto catalogue = MakeRef<TCatalogue>();
  auto* sites = static_cast<TGroupAliases*>(catalogue->ForceGroupPlain("Sitenames"));
  sites->SetWildcards(true);
  for (int i = 0; i < 300; i += 3) {
    auto* alias = static_cast<TStringAlias*>(sites->ForceByName("Group " + std::to_string(i % 30)));
    alias->AddPattern("*.site" + std::to_string(i) + ".example");
  }
  return catalogue;
}

void CriteriaAccepts(benchmark::State& state) {
  bench_model::WebDay day(kHitCount);
  std::vector<TRef<THit>> hits;
  for (int i = 0; i < kHitCount; ++i) {
    hits.push_back(MakeRef<THit>());
    day.Fill(*hits.back(), i);
  }
  TRef<TCatalogue> catalogue = SiteGroups();
  auto criteria = MakeRef<TCriteria>();
  criteria->SetEnabled(true);
  criteria->SetCatalogue(catalogue.get());
  TCriterion* users = criteria->ForceCriterion(TUsersCriterion::ClassInfo());
  users->SetEnabled(true);
  for (int i = 0; i < 5000; ++i) users->Includes().Add("user" + std::to_string(i * 7919 % 100000));
  TCriterion* sites = criteria->ForceCriterion(TSitesCriterion::ClassInfo());
  sites->SetEnabled(true);
  sites->SetAliases("Sitenames");
  sites->Includes().Add("Group 1*");
  sites->Includes().Add("Group 2");

  criteria->Prepare();
  int64_t accepted = 0;
  for (const TRef<THit>& hit : hits) accepted += criteria->Accepts(*hit);  // warm the answers
  const int64_t allocations = counting_new::Allocations();
  int i = 0;
  for (auto _ : state) {
    accepted += criteria->Accepts(*hits[i++ & (kHitCount - 1)]);
  }
  state.counters["allocs/hit"] = benchmark::Counter(
      static_cast<double>(counting_new::Allocations() - allocations) / state.iterations());
  criteria->Unprepare();
  benchmark::DoNotOptimize(accepted);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CriteriaAccepts);

}  // namespace
