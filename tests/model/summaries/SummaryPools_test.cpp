#include "model/summaries/SummaryPools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/hits/Hits.h"
#include "model/summaries/Bases.h"
#include "model/summaries/HitTimes.h"
#include "model/summaries/Totals.h"
#include "model/summaries/URLs.h"

namespace {

// A total whose constructor raises while `pool_test_raise` is set.
bool pool_test_raise = false;
class TRaisingPoolTotal : public TTotal {
  ADV_CLASS(TRaisingPoolTotal, TTotal)

  TRaisingPoolTotal() {
    if (pool_test_raise) throw std::runtime_error("refused");
  }
};

TRef<TURLs> PoolTestURLs(int count, const std::string& category = "News") {
  auto urls = MakeRef<TURLs>();
  auto hit = MakeRef<THit>();
  urls->Prepare();
  for (int n = 0; n < count; ++n) {
    hit->Clear();
    hit->SetProtocol(kProtocolHTTP);
    hit->SetDestination("www.site" + std::to_string(n % 7) + ".example");
    hit->SetResource("/section/item" + std::to_string(n) + ".html");
    hit->SetCategory(category);
    hit->SetBytesIn(10);
    urls->AddHit(*hit);
  }
  urls->Complete();
  return urls;
}

// Hits `count` times ten minutes apart from `start` (ms): one span each.
void PoolTestTimes(TSummary& item, int count, int64_t start) {
  auto hit = MakeRef<THit>();
  for (int n = 0; n < count; ++n) {
    hit->Clear();
    hit->SetDateTime(static_cast<double>(start + int64_t{n} * 600000) / 86400000.0);
    item.AddHit(*hit);
  }
}

std::string PoolTestSpans(const TSummary& item) {
  std::string text;
  for (const THitTimes::TSpan& span : static_cast<const TSpannedTime&>(item).Times().Spans()) {
    text += std::to_string(span.Start) + "-" + std::to_string(span.Finish) + " ";
  }
  return text;
}

TEST(SummaryPools, AnItemOutlivesItsCollectionWithItsTexts) {
  TRef<TURLs> urls = PoolTestURLs(5000);
  TRef<TSummary> kept = TRef<TSummary>::Linked(urls->Get("http://www.site3.example/section/item4000.html"));
  ASSERT_TRUE(kept);
  TRef<TURLs> copy(static_cast<TURLs*>(urls->Clone()));
  urls.reset();

  auto& url = static_cast<TURL&>(*kept);
  EXPECT_EQ(url.Name(), "http://www.site3.example/section/item4000.html");
  EXPECT_EQ(url.Host(), "www.site3.example");
  EXPECT_EQ(url.Resource(), "/section/item4000.html");
  EXPECT_EQ(url.Category(), "News");
  EXPECT_EQ(url.Hits(), 1u);
  EXPECT_EQ(url.Incoming(), 10);

  // The copy's items are its own: they live on after the original's pool
  // has gone with the kept item.
  kept.reset();
  ASSERT_EQ(copy->GetCount(), 5000);
  auto* copied = static_cast<TURL*>(copy->Get("http://www.site6.example/section/item13.html"));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Host(), "www.site6.example");
  EXPECT_EQ(copied->Hits(), 1u);
}

TEST(SummaryPools, ResetAndMergeKeepEveryItemWhole) {
  TRef<TURLs> urls = PoolTestURLs(3000);
  TRef<TURLs> other = PoolTestURLs(4000);
  TRef<TSummary> held = TRef<TSummary>::Linked(urls->Get("http://www.site0.example/section/item7.html"));
  ASSERT_TRUE(held);
  urls->Reset();
  EXPECT_EQ(urls->GetCount(), 0);
  EXPECT_EQ(held->Name(), "http://www.site0.example/section/item7.html");

  urls->Merge(*PoolTestURLs(3000));
  urls->Merge(*other);
  other.reset();
  ASSERT_EQ(urls->GetCount(), 4000);
  struct TMergedCase {
    const char* url;
    uint64_t hits;
  } cases[] = {{"http://www.site0.example/section/item7.html", 2},
               {"http://www.site3.example/section/item2999.html", 2},
               {"http://www.site4.example/section/item3000.html", 1},
               {"http://www.site2.example/section/item3999.html", 1}};
  for (const TMergedCase& c : cases) {
    SCOPED_TRACE(c.url);
    auto* url = static_cast<TURL*>(urls->Get(c.url));
    ASSERT_NE(url, nullptr);
    EXPECT_NE(url, held.get());
    EXPECT_EQ(url->Hits(), c.hits);
    EXPECT_EQ(url->Resource(), std::string_view(c.url).substr(24));
  }
}

