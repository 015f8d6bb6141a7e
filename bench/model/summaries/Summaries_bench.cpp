// Counting hits into summary collections as an analysis worker does: one
// reused hit, its fields set as a day-store reader sets them, handed to a
// prepared collection or list. Items exist after the first pass over the
// keys, so allocs_per_hit shows what counting itself allocates.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "bench/model/summaries/SkewedIndexes.h"
#include "model/hits/Hits.h"
#include "model/selection/ValueFilters.h"
#include "model/summaries/Bases.h"
#include "model/summaries/FiniteSummaries.h"
#include "model/summaries/SummaryLists.h"
#include "model/summaries/Totals.h"

namespace {

using skewed_indexes::kRing;
using skewed_indexes::SkewedIndexes;

// Agents counted by the hit's agent index over a dictionary of names.
class TBenchAgents : public TFiniteSummaries {
  SUMMARIES_CLASS(TBenchAgents, TFiniteSummaries)

  void SetDictionary(const std::vector<std::string>* dictionary) { dictionary_ = dictionary; }
  // Reads the dictionary unchecked, so SetDictionary must have been called first; the benchmarks
  // do so before Prepare.
  int32_t GetDictionarySize() const override {
    return static_cast<int32_t>(dictionary_->size());
  }
  void NameItem(TFiniteSummary& item, int32_t index) override {
    item.SetName((*dictionary_)[static_cast<std::size_t>(index)]);
  }
  // The hit's index picks the item directly, with no lookup by text, so it must be below the
  // dictionary's size.
  TSummary* AddHit(THit& hit) override {
    return GetByIndex(static_cast<int32_t>(hit.AgentIndex()))->AddHit(hit);
  }

 private:
  // Borrowed, not owned: the vector must outlive the collection. The benchmarks declare it before
  // the collection, so it is destroyed after it.
  const std::vector<std::string>* dictionary_ = nullptr;
};

// Sites by the hit's destination text.
class TBenchSites : public TTotals {
  SUMMARIES_CLASS(TBenchSites, TTotals)

  TSummary* AddHit(THit& hit) override { return Force(hit.Destination())->AddHit(hit); }
};

// Destination ports, a number-keyed dimension.
class TBenchPorts : public TBases {
  SUMMARIES_CLASS(TBenchPorts, TBases)

  TSummary* AddHit(THit& hit) override { return Force(hit.DestinationPort())->AddHit(hit); }
};

// The hit's source as the key: one user per level.
class TBenchUserFilter : public TNameFilter {
  ADV_CLASS(TBenchUserFilter, TNameFilter)

  bool Accepts(THit& hit) override { return Matches(hit.Source()); }
  bool HasHitText() const override { return true; }
  // Gives the same source text that Accepts matches. The two must change together, or the key
  // taken from a hit would no longer stand for what the filter accepts.
  void GetHitText(THit& hit, std::string& text) const override { text.assign(hit.Source()); }
};

// A level reduced to what keyed dispatch reaches: its filters and a count.
class TBenchLevel : public TSummary, public TKeyedMember {
  ADV_CLASS(TBenchLevel, TSummary)

  std::vector<TRef<TFilter>> active;

  TKeyedMember* KeyedMember() override { return this; }
  std::string_view KeyedKind() const override { return "TLevel"; }
  int32_t ActiveFilterCount() const override { return static_cast<int32_t>(active.size()); }
  TFilter* ActiveFilter(int32_t index) const override {
    return active[static_cast<std::size_t>(index)].get();
  }
  // Erasing moves the later filters down by one, so an index held from before the call then names
  // another filter or none. The index isn't checked.
  void RemoveActiveFilter(int32_t index) override { active.erase(active.begin() + index); }
};

// The numbers are multiples of 7919, so the names are distinct: "agent/" gives agent/0,
// agent/7919, agent/15838 and so on.
std::vector<std::string> Names(const char* prefix, std::size_t count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i * 7919));
  return names;
}

// Counts one key per iteration into `counter` (a collection or a list),
// after a first pass over every key so that the items exist.
template <class Counter, class SetKey>
void CountKeys(benchmark::State& state, Counter& counter, const std::vector<uint32_t>& keys,
               SetKey set_key) {
  auto hit = MakeRef<THit>();
  // Only indexes that occur in the ring get their items here, which is enough because the timed
  // loop draws from the same ring. A key that occurs several times is counted as often.
  for (uint32_t key : keys) {
    set_key(*hit, key);
    counter.AddHit(*hit);
  }
  // Read after the first pass, so that making the hit and the first items stays out of
  // allocs_per_hit.
  const int64_t since = counting_new::Allocations();
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask wraps the counter without a division: 65535 gives the last key, 65536 gives key 0
    // again. It needs keys to hold exactly kRing entries.
    set_key(*hit, keys[i++ & (kRing - 1)]);
    counter.AddHit(*hit);
  }
  state.counters["allocs_per_hit"] =
      static_cast<double>(counting_new::Allocations() - since) / state.iterations();
  state.SetItemsProcessed(state.iterations());
}

void SetAgent(THit& hit, uint32_t index) { hit.Block().AgentIndex = index; }

