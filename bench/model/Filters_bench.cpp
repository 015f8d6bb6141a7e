// The per-hit test of a built filter list as an analysis runs it: a period
// (relative or absolute), the days of the week and the times of day, over
// hits spread across two months and all hours, so that each filter refuses
// some of them. The hits come in time order, as the day stores give them.

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/support/AdvDates.h"
#include "model/hits/Hits.h"
#include "model/selection/Filters.h"
#include "model/selection/PeriodFilters.h"
#include "model/selection/ValueFilters.h"

namespace {

constexpr std::size_t kFilterHitCount = 1 << 12;

std::vector<TRef<THit>> HitsBefore(TDateTime now) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> offset(0.0, 60.0);
  std::vector<double> times(kFilterHitCount);
  for (double& time : times) time = now - offset(random);
  std::sort(times.begin(), times.end());
  std::vector<TRef<THit>> hits;
  for (double time : times) {
    auto hit = MakeRef<THit>();
    hit->SetDateTime(time);
    hits.push_back(hit);
  }
  return hits;
}

// Working days, 8:00 to 12:00 and 13:00 to 18:00, and the period given.
TRef<TFilters> BuiltList(TRef<TPeriodFilter> period) {
  auto list = MakeRef<TFilters>();
  list->Add(period);
  auto days = MakeRef<TDaysOfWeekFilter>();
  for (int day = 1; day <= 5; ++day) days->SetDay(day, true);
  list->Add(days);
  auto times = MakeRef<TTimesFilter>();
  times->AddRange(8 * 3600000, 12 * 3600000);
  times->AddRange(13 * 3600000, 18 * 3600000);
  list->Add(times);
  return list;
}

void RunList(benchmark::State& state, TFilters& list, const std::vector<TRef<THit>>& hits) {
  list.Prepare();
  std::size_t i = 0;
  int64_t accepted = 0;
  for (auto _ : state) {
    accepted += list.Accepts(*hits[i++ & (kFilterHitCount - 1)]);
  }
  list.Unprepare();
  benchmark::DoNotOptimize(accepted);
  state.SetItemsProcessed(state.iterations());
}

void BM_FilterListRelative(benchmark::State& state) {
  const TDateTime now = DateNow();
  const auto hits = HitsBefore(now);
  auto list = BuiltList(MakeRef<TRelativeFilter>(1, TCalendarUnit::Month, true));
  RunList(state, *list, hits);
}
BENCHMARK(BM_FilterListRelative);

void BM_FilterListAbsolute(benchmark::State& state) {
  const TDateTime now = DateNow();
  const auto hits = HitsBefore(now);
  auto list = BuiltList(MakeRef<TAbsoluteFilter>(DateDay(now) - 30, DateDay(now) - 10));
  RunList(state, *list, hits);
}
BENCHMARK(BM_FilterListAbsolute);

}  // namespace