// A consuming merge frees the source's pool once its items are merged: the
// copies made for the target must hold texts of their own (name, host,
// resource, category), not the source's.
TEST(SummaryPools, AbsorbedItemsKeepTheirTextsWhenTheSourcePoolGoes) {
  TRef<TURLs> urls = PoolTestURLs(1000);
  TRef<TURLs> other = PoolTestURLs(3000, "Sports");
  urls->Absorb(*other);
  EXPECT_EQ(other->GetCount(), 0);
  other.reset();
  // Overwrites whatever memory the source's pool gave back.
  TRef<TURLs> after = PoolTestURLs(3000, "Weather");
  ASSERT_EQ(urls->GetCount(), 3000);
  struct TAbsorbedCase {
    const char* url;
    uint64_t hits;
    const char* category;
  } cases[] = {{"http://www.site0.example/section/item7.html", 2, "News"},
               {"http://www.site3.example/section/item2999.html", 1, "Sports"},
               {"http://www.site6.example/section/item1000.html", 1, "Sports"}};
  for (const TAbsorbedCase& c : cases) {
    SCOPED_TRACE(c.url);
    auto* url = static_cast<TURL*>(urls->Get(c.url));
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->Name(), c.url);
    EXPECT_EQ(url->Hits(), c.hits);
    EXPECT_EQ(url->Host(), std::string_view(c.url).substr(7, 17));
    EXPECT_EQ(url->Resource(), std::string_view(c.url).substr(24));
    EXPECT_EQ(url->Category(), c.category);
  }
}

// Items of classes of every size come from one pool aligned as their class
// needs, each apart from the others.
TEST(SummaryPools, ItemsOfMixedSizesAreAlignedAndApart) {
  TSummaryPool* pool = TSummaryPool::New();
  std::vector<TRef<TSummary>> items;
  const TAdvClassInfo* classes[] = {&TURL::ClassInfo(), &TTotal::ClassInfo(), &TBase::ClassInfo(),
                                    &TURLs::ClassInfo()};
  for (int n = 0; n < 4000; ++n) items.emplace_back(pool->Make(*classes[n % 4]));
  for (const TRef<TSummary>& item : items) {
    const auto at = reinterpret_cast<std::uintptr_t>(item.get());
    ASSERT_EQ(at % alignof(std::int64_t), 0u);
    if (AdvCast<TURLs>(item.get())) { ASSERT_EQ(at % alignof(TURLs), 0u); }
    item->SetHits(at);
  }
  for (const TRef<TSummary>& item : items) {
    ASSERT_EQ(item->Hits(), reinterpret_cast<std::uintptr_t>(item.get()));
  }
  pool->Release();
}

TEST(SummaryPools, FreedItemsServeTheNextOnes) {
  TSummaryPool* pool = TSummaryPool::New();
  for (int n = 0; n < 20000; ++n) {
    TRef<TSummary> item(pool->Make(n % 2 ? TTotal::ClassInfo() : TURL::ClassInfo()));
    EXPECT_EQ(item->Hits(), 0u);
  }
  // One item at a time: its memory comes back, and the pool keeps its first
  // block (20,000 items would take megabytes).
  EXPECT_LE(pool->ReservedBytes(), std::size_t{4096});
  TRef<TSummary> first(pool->Make(TBase::ClassInfo()));
  TRef<TSummary> second(pool->Make(TBase::ClassInfo()));
  EXPECT_NE(first.get(), second.get());
  pool->Release();
  // The items keep the pool.
  second->SetName("still here");
  EXPECT_EQ(second->Name(), "still here");
  EXPECT_TRUE(IsA<TBase>(first.get()));
}

TEST(SummaryPools, BlocksGrowToHugePagesOnlyInLargePools) {
  TSummaryPool* pool = TSummaryPool::New();
  std::vector<TRef<TSummary>> held;
  // The step the reserve takes once the items fill what it holds.
  const auto next_step = [&] {
    const std::size_t before = pool->ReservedBytes();
    while (pool->ReservedBytes() == before) held.emplace_back(pool->Make(TTotal::ClassInfo()));
    return pool->ReservedBytes() - before;
  };
  constexpr std::size_t kMB = std::size_t{1} << 20;
  // Up to a few megabytes no block passes 1 MB: a pool of 2 MB of items
  // does not reserve a further 2 MB.
  while (pool->ReservedBytes() < 2 * kMB) EXPECT_LE(next_step(), kMB);
  EXPECT_LE(pool->ReservedBytes(), 3 * kMB);
  // A large pool takes huge pages, a block of one (its header in it) at a
  // time.
  while (pool->ReservedBytes() < 8 * kMB) next_step();
  const std::size_t step = next_step();
  EXPECT_GT(step, kMB);
  EXPECT_LE(step, 2 * kMB);
  pool->Release();
}

