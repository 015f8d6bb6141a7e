// Sessions, page views and the page analysis as they are fed: the sessions
// dimension and a level's page summary by storage-bound hits whose texts
// come from the storage's dictionaries; the page analysis by the plain hits
// of an import. Time runs on through the run (hits of 1,000 users, a few a
// second, with pauses that end sessions), so sessions and page views keep
// being made as in a long log.
//
// Counters: allocs_per_hit (what counting allocates, growth included);
// bytes_per_page_view for the page summary; for the page analysis
// open_pages_max, the most records in use at once, and bytes_allocated,
// all that the run allocated, which must not grow with the log.

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/model/CountingNew.h"
#include "model/hits/Pages.h"
#include "model/hits/TalladorHits.h"
#include "model/storage/MultiReferences.h"
#include "model/storage/References.h"
#include "model/storage/Storages.h"
#include "model/summaries/PageAnalyses.h"
#include "model/summaries/PageSummaries.h"
#include "model/summaries/Sessions.h"

namespace {

constexpr std::size_t kSessionRing = 1 << 14;
constexpr uint32_t kUsers = 1000;
constexpr uint32_t kHosts = 500;
constexpr uint32_t kResources = 20000;
constexpr double kFirstDay = 45352;  // 1 March 2024

// One hit of the ring: who, where, and the milliseconds since the previous
// hit of the log.
struct TStep {
  uint32_t user;
  uint32_t host;
  uint32_t resource;
  int64_t delay;
};

// Users browse in visits: a page and its resources a few hundred
// milliseconds apart, then a pause of 15 to 60 s, now and then one of half
// an hour that ends the session; 300 users at once.
std::vector<TStep> Steps() {
  std::mt19937 random(11);
  constexpr uint32_t kActive = 300;
  struct TUser {
    int64_t next = 0;
    uint32_t left = 0;  // hits left in the current page
    uint32_t page = 0;
  };
  std::vector<TUser> users(kActive);
  for (TUser& user : users) user.next = random() % 60000;
  std::vector<TStep> steps(kSessionRing);
  int64_t now = 0;
  for (TStep& step : steps) {
    auto at = std::min_element(users.begin(), users.end(),
                               [](const TUser& a, const TUser& b) { return a.next < b.next; });
    TUser& user = *at;
    const auto index = static_cast<uint32_t>(at - users.begin());
    const bool first = user.left == 0;
    if (first) {
      user.left = 5 + random() % 20;
      user.page = random() % (kResources / 6) * 6;  // a ".html" page
    }
    --user.left;
    step.user = index * (kUsers / kActive);
    step.host = user.page % kHosts;
    // The page first, then its images, style sheets and scripts.
    step.resource = first ? user.page : (user.page + 1 + random() % 5) % kResources;
    step.delay = user.next - now;
    now = user.next;
    user.next += user.left > 0 ? 50 + random() % 400
                               : (random() % 40 == 0 ? 1800000 : 15000 + random() % 45000);
  }
  return steps;
}

std::string ResourceName(uint32_t i) {
  static const std::array<const char*, 6> kinds = {".html", ".gif", ".css", "/", ".php", ".js"};
  return "/site/section" + std::to_string(i % 97) + "/item" + std::to_string(i) + kinds[i % 6];
}

TRef<TStorage> WebStorage() {
  auto storage = MakeRef<TStorage>();
  storage->Sources()->BeginUpdate();
  storage->Destinations()->BeginUpdate();
  storage->Resources()->BeginUpdate();
  for (uint32_t i = 0; i < kUsers; ++i) storage->Sources()->Intern("user" + std::to_string(i));
  for (uint32_t i = 0; i < kHosts; ++i) {
    storage->Destinations()->Intern("www.host" + std::to_string(i) + ".example.com");
  }
  for (uint32_t i = 0; i < kResources; ++i) storage->Resources()->Intern(ResourceName(i));
  return storage;
}

// A storage-bound hit per step, as a day-store reader loads it.
void Load(TTalladorHit& hit, const TStep& step, int64_t time) {
  THitBlock block;
  block.Protocol = kProtocolHTTP;
  block.DateTime = kFirstDay + static_cast<double>(time) / 86400000.0;
  block.SourceIndex = step.user;
  block.DestinationIndex = step.host;
  block.ResourceIndex = step.resource;
  block.BytesIn = 2000;
  block.BytesOut = 300;
  block.Duration = 20;
  block.ContentOffset = -1;
  block.ProfileIndex = -1;
  uint8_t bytes[THitBlock::kSize];
  block.Encode(bytes);
  hit.LoadBlock(bytes);
}

template <class Collection>
void FeedBound(benchmark::State& state, Collection& collection) {
  auto storage = WebStorage();
  const std::vector<TStep> steps = Steps();
  auto hit = MakeRef<TTalladorHit>();
  hit->SetStorage(storage.get());
  hit->Clear();
  collection.Prepare();
  const int64_t since = counting_new::Allocations();
  int64_t time = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const TStep& step = steps[i++ & (kSessionRing - 1)];
    time += step.delay;
    Load(*hit, step, time);
    collection.AddHit(*hit);
  }
  state.counters["allocs_per_hit"] =
      static_cast<double>(counting_new::Allocations() - since) / state.iterations();
  state.SetItemsProcessed(state.iterations());
}

