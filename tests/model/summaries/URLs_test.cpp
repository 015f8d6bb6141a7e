/*
 * Checks the collection that counts hits by full URL, from its class answers to its group names,
 * filters and stored texts. Most tests feed a list of short hit records through FeedURLs, which
 * turns them into hits and returns the completed collection; the items are then looked up by URL
 * or walked. The later tests look at the host and resource an item remembers from its last hit,
 * which must stay right whatever the item's name is. The last one skips the hits and adds ready
 * sums straight to an item.
 */
#include "model/summaries/URLs.h"

#include <gtest/gtest.h>

#include <string>

#include "model/hits/Hits.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/StringAliases.h"
#include "tests/model/summaries/SummaryViewsTesting.h"

namespace {

// The fields of a hit that differ between cases; FeedURLs gives every hit the same category,
// "News".
struct TURLHit {
  uint8_t protocol;
  const char* host;
  const char* resource;
  uint32_t bytes_in;
  uint32_t bytes_out;
  uint32_t duration;
};

// Feeds the hits in the order given, which matters because an item remembers the parts of its last
// one. Prepare comes before the first hit and Complete after the last, so the caller gets a
// finished collection.
TRef<TURLs> FeedURLs(const std::vector<TURLHit>& hits) {
  auto urls = MakeRef<TURLs>();
  auto hit = MakeRef<THit>();
  urls->Prepare();
  for (const TURLHit& fields : hits) {
    // One hit object serves all records, so it is cleared to keep a field of the previous record
    // from leaking into the next.
    hit->Clear();
    hit->SetProtocol(fields.protocol);
    hit->SetDestination(fields.host);
    hit->SetResource(fields.resource);
    hit->SetCategory("News");
    hit->SetBytesIn(fields.bytes_in);
    hit->SetBytesOut(fields.bytes_out);
    hit->SetDuration(fields.duration);
    urls->AddHit(*hit);
  }
  urls->Complete();
  return urls;
}

}  // namespace

TEST(URLs, ClassAnswers) {
  EXPECT_EQ(TURLs::DefaultName(), "URLs");
  EXPECT_EQ(TURLs::ProtocolMask(), 345u);
  EXPECT_STREQ(TURLs::DefaultDescription(), "Activity by full URL accessed");
  EXPECT_FALSE(TURLs::ShownByDefault());
  EXPECT_TRUE(TURLs::IsDetail());
  // Compares addresses: both calls must give the very same class object, not just an equal one.
  EXPECT_EQ(&TURLs::ItemClass(), &TURL::ClassInfo());
  auto urls = MakeRef<TURLs>();
  // A new collection takes its name and description from the defaults of its class.
  EXPECT_EQ(urls->Name(), "URLs");
  EXPECT_EQ(urls->Description(), "Activity by full URL accessed");
}

