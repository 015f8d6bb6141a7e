/*
 * Times sorted insertion, look-up, sorting and appending on the string, integer and object lists.
 * The inputs come from generators with fixed seeds, so that runs can be compared. Filling the list
 * is part of the time where insertion is measured, and is kept out of it for look-up and sorting.
 */
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/collections/AdvIntegers.h"
#include "foundation/collections/AdvLists.h"
#include "foundation/collections/AdvStringLists.h"

// The collection operations the model leans on: sorted insertion and look-up
// of names, sorting, and appending objects.

namespace {

std::vector<std::string> Names(int count) {
  std::mt19937 random(42);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // Numbers are drawn from a million, so names can repeat: among 20000 about 200 are expected
    // to.
    names.push_back("user" + std::to_string(random() % 1000000) + "@example.org");
  }
  return names;
}

void BM_SortedStringsAdd(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto list = MakeRef<TAdvStrings>();
    list->SetSorted(true);
    // Repeated names are dropped, so Count() may end below the number of names; the item rate
    // counts the attempts.
    list->SetDuplicates(TAdvDuplicates::DuplicatesIgnore);
    for (const auto& name : names) list->Add(name);
    benchmark::DoNotOptimize(list->Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortedStringsAdd)->Arg(1000)->Arg(20000);

void BM_SortedStringsIndexOf(benchmark::State& state) {
  const auto names = Names(20000);
  auto list = MakeRef<TAdvStrings>();
  list->SetSorted(true);
  for (const auto& name : names) list->Add(name);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list->IndexOf(names[next]));
    // 7919 shares no factor with 20000, so the walk jumps about yet visits every name before
    // repeating: 0, 7919, 15838, 3757.
    next = (next + 7919) % names.size();
  }
}
BENCHMARK(BM_SortedStringsIndexOf);

void BM_IntegersSort(benchmark::State& state) {
  std::mt19937 random(7);
  std::vector<int32_t> values(static_cast<std::size_t>(state.range(0)));
  for (auto& value : values) value = static_cast<int32_t>(random());
  for (auto _ : state) {
    // Each iteration needs a new unsorted list, as a list once sorted would leave nothing to do;
    // building it is not timed.
    state.PauseTiming();
    auto list = MakeRef<TAdvIntegers>();
    list->SetCapacity(static_cast<int32_t>(values.size()));
    for (int32_t value : values) list->Add(value);
    state.ResumeTiming();
    // Set only after the values are in, so they are ordered in one go and not one insertion at a
    // time.
    list->SetSorted(true);
    benchmark::DoNotOptimize(list->GetInteger(0));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IntegersSort)->Arg(100000);

void BM_ListAppend(benchmark::State& state) {
  for (auto _ : state) {
    auto list = MakeRef<TAdvObjects>();
    for (int i = 0; i < 10000; ++i) list->Add(new TAdvObject);
    benchmark::DoNotOptimize(list->Count());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ListAppend);

}  // namespace
