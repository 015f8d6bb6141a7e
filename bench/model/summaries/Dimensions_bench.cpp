// Counting hits into the dimensions as an analysis worker does: one reused
// hit, its fields set as a day-store reader sets them, handed to a prepared
// collection whose items already exist, so allocs_per_hit shows what
// counting itself allocates.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "bench/model/summaries/SkewedIndexes.h"
#include "model/hits/Hits.h"
#include "model/storage/Storages.h"
#include "model/summaries/Users.h"

namespace {

using skewed_indexes::kRing;
using skewed_indexes::SkewedIndexes;

// A storage in memory whose "_Sources" holds `count` user names.
TRef<TStorage> StorageOfUsers(std::size_t count) {
  TRef<TStorage> storage(new TStorage());
  for (std::size_t i = 0; i < count; ++i) {
    storage->Sources()->Intern("DOMAIN\\user" + std::to_string(i * 7919));
  }
  return storage;
}


// A hit of the user at millisecond `ms` of day 45000.
void SetUserHit(THit& hit, uint32_t user, int64_t ms) {
  hit.Block().SourceIndex = user;
  hit.SetDateTime(45000 + static_cast<double>(ms) / 86400000.0);
  hit.SetBytesIn(1000 + ms % 5000);
  hit.SetBytesOut(300);
}

TRef<TSummaries> PreparedUsers(TStorage& storage) {
  TRef<TSummaries> users = TUsers::SummariesClass().Create();
  users->SetStorage(&storage);
  users->Prepare();
  return users;
}

// 10,000 users, a thousand hits a second in time order: each user's hits
// mostly extend the last span of its browsing time.
void BM_UsersInTimeOrder(benchmark::State& state) {
  TRef<TStorage> storage = StorageOfUsers(10000);
  TRef<TSummaries> users = PreparedUsers(*storage);
  const std::vector<uint32_t> keys = SkewedIndexes(10000);
  auto hit = MakeRef<THit>();
  int64_t ms = 0;
  for (uint32_t user = 0; user < 10000; ++user) {
    SetUserHit(*hit, user, ms);
    users->AddHit(*hit);
  }
  const int64_t since = counting_new::Allocations();
  std::size_t i = 0;
  for (auto _ : state) {
    SetUserHit(*hit, keys[i++ & (kRing - 1)], ++ms);
    users->AddHit(*hit);
  }
  state.counters["allocs_per_hit"] =
      static_cast<double>(counting_new::Allocations() - since) / state.iterations();
  state.SetItemsProcessed(state.iterations());
  users->Complete();
}
BENCHMARK(BM_UsersInTimeOrder);

// Two workers' completed users, 100,000 each, half of them in both, each
// user with a few spans; one merged into a copy of the other per iteration.
void BM_MergeUsers(benchmark::State& state) {
  constexpr uint32_t kUsers = 100000;
  TRef<TStorage> storage = StorageOfUsers(kUsers + kUsers / 2);
  auto hit = MakeRef<THit>();
  TRef<TSummaries> workers[2];
  for (int w = 0; w < 2; ++w) {
    workers[w] = PreparedUsers(*storage);
    for (uint32_t n = 0; n < kUsers; ++n) {
      const uint32_t user = n + (w == 0 ? 0 : kUsers / 2);
      for (int64_t span = 0; span < 3; ++span) {
        SetUserHit(*hit, user, span * 3600000 + w * 60000 + n % 1000);
        workers[w]->AddHit(*hit);
      }
    }
    workers[w]->Complete();
  }
  for (auto _ : state) {
    TRef<TSummaries> root(AdvClone(workers[0].get()));
    const auto start = std::chrono::steady_clock::now();
    root->Merge(*workers[1]);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(root->GetCount());
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.SetItemsProcessed(state.iterations() * kUsers);
}
BENCHMARK(BM_MergeUsers)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