TEST(URLs, CountsByFullURLWithTheSumsOfTheHits) {
  auto urls = FeedURLs({{kProtocolHTTP, "www.example.com", "/a", 100, 10, 5},
                        {kProtocolHTTP, "www.example.com", "/a", 200, 10, 5},
                        {kProtocolHTTP, "www.example.com", "/a", 300, 10, 0},
                        {kProtocolHTTPS, "www.example.com", "/a", 1, 1, 1}});
  // The protocol is part of the key: three http hits make one item and the https hit of the same
  // host and resource makes another.
  EXPECT_EQ(urls->GetCount(), 2);
  // The collection's own hit count stays zero while its items carry the hits; TotalHits below
  // gives 3 + 1 = 4.
  EXPECT_EQ(urls->Hits(), 0u);
  auto* plain = static_cast<TURL*>(urls->Get("http://www.example.com/a"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Hits(), 3u);
  // The sums over the three http hits: 100 + 200 + 300 = 600 in, 3 * 10 = 30 out, 5 + 5 + 0 = 10
  // of duration, and 600 + 30 = 630 transferred.
  EXPECT_EQ(plain->Incoming(), 600);
  EXPECT_EQ(plain->Outgoing(), 30);
  EXPECT_EQ(plain->DownloadTime(), 10);
  EXPECT_EQ(plain->GetTransferred(), 630);
  EXPECT_EQ(plain->Host(), "www.example.com");
  EXPECT_EQ(plain->Resource(), "/a");
  EXPECT_EQ(plain->Category(), "News");
  EXPECT_EQ(plain->GetFullText(), "http://www.example.com/a");
  ASSERT_NE(urls->Get("https://www.example.com/a"), nullptr);
  EXPECT_EQ(urls->TotalHits(), 4u);

  auto primaries = MakeRef<TPrimaries>();
  primaries->Build(*urls);
  primaries->SetupColumns();
  primaries->First();
  // The http item wins with 3 hits against 1.
  EXPECT_EQ(primaries->GetText(0), "Most accessed url by hits");
  EXPECT_EQ(primaries->GetText(1), "http://www.example.com/a");
}

TEST(URLs, GroupNameReplacesTheHostByItsGroup) {
  auto urls = FeedURLs({{kProtocolHTTP, "www.example.com", "/index.html", 1, 1, 1},
                        {kProtocolFTP, "files.other.org", "/pub", 1, 1, 1}});
  auto catalogue = MakeRef<TCatalogue>();
  auto* sites = static_cast<TGroupAliases*>(catalogue->ForceGroupPlain("Sitenames"));
  static_cast<TStringAlias*>(sites->ForceByName("Example"))->AddPattern("*.example.com");
  auto access = MakeRef<TGroupAccess>();
  access->SetCatalogue(catalogue.get());
  access->SetFile(sites);
  // The access gets its catalogue and its alias file before it is opened, and is closed once the
  // names are read.
  access->Open();
  EXPECT_EQ(urls->Get("http://www.example.com/index.html")->GetGroupName(*access),
            "http://Example/index.html");
  EXPECT_EQ(urls->Get("ftp://files.other.org/pub")->GetGroupName(*access),
            "ftp://files.other.org/pub");
  access->Close();
}

TEST(URLs, FiltersKeepTheHitsOfTheirURLs) {
  auto urls = FeedURLs({{kProtocolHTTP, "a.example", "/x", 1, 1, 1},
                        {kProtocolHTTP, "b.example", "/y", 1, 1, 1},
                        {kProtocolHTTP, "c.example", "/z", 1, 1, 1}});
  // A filter can be made from one item or from a list of items; the list's filter accepts a hit
  // that matches either of its two URLs.
  TRef<TFilter> one = urls->Filter(*urls->Get("http://a.example/x"));
  auto list = MakeRef<TAdvList>();
  list->Add(AdvLink(urls->Get("http://b.example/y")));
  list->Add(AdvLink(urls->Get("http://c.example/z")));
  TRef<TFilter> two = urls->Filter(*list);
  EXPECT_TRUE(one->HasHitText());

  auto hit = MakeRef<THit>();
  hit->Clear();
  hit->SetProtocol(kProtocolHTTP);
  hit->SetDestination("c.example");
  hit->SetResource("/z");
  EXPECT_FALSE(one->Accepts(*hit));
  EXPECT_TRUE(two->Accepts(*hit));
  std::string key;
  two->GetHitText(*hit, key);
  // The text a filter compares is the full URL built from the hit's protocol, host and resource,
  // the same form as the item names.
  EXPECT_EQ(key, "http://c.example/z");
  // The same hit now carries the first URL, so the two answers swap.
  hit->SetDestination("a.example");
  hit->SetResource("/x");
  EXPECT_TRUE(one->Accepts(*hit));
  EXPECT_FALSE(two->Accepts(*hit));
}

// An item reads its last hit's host and resource from its name where the
// name ends with them, and keeps them apart where it does not (a key that
// differs from the name in case, a protocol whose URL leaves the resource
// out, a name changed later): every way, the texts are those of the last
// hit, in the item, in a copy of it and after a rename.
TEST(URLs, LastHitPartsHoldWhetherOrNotTheNameEndsWithThem) {
  // The host and resource expected are those of the last hit in the list; a null url leaves the
  // item's name unchecked.
  struct TCase {
    const char* trace;
    std::vector<TURLHit> hits;
    const char* url;
    const char* host;
    const char* resource;
  };
  // In the second case the name keeps the spelling of the first hit, /Docs/A.html, while the parts
  // follow the last, /docs/a.html. The third returns to the first spelling, so the parts match the
  // end of the name again.
  const TCase cases[] = {
      {"the name's own parts", {{kProtocolHTTP, "www.example.com", "/docs/a.html", 1, 1, 1}},
       "http://www.example.com/docs/a.html", "www.example.com", "/docs/a.html"},
      {"a later key in other case",
       {{kProtocolHTTP, "www.example.com", "/Docs/A.html", 1, 1, 1},
        {kProtocolHTTP, "WWW.Example.com", "/docs/a.html", 1, 1, 1}},
       "http://www.example.com/Docs/A.html", "WWW.Example.com", "/docs/a.html"},
      {"back to the name's case",
       {{kProtocolHTTP, "www.example.com", "/a", 1, 1, 1},
        {kProtocolHTTP, "WWW.EXAMPLE.COM", "/A", 1, 1, 1},
        {kProtocolHTTP, "www.example.com", "/a", 1, 1, 1}},
       "http://www.example.com/a", "www.example.com", "/a"},
      {"a URL without its resource", {{kProtocolDNS, "resolver.example", "query", 1, 1, 1}},
       nullptr, "resolver.example", "query"},
      {"no parts", {{kProtocolHTTP, "", "", 1, 1, 1}}, "http://", "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.trace);
    TRef<TURLs> urls = FeedURLs(c.hits);
    // Keys that differ only in case count as one URL, so every case ends with a single item.
    ASSERT_EQ(urls->GetCount(), 1);
    urls->First();
    auto* url = static_cast<TURL*>(urls->Next());
    if (c.url) {
      EXPECT_EQ(url->Name(), c.url);
    }
    EXPECT_EQ(url->Hits(), c.hits.size());
    // The copy starts with an empty name, so everything checked in it below has come through
    // Assign.
    TRef<TSummary> copy = TSummary::Create(TURL::ClassInfo(), "");
    copy->Assign(url);
    for (TURL* item : {url, static_cast<TURL*>(copy.get())}) {
      EXPECT_EQ(item->Host(), c.host);
      EXPECT_EQ(item->Resource(), c.resource);
      EXPECT_EQ(item->Category(), "News");
      EXPECT_EQ(item->Protocol(), c.hits.back().protocol);
    }
    // A new name keeps the last hit's parts.
    const std::string name(url->Name());
    // The new name ends with none of the cases' non-empty parts, so these can no longer be read
    // from it.
    url->SetName("http://renamed.example/elsewhere");
    EXPECT_EQ(url->Host(), c.host);
    EXPECT_EQ(url->Resource(), c.resource);
    // Copies once more, now from an item whose parts and name disagree.
    copy->Assign(url);
    EXPECT_EQ(static_cast<TURL&>(*copy).Host(), c.host);
    EXPECT_EQ(static_cast<TURL&>(*copy).Resource(), c.resource);
    url->SetName(name);
  }
}

// Parts too long to be read from the name by their sizes are kept apart,
// and a settling's later count with parts the name ends with reads them
// from the name again.
TEST(URLs, LongPartsCountedApartAreKeptWhole) {
  // The resource is 70001 characters long, the slash included.
  const std::string resource = "/" + std::string(70000, 'r');
  const std::string url = "http://h.example" + resource;
  TRef<TSummary> item = TSummary::Create(TURL::ClassInfo(), url);
  auto& counted = static_cast<TURL&>(*item);
  // The first of the sums is the hit count, here 2. The last two arguments order the counts: the
  // settling, then the place of the hit within it.
  counted.AddCounted(TTotalSums{2, 10, 20, 30}, kProtocolHTTP, "h.example", resource, "Long", 1, 5);
  EXPECT_EQ(counted.Host(), "h.example");
  EXPECT_EQ(counted.Resource(), resource);
  EXPECT_EQ(counted.Category(), "Long");
  EXPECT_EQ(counted.Hits(), 2u);
  // Place 4 of settling 1 comes before place 5 already counted, so the hits are added but the
  // remembered parts stay.
  counted.AddCounted(TTotalSums{1, 1, 1, 1}, kProtocolHTTP, "H.EXAMPLE", "/R", "Short", 1, 4);
  EXPECT_EQ(counted.Resource(), resource) << "an earlier hit of the settling";
  // The name ends with these (all of the long resource's letters).
  counted.AddCounted(TTotalSums{1, 1, 1, 1}, kProtocolHTTPS, "rrrrr", resource.substr(60000), "", 2, 1);
  // Settling 2 is later than settling 1, so its parts replace the old ones although its place is
  // only 1. The resource is the last 70001 - 60000 = 10001 letters of the long one.
  EXPECT_EQ(counted.Host(), "rrrrr");
  EXPECT_EQ(counted.Resource(), resource.substr(60000));
  EXPECT_EQ(counted.Protocol(), kProtocolHTTPS);
  // All three counts add their hits, 2 + 1 + 1, whether or not their parts were taken.
  EXPECT_EQ(counted.Hits(), 4u);
}
