// The named hash of the dictionaries and summaries: inserting new names
// (Force of absent names, with growth through the prime table) and looking
// names up (half of them absent), over a million names.

#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/collections/Hashes.h"

namespace {

std::vector<std::string> Names(int count, const char* prefix) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    names.push_back(prefix + std::to_string(int64_t{i} * 7919) + ".example.com/path");
  }
  return names;
}

void BM_THashForceNew(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)), "host");
  for (auto _ : state) {
    auto hash = MakeRef<THash>();
    for (const std::string& name : names) hash->Force(name);
    benchmark::DoNotOptimize(hash->Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_THashForceNew)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_THashAdd(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)), "host");
  for (auto _ : state) {
    auto hash = MakeRef<THash>();
    for (const std::string& name : names) {
      auto item = MakeRef<THashable>();
      item->SetName(name);
      hash->Add(item.release());
    }
    benchmark::DoNotOptimize(hash->Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_THashAdd)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_THashFind(benchmark::State& state) {
  const auto names = Names(static_cast<int>(state.range(0)), "host");
  const auto misses = Names(static_cast<int>(state.range(0)), "miss");
  auto hash = MakeRef<THash>();
  for (const std::string& name : names) hash->Force(name);
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& name = (i & 1) ? misses[i % misses.size()] : names[i % names.size()];
    benchmark::DoNotOptimize(hash->Find(name));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_THashFind)->Arg(1000)->Arg(1000000);

void BM_StringHashBase27(benchmark::State& state) {
  const std::string name = "www.example.com/some/path/index.html";
  for (auto _ : state) benchmark::DoNotOptimize(StringHashBase27(name));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(name.size()));
}
BENCHMARK(BM_StringHashBase27);

}  // namespace
