#include "model/summaries/StoredKeySums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "model/summaries/Resources.h"
#include "model/summaries/URLs.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/model/storage/StoredHits.h"

namespace {

// More distinct URLs than the first table holds, so that it grows twice.
constexpr int kWeekURLs = 7000;
constexpr int kWeekHits = 3 * kWeekURLs;
constexpr int32_t kWeekFirstDay = 45000;
constexpr const char* kCategories[] = {"", "Images", "News", "Images", "Scripts"};

// Hit `n` of a generated week: the first third of the hits meet each URL
// once, the rest come back to them in another order (keys counted before
// the table grew are met after it), with some bytes that carry a URL's
// 32-bit sums over, a few hits of a protocol the URLs do not count by key
// (their items are made in the middle of the keyed counting), and hosts and
// resources spelled in other capitals.
void FillWeekHit(THit& hit, int n) {
  hit.Clear();
  const int url = n < kWeekURLs ? n : (n * 7919) % kWeekURLs;
  hit.SetProtocol(n % 97 == 5 ? kProtocolSMTP : (url % 5 == 0 ? kProtocolHTTPS : kProtocolHTTP));
  hit.SetDateTime(kWeekFirstDay + n % 7 + (n % 80000) / 86400.0);
  hit.SetSource("user" + std::to_string(n % 13));
  hit.SetDestination((url % 11 == 3 ? "WWW.Host" : "www.host") + std::to_string(url % 300) +
                     ".example");
  hit.SetResource((url % 17 == 2 ? "/Page/" : "/page/") + std::to_string(url) + ".html");
  hit.SetBytesIn(url % 250 == 7 ? 4000000000u : static_cast<uint32_t>(100 + n % 1000));
  hit.SetBytesOut(static_cast<uint32_t>(n % 300));
  hit.SetDuration(static_cast<uint32_t>(n % 50));
}

// A URL item as text: its name, sums and the texts of its last hit.
std::vector<std::string> URLItemsOf(TSummaries& collection) {
  std::vector<std::string> items;
  collection.First();
  while (collection.More()) {
    auto* url = AdvCast<TURL>(collection.Next());
    if (!url) {
      items.push_back("(not a URL)");
      continue;
    }
    items.push_back(std::string(url->Name()) + " " + std::to_string(url->Hits()) + " " +
                    std::to_string(url->Incoming()) + " " + std::to_string(url->Outgoing()) +
                    " " + std::to_string(url->DownloadTime()) + " " +
                    std::to_string(url->Protocol()) + " " + std::string(url->Host()) + " " +
                    std::string(url->Resource()) + " " + std::string(url->Category()));
  }
  return items;
}

// A total item as text: its name and sums, in iteration order.
std::vector<std::string> TotalItemsOf(TSummaries& collection) {
  std::vector<std::string> items;
  collection.First();
  while (collection.More()) {
    auto* total = AdvCast<TTotal>(collection.Next());
    if (!total) {
      items.push_back("(not a total)");
      continue;
    }
    items.push_back(std::string(total->Name()) + " " + std::to_string(total->Hits()) + " " +
                    std::to_string(total->Incoming()) + " " + std::to_string(total->Outgoing()) +
                    " " + std::to_string(total->DownloadTime()));
  }
  return items;
}

class StoredKeySums : public ::testing::Test {
 protected:
  void SetUp() override {
    storage_ = stored_hits::WriteStorage(folder_ / "Week.Storage", kWeekHits,
                                         [](THit& hit, int64_t n) { FillWeekHit(hit, int(n)); });
  }

  // Every hit of the week, each given a category first (as a profiled run
  // does) and handed to `feed` with its number.
  template <class Feed>
  void Read(Feed&& feed) {
    storage_->Open();
    auto hit = MakeRef<TTalladorHit>();
    int n = 0;
    stored_hits::ReadStoredHits(*storage_, *hit, [&](THit& read) {
      read.SetCategory(kCategories[(n * 3) % 5]);
      feed(read, n++);
    });
    storage_->Close();
  }

