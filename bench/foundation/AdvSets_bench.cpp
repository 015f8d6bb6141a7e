// Adding members to and looking them up in the integer range sets, over
// millions of members: ascending runs (hit numbers), ascending with gaps
// (every other day or second: one range per member) and random order; and
// combining two sets whose ranges interleave.

#include <cstdint>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/collections/AdvSets.h"

namespace {

std::vector<int32_t> Shuffled(int32_t count, int32_t spread) {
  std::mt19937 random(42);
  std::uniform_int_distribution<int32_t> pick(0, count * spread);
  std::vector<int32_t> values(static_cast<std::size_t>(count));
  for (int32_t& value : values) value = pick(random);
  return values;
}

void BM_SetAddAscending(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const auto step = static_cast<int32_t>(state.range(1));
  for (auto _ : state) {
    auto set = MakeRef<TAdvSet>();
    for (int32_t i = 0; i < count; ++i) set->Add(i * step);
    benchmark::DoNotOptimize(set->Count());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
// Step 1: one range; step 2: a range per member.
BENCHMARK(BM_SetAddAscending)
    ->Args({4000000, 1})
    ->Args({2000000, 2})
    ->Unit(benchmark::kMillisecond);

void BM_SetAddRandom(benchmark::State& state) {
  const auto values = Shuffled(static_cast<int32_t>(state.range(0)), 4);
  for (auto _ : state) {
    auto set = MakeRef<TAdvSet>();
    for (int32_t value : values) set->Add(value);
    benchmark::DoNotOptimize(set->Count());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_SetAddRandom)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SetContains(benchmark::State& state) {
  // Every other member of 0..2n-1: n ranges.
  const auto count = static_cast<int32_t>(state.range(0));
  auto set = MakeRef<TAdvSet>();
  for (int32_t i = 0; i < count; ++i) set->Add(2 * i);
  const auto probes = Shuffled(1 << 16, 2);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(set->Contains(probes[i++ & 0xFFFF]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetContains)->Arg(1000)->Arg(1000000)->Arg(4000000);

// Every `step`th member from 0: one range per member when step > 1.
TRef<TAdvSet> Stepped(int32_t count, int32_t step) {
  auto set = MakeRef<TAdvSet>();
  for (int32_t i = 0; i < count; ++i) set->Add(step * i);
  return set;
}

void BM_SetCombine(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  const auto operation = state.range(1);  // 0 union, 1 subtract, 2 intersect
  const auto mine = Stepped(count, 4);
  // Half of the other set's members are this set's, the rest fall between.
  const auto other = Stepped(2 * count, 2);
  for (auto _ : state) {
    TRef<TAdvSet> set(AdvClone(mine.get()));
    if (operation == 0) set->Union(*other);
    if (operation == 1) set->Subtract(*other);
    if (operation == 2) set->Intersect(*other);
    benchmark::DoNotOptimize(set->Count());
  }
  state.SetItemsProcessed(state.iterations() * (int64_t{count} + other->Count()));
}
BENCHMARK(BM_SetCombine)
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Unit(benchmark::kMillisecond);

void BM_LargeSetAddAscending(benchmark::State& state) {
  const int64_t count = state.range(0);
  for (auto _ : state) {
    auto set = MakeRef<TAdvLargeSet>();
    // Millisecond time stamps a little apart: a range per member.
    for (int64_t i = 0; i < count; ++i) set->Add(1700000000000 + 3 * i);
    benchmark::DoNotOptimize(set->Count());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_LargeSetAddAscending)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