void BM_Sessions(benchmark::State& state) {
  auto sessions = MakeRef<TSessions>();
  FeedBound(state, *sessions);
  state.counters["sessions"] = sessions->GetCount();
}
BENCHMARK(BM_Sessions);

void BM_PageViews(benchmark::State& state) {
  auto summary = MakeRef<TPageSummary>();
  const int64_t bytes_before = counting_new::AllocatedBytes();
  FeedBound(state, *summary);
  int64_t page_views = 0;
  summary->Users().ForEach([&](TAdvHashable* user) {
    page_views += static_cast<TUserItem*>(user)->PageViews().GetCount();
  });
  state.counters["page_views"] = static_cast<double>(page_views);
  state.counters["bytes_per_page_view"] =
      static_cast<double>(counting_new::AllocatedBytes() - bytes_before) /
      static_cast<double>(page_views ? page_views : 1);
}
BENCHMARK(BM_PageViews);

// The import's hits: plain hits with their own texts, 1,000 users.
void BM_SessionPageAnalysis(benchmark::State& state) {
  const std::vector<TStep> steps = Steps();
  std::vector<TRef<THit>> hits;
  hits.reserve(kSessionRing);
  for (std::size_t i = 0; i < kSessionRing; ++i) {
    const TStep& step = steps[i];
    auto hit = MakeRef<THit>();
    hit->Clear();
    hit->SetProtocol(i % 50 == 0 ? kProtocolSMTP : kProtocolHTTP);
    hit->SetSource("user" + std::to_string(step.user));
    hit->SetDestination("www.host" + std::to_string(step.host) + ".example.com");
    hit->SetResource(ResourceName(step.resource));
    hit->SetBytesIn(2000);
    hits.push_back(std::move(hit));
  }
  // The page action's write: the page as a hit record.
  auto record = MakeRef<THit>();
  int64_t written = 0;
  auto analysis = MakeRef<TPageAnalysis>();
  analysis->SetCallback([&](TPage& page) {
    PageToHit(page, *record);
    ++written;
  });
  analysis->Start();
  const int64_t allocations_before = counting_new::Allocations();
  const int64_t bytes_before = counting_new::AllocatedBytes();
  int64_t time = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const TStep& step = steps[i & (kSessionRing - 1)];
    THit& hit = *hits[i++ & (kSessionRing - 1)];
    time += step.delay;
    hit.SetDateTime(kFirstDay + static_cast<double>(time) / 86400000.0);
    benchmark::DoNotOptimize(analysis->AddHit(hit));
  }
  state.counters["allocs_per_hit"] =
      static_cast<double>(counting_new::Allocations() - allocations_before) / state.iterations();
  state.counters["bytes_allocated"] =
      static_cast<double>(counting_new::AllocatedBytes() - bytes_before);
  state.counters["open_pages_max"] = analysis->Pool().MostInUse();
  state.counters["pages_written"] = static_cast<double>(written);
  analysis->Finish();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SessionPageAnalysis);
// A 10 M-hit log: memory must stay where a short run leaves it.
BENCHMARK(BM_SessionPageAnalysis)->Iterations(10000000)->Name("BM_PageAnalysis/log_10M");

}  // namespace