  // The URLs of the week counted one hit at a time by their texts, as a
  // collection of plain hits would count them.
  std::vector<std::string> CountedByText() {
    auto urls = MakeRef<TURLs>();
    auto plain = MakeRef<THit>();
    urls->Prepare();
    Read([&](THit& read, int) {
      read.GetDestination();
      read.GetResource();
      plain->Assign(&read);
      urls->AddHit(*plain);
    });
    urls->Complete();
    return URLItemsOf(*urls);
  }

  volumes_testing::TTempFolder folder_;
  TRef<TStorage> storage_;
};

}  // namespace

// The stored hits counted by key apart from the items, then made into items
// at Complete, give the very items (same order), sums and last-hit texts as
// counting hit by hit; also when the items are read in the middle of the
// run, which settles the counts held so far.
TEST_F(StoredKeySums, URLsCountedByKeyEqualCountingHitByHit) {
  const std::vector<std::string> expected = CountedByText();
  ASSERT_GT(expected.size(), static_cast<std::size_t>(kWeekURLs) / 2);
  for (const int read_at : {-1, kWeekURLs + 5}) {
    SCOPED_TRACE(read_at < 0 ? "settled at Complete" : "read during the run");
    auto urls = MakeRef<TURLs>();
    urls->Prepare();
    int32_t count_then = -1;
    Read([&](THit& read, int n) {
      if (n == read_at) count_then = urls->GetCount();
      urls->AddHit(read);
    });
    urls->Complete();
    EXPECT_EQ(URLItemsOf(*urls), expected);
    if (read_at >= 0) { EXPECT_GT(count_then, 0); }
  }
}

// A resource dictionary of many small windows: each day read meets
// resources of every window, so the keys first counted go back and forth
// between windows, while the settling reads their texts window by window.
// URLs and resources still come out as counting hit by hit makes them.
TEST_F(StoredKeySums, KeysWhoseTextsLieInManyWindowsSettleAsCountedHitByHit) {
  storage_ = stored_hits::WriteStorage(
      folder_ / "Windows.Storage", kWeekHits,
      [](THit& hit, int64_t n) { FillWeekHit(hit, int(n)); }, 97);
  ASSERT_GT(storage_->Resources()->Total(), 50 * 97);
  // Each collection twice: counted by key, and by text from plain hits.
  TRef<TURLs> urls[2] = {MakeRef<TURLs>(), MakeRef<TURLs>()};
  TRef<TResources> resources[2] = {MakeRef<TResources>(), MakeRef<TResources>()};
  for (int by_text = 0; by_text < 2; ++by_text) {
    urls[by_text]->Prepare();
    resources[by_text]->Prepare();
  }
  auto plain = MakeRef<THit>();
  Read([&](THit& read, int) {
    urls[0]->AddHit(read);
    resources[0]->AddHit(read);
    read.GetDestination();
    read.GetResource();
    plain->Assign(&read);
    urls[1]->AddHit(*plain);
    resources[1]->AddHit(*plain);
  });
  for (int by_text = 0; by_text < 2; ++by_text) {
    urls[by_text]->Complete();
    resources[by_text]->Complete();
  }
  EXPECT_EQ(URLItemsOf(*urls[0]), URLItemsOf(*urls[1]));
  EXPECT_EQ(TotalItemsOf(*resources[0]), TotalItemsOf(*resources[1]));
}

// Sums past 32 bits move to 64-bit sums without losing a byte, whatever
// the order of the hits around the overflow.
TEST(StoredKeySumsTable, SumsOutgrowing32BitsAreKeptWhole) {
  constexpr uint64_t kShared = uint64_t{1} << 40;
  TStoredKeySums sums;
  auto hit = MakeRef<THit>();
  uint64_t incoming = 0;
  for (int n = 0; n < 5000; ++n) {
    const uint32_t bytes = n % 3 == 0 ? 3000000000u : static_cast<uint32_t>(n);
    hit->SetBytesIn(bytes);
    hit->SetBytesOut(1);
    hit->SetDuration(2);
    const uint64_t key = n % 4 == 0 ? kShared : static_cast<uint64_t>(n);
    if (key == kShared) incoming += bytes;
    sums.Count(key, 0, static_cast<uint16_t>(n % 7), *hit);
  }
  std::vector<uint64_t> keys;
  TTotalSums answer;
  sums.Drain([&](const TStoredKeySums::TEntry& entry, const TTotalSums& totals) {
    keys.push_back(entry.key);
    if (entry.key == kShared) {
      answer = totals;
      EXPECT_EQ(entry.mark, 4996 % 7);
    }
  });
  ASSERT_GT(keys.size(), 2u);
  EXPECT_EQ(keys[0], kShared);
  EXPECT_EQ(keys[1], 1u);
  EXPECT_EQ(answer.hits, 1250u);
  EXPECT_EQ(static_cast<uint64_t>(answer.incoming), incoming);
  EXPECT_EQ(answer.outgoing, 1250);
  EXPECT_EQ(answer.download_time, 2500);
  EXPECT_TRUE(sums.Empty());
}