TEST(SummaryPools, RefusedOrRaisingClassesLeaveThePoolSound) {
  TSummaryPool* pool = TSummaryPool::New();
  EXPECT_THROW(pool->Make(TAdvObject::ClassInfo()), ESummaries);
  pool_test_raise = true;
  EXPECT_THROW(pool->Make(TRaisingPoolTotal::ClassInfo()), std::runtime_error);
  EXPECT_THROW(MakeRef<TRaisingPoolTotal>(), std::runtime_error);
  pool_test_raise = false;
  TRef<TSummary> made(pool->Make(TRaisingPoolTotal::ClassInfo()));
  TRef<TSummary> heap = MakeRef<TRaisingPoolTotal>();
  pool->Release();
  made->SetName("made after the failures");
  heap->SetName("on the heap");
  EXPECT_EQ(made->Name(), "made after the failures");
  EXPECT_EQ(heap->Name(), "on the heap");
}

TEST(SummaryPools, AHeapItemReusesItsNameMemory) {
  TRef<TSummary> item = TSummary::Create(TTotal::ClassInfo(), "short");
  const std::string longer(100, 'x');
  struct TRenameCase {
    std::string name;
  } cases[] = {{longer}, {"y" + longer}, {"ab"}, {""}, {"ABC"}};
  for (const TRenameCase& c : cases) {
    SCOPED_TRACE(c.name);
    item->SetName(c.name);
    EXPECT_EQ(item->Name(), c.name);
    TRef<TSummary> other = TSummary::Create(TTotal::ClassInfo(), c.name);
    EXPECT_EQ(other->HashCode(), item->HashCode());
    EXPECT_TRUE(item->Equals(other.get()));
  }
  // A name made from the item's own name.
  item->SetName(longer);
  item->SetName(item->Name().substr(10));
  EXPECT_EQ(item->Name(), longer.substr(10));
}

// Names on either side of the inline limit, on a pooled and on a heap item,
// renamed from each length to every other: held inline, in the pool or in
// the item's own memory, each must read back whole.
TEST(SummaryPools, NamesOfEveryLengthReadBackOnPooledAndHeapItems) {
  const std::string lengths[] = {"", "a", "seven77", "eight888", "nine99999",
                                 "sixteen-bytes-16", "seventeen-bytes17", std::string(300, 'z')};
  TSummaryPool* pool = TSummaryPool::New();
  for (bool pooled : {true, false}) {
    for (const std::string& from : lengths) {
      for (const std::string& to : lengths) {
        SCOPED_TRACE((pooled ? "pooled " : "heap ") + from + " -> " + to);
        TRef<TSummary> item(pooled ? pool->Make(TTotal::ClassInfo())
                                   : TSummary::Create(TTotal::ClassInfo(), "").release());
        item->SetName(from);
        EXPECT_EQ(item->Name(), from);
        item->SetName(to);
        EXPECT_EQ(item->Name(), to);
        TRef<TSummary> copy(pool->Make(TTotal::ClassInfo()));
        copy->Assign(item.get());
        EXPECT_EQ(copy->Name(), to);
        EXPECT_TRUE(copy->Equals(item.get()));
      }
    }
  }
  pool->Release();
}

// A category many URLs share is kept once in their pool, and a recycled
// pool forgets it with the rest: the bytes it lay in serve new items.
TEST(SummaryPools, ASharedCategoryIsKeptOnceAndForgottenOnRecycling) {
  const std::string category = "Social Networking and Forums";
  TRef<TURLs> urls = PoolTestURLs(500, category);
  std::vector<const char*> kept;
  for (urls->First(); urls->More();) {
    auto* url = static_cast<TURL*>(urls->Next());
    ASSERT_EQ(url->Category(), category);
    kept.push_back(url->Category().data());
  }
  ASSERT_EQ(kept.size(), 500u);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), kept.front()), 500);

  TSummaryPool* pool = TSummaryPool::New();
  auto hit = MakeRef<THit>();
  hit->SetProtocol(kProtocolHTTP);
  hit->SetDestination("www.example.com");
  for (int fill = 0; fill < 2; ++fill) {
    SCOPED_TRACE(fill);
    std::vector<TRef<TSummary>> held;
    for (int n = 0; n < 2000; ++n) {
      hit->SetResource("/page" + std::to_string(n));
      hit->SetCategory(n % 2 ? category : "Search Engines and Portals");
      held.emplace_back(pool->Make(TURL::ClassInfo()));
      held.back()->SetName("http://www.example.com/page" + std::to_string(n));
      held.back()->AddHit(*hit);
    }
    for (std::size_t n = 0; n < held.size(); ++n) {
      ASSERT_EQ(static_cast<TURL&>(*held[n]).Category(),
                n % 2 ? category : "Search Engines and Portals");
    }
    held.clear();
    ASSERT_TRUE(pool->Recycle());
  }
  pool->Release();
}

