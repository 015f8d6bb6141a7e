// Insertion into and look-up by name in the chained string hash.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/persistence/AdvHashes.h"

namespace {

// The same arguments give the same names, all distinct. The product i * 7919 is an int and fits up
// to i = 271181, well above the 100000 names asked for here.
std::vector<std::string> HashNames(int count, const char* prefix) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    names.push_back(prefix + std::to_string(i * 7919) + ".example.com");
  return names;
}

void BM_HashInsert(benchmark::State& state) {
  const auto names = HashNames(static_cast<int>(state.range(0)), "host");
  for (auto _ : state) {
    // The hash is made and released within the iteration, so the time covers creating and freeing
    // the items as well as inserting them.
    auto hash = MakeRef<TAdvStringHash>();
    for (const std::string& name : names) {
      auto item = MakeRef<TAdvStringHashable>();
      item->SetName(name);
      hash->Insert(std::move(item));
    }
    benchmark::DoNotOptimize(hash->Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HashInsert)->Arg(1000)->Arg(100000);

void BM_HashGetByName(benchmark::State& state) {
  const auto names = HashNames(static_cast<int>(state.range(0)), "host");
  // As long as the names in the table, but with another prefix, so none of them can match.
  const auto misses = HashNames(static_cast<int>(state.range(0)), "miss");
  auto hash = MakeRef<TAdvStringHash>();
  for (const std::string& name : names) {
    auto item = MakeRef<TAdvStringHashable>();
    item->SetName(name);
    hash->Insert(std::move(item));
  }
  // Even values look up a present name, odd ones an absent name. As both lists have an even size,
  // only even positions of names and odd positions of misses are used.
  std::size_t i = 0;
  for (auto _ : state) {
    // Every second look-up finds nothing.
    const std::string& name = (i & 1) ? misses[i % misses.size()] : names[i % names.size()];
    benchmark::DoNotOptimize(hash->GetByName(name));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HashGetByName)->Arg(1000)->Arg(100000);

void BM_HashForce(benchmark::State& state) {
  // Counting by key: mostly hits after the first round, as the summaries do.
  const auto names = HashNames(static_cast<int>(state.range(0)), "user");
  // One key object is renamed for every call, so the loop itself creates no object per look-up.
  auto key = MakeRef<TAdvStringHashable>();
  for (auto _ : state) {
    auto hash = MakeRef<TAdvStringHash>();
    for (int round = 0; round < 4; ++round) {
      for (const std::string& name : names) {
        key->SetName(name);
        benchmark::DoNotOptimize(hash->Force(key.get()));
      }
    }
  }
  // The factor 4 is the number of rounds above; the two must change together. With 10000 names an
  // iteration makes 40000 calls, of which 30000 repeat a name.
  state.SetItemsProcessed(state.iterations() * state.range(0) * 4);
}
BENCHMARK(BM_HashForce)->Arg(10000);

}  // namespace