void BM_DenseSkewed(benchmark::State& state) {
  const std::vector<std::string> dictionary = Names("agent/", 100000);
  auto agents = MakeRef<TBenchAgents>();
  agents->SetDictionary(&dictionary);
  agents->Prepare();
  // With 100,000 entries about half of the keys fall below index 316, since a draw of 0.5 gives
  // exp(0.5 * ln 100000), about 316, less one.
  CountKeys(state, *agents, SkewedIndexes(dictionary.size()), SetAgent);
  agents->Complete();
}
BENCHMARK(BM_DenseSkewed);

void BM_TextKeyedReadyTexts(benchmark::State& state) {
  const std::vector<std::string> names = Names("www.site", 10000);
  auto sites = MakeRef<TBenchSites>();
  sites->Prepare();
  // The names are built before the loop, so the timed part formats no text and only hands over a
  // ready one.
  CountKeys(state, *sites, SkewedIndexes(names.size()),
            [&names](THit& hit, uint32_t index) { hit.SetDestination(names[index]); });
}
BENCHMARK(BM_TextKeyedReadyTexts);

void BM_Bases(benchmark::State& state) {
  auto ports = MakeRef<TBenchPorts>();
  ports->Prepare();
  // The largest index is 4999, and 4999 * 13 = 64987 still fits 16 bits, so different indexes give
  // different ports. Above 5042 keys the cast would wrap and ports would coincide.
  CountKeys(state, *ports, SkewedIndexes(5000), [](THit& hit, uint32_t index) {
    hit.SetDestinationPort(static_cast<uint16_t>(index * 13));
  });
}
BENCHMARK(BM_Bases);

void BM_FeedAllTenDense(benchmark::State& state) {
  const std::vector<std::string> dictionary = Names("agent/", 10000);
  auto list = MakeRef<TSummaryList>();
  for (int n = 0; n < 10; ++n) {
    auto agents = MakeRef<TBenchAgents>();
    agents->SetDictionary(&dictionary);
    // release() gives up the local reference without dropping it, leaving the object to the list.
    // All ten members read the same dictionary.
    list->Add(agents.release());
  }
  list->Prepare();
  CountKeys(state, *list, SkewedIndexes(dictionary.size()), SetAgent);
}
BENCHMARK(BM_FeedAllTenDense);

void BM_FeedByKeyThousandMembers(benchmark::State& state) {
  const std::vector<std::string> users = Names("DOMAIN\\user", 1000);
  auto list = MakeRef<TSummaryList>();
  list->SetKeyedAllowed(true);
  for (const std::string& user : users) {
    auto level = MakeRef<TBenchLevel>();
    auto filter = MakeRef<TBenchUserFilter>();
    filter->SetText(user);
    level->active.emplace_back(filter.release());
    list->Add(level.release());
  }
  list->Prepare();
  // A list that fell back to another way of feeding would give a figure for something else, so the
  // run is reported as an error.
  if (!list->IsKeyed()) state.SkipWithError("no keyed dispatch");
  CountKeys(state, *list, SkewedIndexes(users.size()),
            [&users](THit& hit, uint32_t index) { hit.SetSource(users[index]); });
}
BENCHMARK(BM_FeedByKeyThousandMembers);

void BM_CompleteMillionEntries(benchmark::State& state) {
  const std::vector<std::string> dictionary = Names("agent/", 1000000);
  auto hit = MakeRef<THit>();
  for (auto _ : state) {
    state.PauseTiming();
    auto agents = MakeRef<TBenchAgents>();
    agents->SetDictionary(&dictionary);
    agents->Prepare();
    // Each index is counted once, so Complete meets a million items with one hit each.
    for (uint32_t index = 0; index < dictionary.size(); ++index) {
      hit->Block().AgentIndex = index;
      agents->AddHit(*hit);
    }
    state.ResumeTiming();
    agents->Complete();
    state.PauseTiming();
    // Released while the clock is stopped, so that freeing a million items isn't timed as part of
    // Complete.
    agents.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(dictionary.size()));
}
BENCHMARK(BM_CompleteMillionEntries)->Unit(benchmark::kMillisecond);

void BM_MergeHundredThousandItems(benchmark::State& state) {
  const std::vector<std::string> names = Names("www.site", 150000);
  auto hit = MakeRef<THit>();
  // Counts 100,000 names from `first` on, one hit each; `first` may be at most 50000, as there are
  // 150,000 names.
  auto fill = [&](TBenchSites& sites, std::size_t first) {
    for (std::size_t n = first; n < first + 100000; ++n) {
      hit->SetDestination(names[n]);
      sites.AddHit(*hit);
    }
  };
  for (auto _ : state) {
    state.PauseTiming();
    // Both collections are made anew in each iteration because Merge changes root: a second merge
    // into it would find every name already there.
    auto root = MakeRef<TBenchSites>();
    auto other = MakeRef<TBenchSites>();
    fill(*root, 0);
    fill(*other, 50000);  // half the names shared, half new
    state.ResumeTiming();
    root->Merge(*other);
    state.PauseTiming();
    root.reset();
    other.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_MergeHundredThousandItems)->Unit(benchmark::kMillisecond);

}  // namespace
