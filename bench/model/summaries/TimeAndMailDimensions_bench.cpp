// The date, time and mail dimensions as an analysis worker feeds them: one
// storage-bound hit loaded from stored blocks (so texts come from the
// storage's dictionaries, as a day-store reader gives them), handed to a
// prepared collection. A first pass makes the items, so allocs_per_hit shows
// what counting itself allocates. The derived dimensions are timed per
// source item of MergeFrom.

#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "foundation/support/AdvDates.h"
#include "model/hits/TalladorHits.h"
#include "model/storage/Storages.h"
#include "model/summaries/DateParts.h"
#include "model/summaries/Departments.h"
#include "model/summaries/Dates.h"
#include "model/summaries/DomainDimensions.h"
#include "model/summaries/InternetUsers.h"
#include "model/summaries/Senders.h"
#include "model/summaries/Sites.h"
#include "model/summaries/Users.h"
#include "model/summaries/Years.h"

namespace {

constexpr std::size_t kTimeRing = 1 << 16;
using TBlock = std::array<uint8_t, THitBlock::kSize>;

// A storage whose "_Sources" and "_Destinations" hold `users` addresses
// each.
TRef<TStorage> MailStorage(std::size_t users) {
  auto storage = MakeRef<TStorage>();
  storage->Sources()->BeginUpdate();
  storage->Destinations()->BeginUpdate();
  for (std::size_t i = 0; i < users; ++i) {
    const std::string name = "user" + std::to_string(i * 7919) + "@dept" +
                             std::to_string(i % 40) + ".example.com";
    storage->Sources()->Intern(name);
    storage->Destinations()->Intern(name);
  }
  return storage;
}

// Stored blocks of hits from `users` users (most hits from few) spread over
// `days` days from `first_day`, in time order.
std::vector<TBlock> Blocks(std::size_t users, int32_t first_day, int32_t days, uint8_t protocol) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  const double log_users = std::log(static_cast<double>(users));
  std::vector<TBlock> blocks(kTimeRing);
  for (std::size_t i = 0; i < kTimeRing; ++i) {
    THitBlock block;
    block.Protocol = protocol;
    block.DateTime = first_day + static_cast<double>(days) * static_cast<double>(i) / kTimeRing;
    block.SourceIndex = std::min(static_cast<uint32_t>(std::exp(uniform(random) * log_users)) - 1,
                                 static_cast<uint32_t>(users - 1));
    block.DestinationIndex = static_cast<uint32_t>(random() % users);
    block.BytesIn = 1000 + static_cast<uint32_t>(i % 5000);
    block.BytesOut = 200;
    block.Duration = 15;
    block.ContentOffset = -1;
    block.ProfileIndex = -1;
    block.Encode(blocks[i].data());
  }
  return blocks;
}

// Feeds every block once (making the items), then one block per iteration,
// set into the hit by `load`.
template <class Load>
void Count(benchmark::State& state, TSummaries& collection, TStorage& storage,
           const std::vector<TBlock>& blocks, Load load) {
  auto hit = MakeRef<TTalladorHit>();
  hit->SetStorage(&storage);
  hit->Clear();
  for (const TBlock& block : blocks) {
    load(*hit, block);
    collection.AddHit(*hit);
  }
  const int64_t since = counting_new::Allocations();
  std::size_t i = 0;
  for (auto _ : state) {
    load(*hit, blocks[i++ & (kTimeRing - 1)]);
    collection.AddHit(*hit);
  }
  state.counters["allocs_per_hit"] =
      static_cast<double>(counting_new::Allocations() - since) / state.iterations();
  state.SetItemsProcessed(state.iterations());
}

// The whole stored record, as a day-store reader loads it: the texts are
// fetched from the dictionaries again for every hit.
void LoadRecord(TTalladorHit& hit, const TBlock& block) { hit.LoadBlock(block.data()); }

constexpr int32_t kMarchFirst = 45352;  // 1 March 2024

// Dates with their per-date users over one month of 10,000 users.
void BM_DatesWithUsers(benchmark::State& state) {
  auto storage = MailStorage(10000);
  const std::vector<TBlock> blocks = Blocks(10000, kMarchFirst, 31, kProtocolHTTP);
  // Decoded ahead: the time is the dimension's, not the reader's.
  std::vector<THitBlock> decoded(blocks.size());
  std::set<std::pair<int32_t, uint32_t>> user_days;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    decoded[i].Decode(blocks[i].data());
    user_days.emplace(DateDay(decoded[i].DateTime), decoded[i].SourceIndex);
  }
  auto dates = MakeRef<TDates>();
  dates->SetFirstDay(kMarchFirst);
  dates->SetLastDay(kMarchFirst + 30);
  dates->SetStorage(storage.get());
  dates->Prepare();
  const int64_t bytes_before = counting_new::AllocatedBytes();
  std::size_t next = 0;
  Count(state, *dates, *storage, blocks, [&](TTalladorHit& hit, const TBlock&) {
    const THitBlock& fields = decoded[next++ & (kTimeRing - 1)];
    hit.SetDateTime(fields.DateTime);
    hit.Block().SourceIndex = fields.SourceIndex;
  });
  // Allocated while counting (growth included), per user seen on a date.
  state.counters["bytes_per_user_day"] =
      static_cast<double>(counting_new::AllocatedBytes() - bytes_before) /
      static_cast<double>(user_days.size());
  dates->Complete();
}
BENCHMARK(BM_DatesWithUsers);