TEST(SummaryPools, GrowingSpansLiveInThePoolAndOutliveIt) {
  TSummaryPool* pool = TSummaryPool::New();
  // From the first span to more than the largest pooled buffer holds.
  for (int count : {1, 5, 600, 2000}) {
    SCOPED_TRACE(count);
    TRef<TSummary> pooled(pool->Make(TSpannedTime::ClassInfo()));
    auto heap = MakeRef<TSpannedTime>();
    PoolTestTimes(*pooled, count, 0);
    PoolTestTimes(*heap, count, 0);
    ASSERT_EQ(PoolTestSpans(*pooled), PoolTestSpans(*heap));
    EXPECT_EQ(static_cast<TSpannedTime&>(*pooled).GetBrowsingTime(), count);
  }
  // The buffers of the items gone serve the next ones of their size.
  const std::size_t reserved = pool->ReservedBytes();
  {
    TRef<TSummary> again(pool->Make(TSpannedTime::ClassInfo()));
    PoolTestTimes(*again, 600, 0);
  }
  EXPECT_EQ(pool->ReservedBytes(), reserved);

  // Copies and unions across pools and the heap, then the pool's owner
  // gone: the item's spans stay whole.
  TRef<TSummary> kept(pool->Make(TSpannedTime::ClassInfo()));
  PoolTestTimes(*kept, 300, 0);
  auto later = MakeRef<TSpannedTime>();
  PoolTestTimes(*later, 300, 300 * 600000);
  kept->Merge(*later);
  auto copy = MakeRef<TSpannedTime>();
  copy->Assign(kept.get());
  pool->Release();
  auto expected = MakeRef<TSpannedTime>();
  PoolTestTimes(*expected, 600, 0);
  EXPECT_EQ(PoolTestSpans(*kept), PoolTestSpans(*expected));
  EXPECT_EQ(PoolTestSpans(*copy), PoolTestSpans(*expected));
  kept.reset();
  EXPECT_EQ(PoolTestSpans(*copy), PoolTestSpans(*expected));
}

}  // namespace

namespace {

// Fills `pool` with `count` totals, kept in `held`; answers the first.
TSummary* PoolTestFill(TSummaryPool& pool, std::vector<TRef<TSummary>>& held, int count) {
  for (int n = 0; n < count; ++n) held.emplace_back(pool.Make(TTotal::ClassInfo()));
  return held.empty() ? nullptr : held.front().get();
}

// An emptied pool keeps its blocks for the next fill while no item of it
// lives on; the blocks a fill no longer reaches go at the next recycling.
TEST(SummaryPools, RecyclingKeepsTheBlocksOnlyWhenNoItemLivesOn) {
  TSummaryPool* pool = TSummaryPool::New();
  std::vector<TRef<TSummary>> held;
  const TSummary* first = PoolTestFill(*pool, held, 50000);
  const std::size_t reserved = pool->ReservedBytes();
  TRef<TSummary> survivor = held.back();
  held.clear();
  EXPECT_FALSE(pool->Recycle());
  survivor->SetName("still whole");
  EXPECT_EQ(survivor->Name(), "still whole");
  survivor.reset();
  ASSERT_TRUE(pool->Recycle());
  EXPECT_EQ(pool->ReservedBytes(), reserved);

  // The same fill again: the same memory, nothing fresh.
  EXPECT_EQ(PoolTestFill(*pool, held, 50000), first);
  EXPECT_EQ(pool->ReservedBytes(), reserved);
  for (const TRef<TSummary>& item : held) ASSERT_EQ(item->Hits(), 0u);
  held.clear();

  // A smaller fill, then a larger one than ever.
  ASSERT_TRUE(pool->Recycle());
  PoolTestFill(*pool, held, 20);  // within the first block
  held.clear();
  ASSERT_TRUE(pool->Recycle());
  EXPECT_LE(pool->ReservedBytes(), std::size_t{4096});
  PoolTestFill(*pool, held, 80000);
  EXPECT_GT(pool->ReservedBytes(), reserved);
  for (std::size_t n = 0; n < held.size(); ++n) held[n]->SetHits(n);
  for (std::size_t n = 0; n < held.size(); ++n) ASSERT_EQ(held[n]->Hits(), n);
  held.clear();
  pool->Release();
}

}  // namespace
