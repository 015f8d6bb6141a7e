// Profile look-up of the host-and-path texts of a generated web day, with
// 300 profiles and 10,000 keywords (site and item names, of which about a
// third of the sites and a twentieth of the items occur in the day, and
// random words), through the input profiler as an
// import runs it: site and path joined, folded, scanned.

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/WebDays.h"
#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/hits/Hits.h"
#include "model/selection/Profilers.h"
#include "model/selection/Profiles.h"

namespace {

class TBenchContext : public TModelContext {
 public:
  TProfiles* ApplicationProfiles() override { return profiles.get(); }
  TRef<TProfiles> profiles = MakeRef<TProfiles>();
};

TRef<TProfiles> ManyProfiles() {
  std::mt19937 random(7);
  auto profiles = MakeRef<TProfiles>();
  for (int k = 0; k < 10000; ++k) {
    const std::string name = "Profile" + std::to_string(k % 300);
    std::string keyword;
    switch (k % 3) {
      case 0: keyword = "item" + std::to_string(random() % 60000) + "."; break;
      case 1: keyword = "site" + std::to_string(random() % 10000) + ".ex"; break;
      default:
        for (int c = 0, n = 5 + static_cast<int>(random() % 6); c < n; ++c) {
          keyword += static_cast<char>('a' + random() % 26);
        }
    }
    profiles->AddInclude(name, keyword);
    if (k % 50 == 0) profiles->AddExclude(name, "section" + std::to_string(random() % 97) + "/");
  }
  return profiles;
}

void BM_ProfileHostAndPath(benchmark::State& state) {
  RegisterFoundationClasses();
  RegisterModelClasses();
  TBenchContext context;
  context.profiles = ManyProfiles();
  TModelContext* previous = SetModelContext(&context);
  bench_model::WebDay day(1 << 16);
  std::vector<TRef<THit>> hits;
  for (int i = 0; i < 4096; ++i) {
    hits.push_back(MakeRef<THit>());
    day.Fill(*hits.back(), i);
  }
  TInputProfiler profiler;
  profiler.BeginProfiling();
  std::size_t i = 0;
  int64_t found = 0;
  for (auto _ : state) {
    const THit& hit = *hits[i++ & 4095];
    found += profiler.ProfileFor(hit.Destination(), hit.Resource()) != nullptr;
  }
  benchmark::DoNotOptimize(found);
  state.counters["classified"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
  profiler.EndProfiling();
  SetModelContext(previous);
}
BENCHMARK(BM_ProfileHostAndPath);

}  // namespace