void BM_Hours(benchmark::State& state) {
  auto storage = MailStorage(100);
  const std::vector<TBlock> blocks = Blocks(100, kMarchFirst, 31, kProtocolHTTP);
  std::vector<double> times(blocks.size());
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    THitBlock fields;
    fields.Decode(blocks[i].data());
    times[i] = fields.DateTime;
  }
  auto hours = MakeRef<THours>();
  hours->Prepare();
  std::size_t next = 0;
  Count(state, *hours, *storage, blocks, [&](TTalladorHit& hit, const TBlock&) {
    hit.SetDateTime(times[next++ & (kTimeRing - 1)]);
  });
}
BENCHMARK(BM_Hours);

void BM_Senders(benchmark::State& state) {
  auto storage = MailStorage(10000);
  auto senders = MakeRef<TSenders>();
  senders->Prepare();
  Count(state, *senders, *storage, Blocks(10000, kMarchFirst, 31, kProtocolSMTP), LoadRecord);
}
BENCHMARK(BM_Senders);

void BM_InternetUsersOfMail(benchmark::State& state) {
  auto storage = MailStorage(10000);
  auto users = MakeRef<TInternetUsers>();
  users->Prepare();
  Count(state, *users, *storage, Blocks(10000, kMarchFirst, 31, kProtocolSMTP), LoadRecord);
}
BENCHMARK(BM_InternetUsersOfMail);

// MergeFrom of a derived dimension from a completed source; items/s counts
// source items.
template <class Derived>
void MergeEach(benchmark::State& state, TSummaries& source) {
  auto derived = MakeRef<Derived>();
  derived->SetFirstDay(source.FirstDay());
  derived->SetLastDay(source.LastDay());
  derived->Prepare();
  for (auto _ : state) derived->MergeFrom(source);
  state.SetItemsProcessed(state.iterations() * source.GetCount());
}

// Ten years of dates, one hit each day.
TRef<TDates> TenYearsOfDates() {
  auto dates = MakeRef<TDates>();
  dates->SetFirstDay(kMarchFirst);
  dates->SetLastDay(kMarchFirst + 3652);
  dates->Prepare();
  auto hit = MakeRef<THit>();
  for (int32_t day = kMarchFirst; day <= kMarchFirst + 3652; ++day) {
    hit->SetDateTime(day + 0.25);
    dates->AddHit(*hit);
  }
  dates->Complete();
  return dates;
}

void BM_MergeMonthsFromDates(benchmark::State& state) {
  auto dates = TenYearsOfDates();
  MergeEach<TMonths>(state, *dates);
}
BENCHMARK(BM_MergeMonthsFromDates);

void BM_MergeWeeksFromDates(benchmark::State& state) {
  auto dates = TenYearsOfDates();
  MergeEach<TWeeks>(state, *dates);
}
BENCHMARK(BM_MergeWeeksFromDates);

void BM_MergeDaysFromDates(benchmark::State& state) {
  auto dates = TenYearsOfDates();
  MergeEach<TDays>(state, *dates);
}
BENCHMARK(BM_MergeDaysFromDates);

void BM_MergeYearsFromDates(benchmark::State& state) {
  auto dates = TenYearsOfDates();
  MergeEach<TYears>(state, *dates);
}
BENCHMARK(BM_MergeYearsFromDates);

// Senders of 10,000 addresses over 40 domains.
TRef<TSenders> TenThousandSenders() {
  auto storage = MailStorage(10000);
  auto senders = MakeRef<TSenders>();
  senders->Prepare();
  auto hit = MakeRef<TTalladorHit>();
  hit->SetStorage(storage.get());
  for (int32_t index = 0; index < 10000; ++index) {
    hit->Clear();
    hit->Block().SourceIndex = static_cast<uint32_t>(index);
    senders->AddHit(*hit);
  }
  senders->Complete();
  return senders;
}

void BM_MergeSenderDomains(benchmark::State& state) {
  auto senders = TenThousandSenders();
  MergeEach<TSenderDomains>(state, *senders);
}
BENCHMARK(BM_MergeSenderDomains);

void BM_MergeWebsiteDomains(benchmark::State& state) {
  auto senders = TenThousandSenders();  // names as hosts: "...@deptN.example.com"
  MergeEach<TWebsiteDomains>(state, *senders);
}
BENCHMARK(BM_MergeWebsiteDomains);

// A dictionary dimension of every entry of `storage`'s dictionaries, one hit
// each, completed.
template <class Dimension>
TRef<Dimension> EveryEntry(TStorage& storage, uint32_t entries) {
  auto collection = MakeRef<Dimension>();
  collection->SetStorage(&storage);
  collection->Prepare();
  auto hit = MakeRef<THit>();
  for (uint32_t index = 0; index < entries; ++index) {
    hit->Clear();
    hit->SetDateTime(kMarchFirst + 0.5);
    hit->Block().SourceIndex = index;
    hit->Block().DestinationIndex = index;
    collection->AddHit(*hit);
  }
  collection->Complete();
  return collection;
}

void BM_MergeSuffixesFromSites(benchmark::State& state) {
  auto storage = MailStorage(10000);
  auto sites = EveryEntry<TSites>(*storage, 10000);
  MergeEach<TSuffixes>(state, *sites);
}
BENCHMARK(BM_MergeSuffixesFromSites);

// Departments of 10,000 users without a "Departments" group: each user its
// own department, the grouping walk all the same.
void BM_MergeDepartmentsFromUsers(benchmark::State& state) {
  auto storage = MailStorage(10000);
  auto users = EveryEntry<TUsers>(*storage, 10000);
  MergeEach<TDepartments>(state, *users);
}
BENCHMARK(BM_MergeDepartmentsFromUsers);

}  // namespace
