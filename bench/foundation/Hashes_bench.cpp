// The named hash of the dictionaries and summaries: inserting new names
// (Force of absent names, with growth through the prime table) and looking
// names up (half of them absent, in random order), from 1 thousand to 4
// million names, and from 1 and 8 threads at once.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/collections/Hashes.h"

namespace {

std::vector<std::string> Names(int64_t count, const char* prefix) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    names.push_back(prefix + std::to_string(i * 7919) + ".example.com/path");
  }
  return names;
}

// A table of `count` names and 1 Mi queries in random order, every second one
// a name that is not there. The query texts lie one after the other, as the
// names of the lines being analysed come from a buffer at hand. One table at
// a time is kept: 4 M names take 1 GB.
struct TLookups {
  int64_t count = 0;
  std::vector<std::string> names;
  std::string query_text;
  std::vector<std::string_view> queries;
  TRef<THash> hash;
};

const TLookups& LookupsOf(int64_t count) {
  static std::mutex mutex;
  static std::unique_ptr<TLookups> kept;
  std::lock_guard<std::mutex> lock(mutex);
  if (kept && kept->count == count) return *kept;
  kept.reset();
  auto made = std::make_unique<TLookups>();
  made->count = count;
  made->names = Names(count, "host");
  const int64_t queries = 1 << 20;
  const auto misses = Names(std::min<int64_t>(count, queries / 2), "miss");
  made->hash = MakeRef<THash>();
  for (const std::string& name : made->names) made->hash->Force(name);
  std::mt19937_64 random(42);
  std::vector<std::size_t> ends;
  for (int64_t i = 0; i < queries; ++i) {
    const auto& from = (i & 1) ? misses : made->names;
    made->query_text += from[random() % from.size()];
    ends.push_back(made->query_text.size());
  }
  std::size_t start = 0;
  for (std::size_t end : ends) {
    made->queries.emplace_back(made->query_text.data() + start, end - start);
    start = end;
  }
  kept = std::move(made);
  return *kept;
}

void BM_THashForceNew(benchmark::State& state) {
  const auto names = Names(state.range(0), "host");
  for (auto _ : state) {
    auto hash = MakeRef<THash>();
    for (const std::string& name : names) hash->Force(name);
    benchmark::DoNotOptimize(hash->Count());
    state.PauseTiming();  // releasing the items is not inserting
    hash.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_THashForceNew)
    ->Arg(1000)
    ->Arg(1000000)
    ->Arg(4000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_THashAdd(benchmark::State& state) {
  const auto names = Names(state.range(0), "host");
  for (auto _ : state) {
    auto hash = MakeRef<THash>();
    for (const std::string& name : names) {
      auto item = MakeRef<THashable>();
      item->SetName(name);
      hash->Add(item.release());
    }
    benchmark::DoNotOptimize(hash->Count());
    state.PauseTiming();
    hash.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_THashAdd)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every thread looks names up in the same table; with ->Threads(n) the rate
// is that of all threads together, so 8 threads that scale show 8 times the
// items per second of one.
void BM_THashFind(benchmark::State& state) {
  const TLookups& lookups = LookupsOf(state.range(0));
  const std::size_t mask = lookups.queries.size() - 1;
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 7919;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lookups.hash->Find(lookups.queries[i & mask]));
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_THashFind)->Arg(1000)->Arg(1000000)->Arg(4000000);
BENCHMARK(BM_THashFind)->Arg(1000000)->Threads(1)->Threads(8)->UseRealTime();

void BM_StringHashBase27(benchmark::State& state) {
  const std::string name = "www.example.com/some/path/index.html";
  for (auto _ : state) benchmark::DoNotOptimize(StringHashBase27(name));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(name.size()));
}
BENCHMARK(BM_StringHashBase27);

}  // namespace
