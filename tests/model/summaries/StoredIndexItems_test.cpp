#include "model/summaries/StoredIndexItems.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/objects/AsciiCase.h"
#include "model/summaries/DomainDimensions.h"
#include "model/summaries/InternetUsers.h"
#include "model/summaries/Queries.h"
#include "model/summaries/Resources.h"
#include "model/summaries/Senders.h"
#include "model/summaries/URLs.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/model/storage/StoredHits.h"

namespace {

constexpr int32_t kIndexedHitsDay = 45000;
constexpr int kIndexedHits = 240;

// Hit `n`: sites and resources whose texts differ only in case (a storage
// keeps the first it meets), queries mostly empty, and mail among the web.
// A `shouted` log meets the capitals first.
void FillIndexedHit(THit& hit, int n, bool shouted) {
  static const char* kHosts[] = {"www.alpha.example", "WWW.Alpha.example", "www.beta.org",
                                 "ftp.gamma.net"};
  static const char* kShoutedHosts[] = {"WWW.Alpha.example", "www.alpha.example", "www.beta.org",
                                        "ftp.gamma.net"};
  static const char* kResources[] = {"/index.html", "/Index.html", "/a/b.gif", "/A/B.GIF", "/"};
  hit.Clear();
  const bool mail = n % 9 == 4;
  hit.SetProtocol(mail ? kProtocolSMTP : (n % 7 == 3 ? kProtocolHTTPS : kProtocolHTTP));
  hit.SetDateTime(kIndexedHitsDay + (8 * 3600 + n * 11) / 86400.0);
  hit.SetSource(n % 5 == 0 ? "User" + std::to_string(n % 3) : "user" + std::to_string(n % 3));
  if (mail) {
    hit.SetDestination(n % 2 ? "Boss@corp.example" : "boss@corp.example");
    hit.SetResource("plans");
  } else {
    // The table is chosen before it is indexed: GCC 12's -fsanitize=undefined
    // (the sanitizer build) evaluates the index of `(c ? a : b)[i]` in one
    // branch only and reads it uninitialised in the other.
    const char* const* hosts = shouted ? kShoutedHosts : kHosts;
    hit.SetDestination(hosts[(n / 2) % 4]);
    hit.SetResource(kResources[(n / 3) % 5]);
    if (n % 4 == 1) hit.SetQuery(n % 8 == 1 ? "q=Word" : "q=word");
  }
  hit.SetBytesIn(static_cast<uint32_t>(10 + n));
  hit.SetBytesOut(static_cast<uint32_t>(100 + 3 * n));
  hit.SetDuration(static_cast<uint32_t>(n % 6));
}

// The items of a collection as text, in the collection's order; a URL's
// item with the host and resource of its last hit.
std::vector<std::string> ItemsOf(TSummaries& collection) {
  std::vector<std::string> items;
  collection.First();
  while (collection.More()) {
    TSummary* item = collection.Next();
    std::string text = std::string(item->Name()) + " " + std::to_string(item->Hits());
    if (auto* total = AdvCast<TTotal>(item)) {
      text += " " + std::to_string(total->Incoming()) + " " + std::to_string(total->Outgoing()) +
              " " + std::to_string(total->DownloadTime());
    }
    if (auto* url = AdvCast<TURL>(item)) {
      text += " " + std::string(url->Host()) + " " + std::string(url->Resource());
    }
    items.push_back(text);
  }
  return items;
}

class StoredIndexItems : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const bool shouted : {false, true}) {
      storages_.push_back(stored_hits::WriteStorage(
          folder_ / (shouted ? "Shouted.Storage" : "Indexed.Storage"), kIndexedHits,
          [&](THit& hit, int64_t n) { FillIndexedHit(hit, static_cast<int>(n), shouted); }));
    }
  }

  // Every hit of the storages as they hand them back to `feed`, the
  // storages one after the other in one run of the collection.
  template <class Feed>
  std::vector<std::string> Count(TSummaries& collection, bool filtered, int storages, Feed&& feed) {
    collection.SetStorage(storages_[0].get());
    collection.SetFiltered(filtered);
    collection.Prepare();
    for (int i = 0; i < storages; ++i) {
      TStorage& storage = *storages_[static_cast<std::size_t>(i)];
      storage.Open();
      auto hit = MakeRef<TTalladorHit>();
      stored_hits::ReadStoredHits(storage, *hit, feed);
      storage.Close();
    }
    collection.Complete();
    return ItemsOf(collection);
  }

  // Counted by stored index: the hits as read, bound to their storage.
  std::vector<std::string> CountStored(TSummaries& collection, bool filtered, int storages = 1) {
    return Count(collection, filtered, storages, [&](THit& read) { collection.AddHit(read); });
  }

  // Counted by text: each hit copied into a plain hit holding its texts.
  std::vector<std::string> CountByText(TSummaries& collection, bool filtered, int storages = 1) {
    auto plain = MakeRef<THit>();
    return Count(collection, filtered, storages, [&](THit& read) {
      read.GetSource();
      read.GetDestination();
      read.GetResource();
      read.GetQuery();
      plain->Assign(&read);
      collection.AddHit(*plain);
    });
  }

  volumes_testing::TTempFolder folder_;
  std::vector<TRef<TStorage>> storages_;
};

}  // namespace