// The resources of the week likewise: settled in the order first counted,
// after a first settling that made items the later keys meet again (in
// other capitals too).
TEST_F(StoredKeySums, ResourcesCountedByKeyEqualCountingHitByHit) {
  auto by_text = MakeRef<TResources>();
  auto plain = MakeRef<THit>();
  by_text->Prepare();
  Read([&](THit& read, int) {
    read.GetResource();
    plain->Assign(&read);
    by_text->AddHit(*plain);
  });
  by_text->Complete();
  const std::vector<std::string> expected = TotalItemsOf(*by_text);
  ASSERT_GT(expected.size(), static_cast<std::size_t>(kWeekURLs) / 2);
  for (const int read_at : {-1, 100, kWeekURLs + 5}) {
    SCOPED_TRACE(read_at);
    auto resources = MakeRef<TResources>();
    resources->Prepare();
    Read([&](THit& read, int n) {
      if (n == read_at) { EXPECT_GT(resources->GetCount(), 0); }
      resources->AddHit(read);
    });
    resources->Complete();
    EXPECT_EQ(TotalItemsOf(*resources), expected);
  }
}

// The week split between two copies (two workers, each with half of the
// hits), each counting by key, then the second merged into a copy of the
// first: every URL met on both holds the sums of all its hits, as counting
// the whole week hit by hit gives them. The items made while settling are
// whole items of their class: a copy of one and a renamed one keep the
// parts of the last hit.
TEST_F(StoredKeySums, URLsCountedByKeyOnTwoCopiesMergeIntoTheWholeWeek) {
  // Name and sums only: the last hit of a URL met on both halves is the
  // second's, while the merge keeps the first's texts.
  auto sums_by_name = [](const std::vector<std::string>& items) {
    std::vector<std::string> sums;
    for (const std::string& item : items) {
      std::size_t end = 0;
      for (int field = 0; field < 5; ++field) end = item.find(' ', end + 1);
      sums.push_back(item.substr(0, end));
    }
    std::sort(sums.begin(), sums.end());
    return sums;
  };
  const std::vector<std::string> expected = sums_by_name(CountedByText());
  auto first = MakeRef<TURLs>();
  auto second = MakeRef<TURLs>();
  first->Prepare();
  second->Prepare();
  Read([&](THit& read, int n) { (n < kWeekHits / 2 ? first : second)->AddHit(read); });
  first->Complete();
  second->Complete();
  ASSERT_GT(first->GetCount(), 0);
  ASSERT_GT(second->GetCount(), 0);
  auto merged = MakeRef<TURLs>();
  merged->Assign(first.get());
  merged->Merge(*second);
  EXPECT_EQ(sums_by_name(URLItemsOf(*merged)), expected);
  EXPECT_GT(URLItemsOf(*first).size() + URLItemsOf(*second).size(), expected.size())
      << "some URLs are met on both halves";

  // The first half's items, as settled, against their copies in the merge.
  first->First();
  int checked = 0;
  while (first->More()) {
    auto* url = AdvCast<TURL>(first->Next());
    ASSERT_NE(url, nullptr);
    auto* copy = AdvCast<TURL>(merged->Get(url->Name()));
    ASSERT_NE(copy, nullptr) << url->Name();
    EXPECT_EQ(copy->Host(), url->Host());
    EXPECT_EQ(copy->Resource(), url->Resource());
    EXPECT_EQ(copy->Category(), url->Category());
    EXPECT_EQ(copy->Protocol(), url->Protocol());
    EXPECT_EQ(copy->HashCode(), url->HashCode());
    if (++checked % 97 != 0) continue;
    const std::string host(url->Host());
    const std::string resource(url->Resource());
    const std::string name(url->Name());
    url->SetName("http://renamed.example/elsewhere");
    EXPECT_EQ(url->Host(), host);
    EXPECT_EQ(url->Resource(), resource);
    EXPECT_EQ(url->HashCode(), TSummaryHash::HashOf("http://renamed.example/elsewhere"));
    url->SetName(name);
    EXPECT_EQ(url->HashCode(), TSummaryHash::HashOf(name));
  }
  EXPECT_GT(checked, 1000);
}

