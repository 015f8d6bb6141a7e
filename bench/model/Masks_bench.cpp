// Wildcard masks: masks of 30 floating elements against 255-character texts
// (the worst case of the matcher, where a backtracking search explodes), and
// a plain site mask against typical host names.

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "model/selection/AdvMasks.h"

namespace {

std::vector<std::string> RandomTexts(int count, int length, const char* alphabet, unsigned seed) {
  std::mt19937 random(seed);
  const std::string letters(alphabet);
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) {
    std::string text;
    for (int j = 0; j < length; ++j) text += letters[random() % letters.size()];
    texts.push_back(std::move(text));
  }
  return texts;
}

void BM_MaskThirtyStarsAgainstLongTexts(benchmark::State& state) {
  // "*a*b*a*b...*x": 30 floating elements, found early, then a miss at the end.
  std::string mask;
  for (int i = 0; i < 29; ++i) mask += i % 2 ? "*b" : "*a";
  mask += "*x";
  auto compiled = TAdvMask::Create(mask);
  const auto texts = RandomTexts(64, 255, "ab", 42);
  std::size_t i = 0;
  int64_t matched = 0;
  for (auto _ : state) {
    matched += compiled->Matches(texts[i++ & 63]);
  }
  benchmark::DoNotOptimize(matched);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaskThirtyStarsAgainstLongTexts);

void BM_MaskThirtyStarsWorstCase(benchmark::State& state) {
  // 29 stars found at once, then a last "*" whose long tail fails at every
  // place: the last star is retried at each of the 255 characters.
  std::string mask;
  for (int i = 0; i < 29; ++i) mask += "*a";
  mask += "*" + std::string(30, 'a') + "b";
  auto compiled = TAdvMask::Create(mask);
  const std::string text(255, 'a');
  int64_t matched = 0;
  for (auto _ : state) {
    matched += compiled->Matches(text);
  }
  benchmark::DoNotOptimize(matched);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaskThirtyStarsWorstCase);

void BM_MaskSiteAgainstHostNames(benchmark::State& state) {
  auto compiled = TAdvMask::Create("*.site[0-4]*.example.com");
  std::vector<std::string> hosts;
  for (int i = 0; i < 1024; ++i) {
    hosts.push_back("www" + std::to_string(i % 7) + ".site" + std::to_string(i) + ".example.com");
  }
  std::size_t i = 0;
  int64_t matched = 0;
  for (auto _ : state) {
    matched += compiled->Matches(hosts[i++ & 1023]);
  }
  benchmark::DoNotOptimize(matched);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MaskSiteAgainstHostNames);

}  // namespace