// Counting by stored index (a flat array for a collection of every hit, an
// open table for a filtered one) makes the very items counting by text
// makes, with the same sums and, for URLs, the texts of the last hit.
TEST_F(StoredIndexItems, CountingByIndexMakesTheItemsCountingByTextMakes) {
  using TMaker = TRef<TSummaries> (*)();
  const std::vector<std::pair<const char*, TMaker>> classes = {
      {"URLs", [] { return TRef<TSummaries>(MakeRef<TURLs>().release()); }},
      {"resources", [] { return TRef<TSummaries>(MakeRef<TResources>().release()); }},
      {"queries", [] { return TRef<TSummaries>(MakeRef<TQueries>().release()); }},
      {"internet users", [] { return TRef<TSummaries>(MakeRef<TInternetUsers>().release()); }},
      {"suffixes", [] { return TRef<TSummaries>(MakeRef<TSuffixes>().release()); }},
      {"senders", [] { return TRef<TSummaries>(MakeRef<TSenders>().release()); }}};
  for (const auto& [name, make] : classes) {
    for (const bool filtered : {false, true}) {
      SCOPED_TRACE(std::string(name) + (filtered ? " filtered" : " unfiltered"));
      TRef<TSummaries> by_text = make();
      TRef<TSummaries> stored = make();
      const std::vector<std::string> expected = CountByText(*by_text, filtered, 2);
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(CountStored(*stored, filtered, 2), expected);
    }
  }
}

// A second storage in the same run names the same URL with other capitals
// at the same indexes: its hits leave their own texts in the URL's item.
// A second run over the same collection counts afresh.
TEST_F(StoredIndexItems, URLsKeepTheTextsOfTheLastHitWhateverItsStorage) {
  auto urls = MakeRef<TURLs>();
  const std::vector<std::string> both = CountStored(*urls, false, 2);
  auto by_text = MakeRef<TURLs>();
  EXPECT_EQ(CountByText(*by_text, false, 2), both);
  auto* alpha = static_cast<TURL*>(urls->Get("http://www.alpha.example/"));
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->Host(), "WWW.Alpha.example");
  urls->Reset();
  const std::vector<std::string> first = CountStored(*urls, false);
  alpha = static_cast<TURL*>(urls->Get("http://www.alpha.example/"));
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->Host(), "www.alpha.example");
  by_text->Reset();
  EXPECT_EQ(CountByText(*by_text, false), first);
}

// The storages read back hold the very hits the fixture made, in order: the
// texts each spelled as the storage first met them, the numbers as made.
TEST_F(StoredIndexItems, TheStoragesHoldTheHitsWritten) {
  const auto texts_of = [](THit& hit) {
    std::string text = std::to_string(hit.Protocol()) + " " + std::string(hit.GetSource()) +
                       " " + std::string(hit.GetDestination()) + " " +
                       std::string(hit.GetResource()) + " " + std::string(hit.GetQuery()) + " " +
                       std::to_string(hit.BytesIn()) + " " + std::to_string(hit.BytesOut()) + " " +
                       std::to_string(hit.Duration());
    for (char& c : text) c = AsciiLower(c);
    return text;
  };
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(s == 0 ? "first storage" : "shouted storage");
    std::vector<std::string> made;
    auto want = MakeRef<THit>();
    for (int n = 0; n < kIndexedHits; ++n) {
      FillIndexedHit(*want, n, s == 1);
      made.push_back(texts_of(*want));
    }
    std::vector<std::string> read;
    TStorage& storage = *storages_[static_cast<std::size_t>(s)];
    storage.Open();
    auto hit = MakeRef<TTalladorHit>();
    stored_hits::ReadStoredHits(storage, *hit, [&](THit& h) { read.push_back(texts_of(h)); });
    storage.Close();
    EXPECT_EQ(read, made);
  }
}