namespace {

// A drained entry as text: key, table, mark, last hit and the full sums.
std::vector<std::string> DrainedEntriesOf(TStoredKeySums& sums) {
  std::vector<std::string> entries;
  sums.Drain([&](const TStoredKeySums::TEntry& entry, const TTotalSums& totals) {
    entries.push_back(std::to_string(entry.key) + " " + std::to_string(entry.table) + " " +
                      std::to_string(entry.mark) + " " + std::to_string(entry.last) + " " +
                      std::to_string(totals.hits) + " " + std::to_string(totals.incoming) + " " +
                      std::to_string(totals.outgoing) + " " +
                      std::to_string(totals.download_time));
  });
  return entries;
}

}  // namespace

// Entries found through the dense array are those the slot table finds:
// the same keys in the same order with the same sums, marks and last hits,
// for keys of one index under several tables and high bits, the largest
// index, indexes past the count, sums carried past 32 bits, a dense array
// made at the first batch or after the table grew, and keys counted again
// after a Drain.
TEST(StoredKeySumsTable, DenseIndexesFindTheEntriesOfTheSlotTable) {
  struct DenseKeysCase {
    const char* name;
    uint32_t dense_count;
    bool urls;  // host in the high bits and a protocol table, or a bare index
  };
  const DenseKeysCase cases[] = {
      {"resources, array from the start", 1000, false},
      {"resources, array after growing", 80000, false},
      {"URLs, array after growing", 80000, true},
  };
  constexpr int kDenseHits = 60000;
  for (const DenseKeysCase& test : cases) {
    SCOPED_TRACE(test.name);
    TStoredKeySums hashed;
    TStoredKeySums dense;
    dense.SetDenseCount(test.dense_count);
    auto hit = MakeRef<THit>();
    for (int round = 0; round < 2; ++round) {
      for (int n = 0; n < kDenseHits; ++n) {
        // The indexes in turn, then drawn again; now and then the largest,
        // one past the count or the empty index.
        const uint32_t drawn = n < int(test.dense_count)
                                   ? static_cast<uint32_t>(n)
                                   : static_cast<uint32_t>((static_cast<uint64_t>(n) * 7919) % test.dense_count);
        const uint32_t index = n % 101 == 0   ? test.dense_count + uint32_t(n % 7)
                               : n % 103 == 0 ? UINT32_MAX
                               : n % 97 == 0  ? test.dense_count - 1
                                              : drawn;
        const uint64_t host = test.urls ? uint64_t(n % 3 == 0 ? index % 5 : 1) << 32 : 0;
        const uint8_t table = test.urls ? static_cast<uint8_t>(n % 4 == 0 ? 2 : 1) : 0;
        hit->SetBytesIn(index % 211 == 9 ? 4000000000u : static_cast<uint32_t>(n % 1000));
        hit->SetBytesOut(static_cast<uint32_t>(n % 300));
        hit->SetDuration(static_cast<uint32_t>(n % 50));
        const auto mark = static_cast<uint16_t>(n % 9);
        hashed.Count(host | index, table, mark, *hit);
        dense.Count(host | index, table, mark, *hit);
      }
      SCOPED_TRACE(round);
      const std::vector<std::string> expected = DrainedEntriesOf(hashed);
      ASSERT_GT(expected.size(), std::size_t{test.dense_count} / 2);
      EXPECT_EQ(DrainedEntriesOf(dense), expected);
      EXPECT_TRUE(dense.Empty());
    }
  }
}
