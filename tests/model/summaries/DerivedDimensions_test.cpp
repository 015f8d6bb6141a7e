/*
 * Checks collections whose items come from other collections, the filters that go with them, and
 * the profile categories. Website domains, sender domains and suffixes are rebuilt by MergeFrom,
 * which sums the items of a source collection under a shorter key. Suffixes can also be fed hits
 * directly, and both ways must agree. Categories are fed hits between Prepare and Complete and
 * take their starting items from the profiles in the context.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/selection/Profiles.h"
#include "model/summaries/Categories.h"
#include "model/summaries/DomainDimensions.h"
#include "model/storage/Storages.h"
#include "model/summaries/Senders.h"
#include "model/summaries/Sites.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/summaries/SummaryPrinter.h"
#include "tests/model/summaries/SummaryTesting.h"

namespace {

// Clears the whole hit first, so a date, an index or a category must be set after this call. With
// the defaults, n hits add up to in=10n and out=n.
void FillText(THit& hit, const char* source, const char* destination, uint32_t bytes_in = 10) {
  hit.Clear();
  hit.SetSource(source);
  hit.SetDestination(destination);
  hit.SetBytesIn(bytes_in);
  hit.SetBytesOut(1);
}

}  // namespace

TEST(DerivedDimensions, DomainsSumTheirSourceItems) {
  auto sites = MakeRef<TTestSites>();
  FeedHits(*sites, {{"u", "www.example.com", 0, 100, 10, 1, 1},
                    {"u", "mail.example.com", 0, 200, 20, 2, 1},
                    {"u", "www.shop.co.uk", 0, 5, 1, 0, 1},
                    {"u", "10.0.0.1", 0, 7, 0, 0, 1}});
  auto domains = MakeRef<TWebsiteDomains>();
  domains->Force("stale.org")->SetHits(9);  // a rebuild starts afresh
  domains->MergeFrom(*sites);
  EXPECT_EQ(PrintSummary(*domains),
            "Website Domains hits=0\n"
            "  10.0.0.1 hits=1 in=7 out=0 time=0\n"
            "  example.com hits=2 in=300 out=30 time=3\n"
            "  shop.co.uk hits=1 in=5 out=1 time=0\n");
  EXPECT_FALSE(domains->IsHitFed());
  EXPECT_EQ(domains->GetSourceName(), "Sites");

  // Suffixes come from a sites collection only.
  auto suffixes = MakeRef<TSuffixes>();
  suffixes->Force("com");
  // The item forced above must go as well: the merge empties the collection even though it takes
  // nothing from this TTestSites. A later test shows a TSites being accepted.
  suffixes->MergeFrom(*sites);
  EXPECT_EQ(suffixes->GetCount(), 0);

  auto senders = MakeRef<TSenders>();
  auto hit = MakeRef<THit>();
  // The name root has no @ and must be kept whole as its own domain, not dropped.
  for (const char* sender : {"ann@a.org", "bob@a.org", "cy@b.net", "root"}) {
    FillText(*hit, sender, "x@y.z");
    senders->AddHit(*hit);
  }
  auto sender_domains = MakeRef<TSenderDomains>();
  sender_domains->MergeFrom(*senders);
  EXPECT_EQ(PrintSummary(*sender_domains),
            "Sender Domains hits=0\n"
            "  a.org hits=2 in=20 out=2 time=0\n"
            "  b.net hits=1 in=10 out=1 time=0\n"
            "  root hits=1 in=10 out=1 time=0\n");
}

TEST(DerivedDimensions, DomainFiltersTestTheKeyOfTheHit) {
  auto hit = MakeRef<THit>();
  // Serves only to carry the key by name to Filter, and is renamed for each case.
  auto item = MakeRef<TTotal>();
  struct Case {
    const char* what;
    const char* key;
    TRef<TSummaries> collection;
    const char* source;
    const char* destination;
    bool accepted;
    // The text is the key as the hit spells it: "Example.com" is returned although the filter
    // holds "example.com", and the two still match.
    const char* hit_text;
  } cases[] = {
      {"website domain", "example.com", MakeRef<TWebsiteDomains>(), "u", "www.Example.com", true,
       "Example.com"},
      {"website domain, another", "example.com", MakeRef<TWebsiteDomains>(), "u", "example.org",
       false, "example.org"},
      {"sender domain", "a.org", MakeRef<TSenderDomains>(), "ann@A.org", "x@b.net", true,
       "A.org"},
      {"recipient domain", "a.org", MakeRef<TRecipientDomains>(), "ann@a.org", "x@b.net", false,
       "b.net"},
      {"suffix", "uk", MakeRef<TSuffixes>(), "u", "www.shop.co.uk", true, "uk"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    item->SetName(c.key);
    TRef<TFilter> filter = c.collection->Filter(*item);
    FillText(*hit, c.source, c.destination);
    // In the recipient case the key equals the sender's domain, so a filter that read the wrong
    // side of the hit would accept it. A rejected hit must still give its text below.
    EXPECT_EQ(filter->Accepts(*hit), c.accepted);
    ASSERT_TRUE(filter->HasHitText());
    std::string text;
    filter->GetHitText(*hit, text);
    EXPECT_EQ(text, c.hit_text);
  }
}

TEST(DerivedDimensions, SuffixesFromSitesEqualTheDirectFeed) {
  TRecordingContext context;
  auto storage = MakeRef<TStorage>();
  storage->Destinations()->BeginUpdate();
  const std::vector<const char*> destinations = {"www.a.com", "b.com", "c.de", "www.a.com", "d.co.uk"};
  std::vector<uint32_t> indexes;
  for (const char* destination : destinations) {
    indexes.push_back(static_cast<uint32_t>(storage->Destinations()->Intern(destination)));
  }
  auto sites = MakeRef<TSites>();
  sites->SetStorage(storage.get());
  sites->Prepare();
  auto direct = MakeRef<TSuffixes>();
  auto hit = MakeRef<THit>();
  for (std::size_t i = 0; i < destinations.size(); ++i) {
    FillText(*hit, "u", destinations[i]);
    hit->SetDateTime(45000.5);
    // Set after FillText, which clears the hit, and taken from the same position as the
    // destination's name.
    hit->Block().DestinationIndex = indexes[i];
    sites->AddHit(*hit);
    // The same hit goes to both collections, so any difference between them comes from the way the
    // suffixes were made.
    direct->AddHit(*hit);
  }
  // The sites are completed before the suffixes are merged from them.
  sites->Complete();
  auto derived = MakeRef<TSuffixes>();
  derived->MergeFrom(*sites);
  EXPECT_EQ(PrintSummary(*derived), PrintSummary(*direct));
  // The fixed text guards against both ways being wrong alike, which the comparison above could
  // not reveal.
  EXPECT_EQ(PrintSummary(*direct),
            "Domain Suffixes hits=0\n"
            "  com hits=3 in=30 out=3 time=0\n"
            "  de hits=1 in=10 out=1 time=0\n"
            "  uk hits=1 in=10 out=1 time=0\n");
}

TEST(DerivedDimensions, CategoriesHoldEveryProfileUntilComplete) {
  TRecordingContext context;
  auto profiles = MakeRef<TProfiles>();
  for (const char* name : {"News", "Sport"}) {
    auto profile = MakeRef<TProfile>();
    profile->SetName(name);
    // The local reference is given up here, so the profile is handed over to the list.
    profiles->Add(profile.release());
  }
  context.profiles = profiles.get();
  auto categories = MakeRef<TCategories>();
  EXPECT_EQ(categories->Name(), "Profiles");
  // The profiles must be in the context by now, since Prepare makes an item without hits for each
  // of them and one named Miscellaneous.
  categories->Prepare();
  EXPECT_EQ(PrintSummary(*categories),
            "Profiles hits=0\n"
            "  Miscellaneous hits=0 in=0 out=0 time=0\n"
            "  News hits=0 in=0 out=0 time=0\n"
            "  Sport hits=0 in=0 out=0 time=0\n");
  auto hit = MakeRef<THit>();
  FillText(*hit, "u", "news.example.com");
  // The lower case spelling must count in the existing News item and not make a second one.
  hit->SetCategory("news");
  categories->AddHit(*hit);
  categories->Complete();
  // Complete drops the items that got no hits, here Sport and Miscellaneous.
  EXPECT_EQ(PrintSummary(*categories),
            "Profiles hits=0\n"
            "  News hits=1 in=10 out=1 time=0\n");

  TRef<TFilter> filter = categories->Filter(*categories->Get("News"));
  EXPECT_TRUE(filter->Accepts(*hit));
  hit->SetCategory("Sport");
  EXPECT_FALSE(filter->Accepts(*hit));
}

// More categories than the collection keeps at hand, met in turn and in
// other capitals: each hit still counts in the item of its category's name
// (named as first met), and a second run counts afresh.
TEST(DerivedDimensions, CategoriesCountEveryHitWhateverTheOrderOfTheirNames) {
  TRecordingContext context;
  // The list is empty, so every profile item expected below has to be made by the hits themselves.
  auto profiles = MakeRef<TProfiles>();
  context.profiles = profiles.get();
  auto categories = MakeRef<TCategories>();
  auto hit = MakeRef<THit>();
  FillText(*hit, "u", "www.example.com");
  const auto run = [&](int hits) {
    categories->Prepare();
    for (int n = 0; n < hits; ++n) {
      // As 7 and 11 share no factor, any 11 hits in a row meet each number once, in the order 0,
      // 7, 3, 10 and so on. So 66 hits give 6 to each category.
      const std::string number = std::to_string((n * 7) % 11);
      // The capitals follow a cycle of 3 and the numbers one of 11, so a number returns in the
      // other spelling: hit 0 is Profile0 and hit 11 is PROFILE0. Both must land in one item.
      hit->SetCategory((n % 3 == 0 ? "Profile" : "PROFILE") + number);
      categories->AddHit(*hit);
    }
    categories->Complete();
  };
  // The first hits meet Profile0, PROFILE7, PROFILE3, Profile10, PROFILE6,
  // PROFILE2, Profile9, PROFILE5, PROFILE1, Profile8 and PROFILE4.
  const auto expected = [](int each) {
    std::string printed = "Profiles hits=0\n";
    // The names are in the printed order, which ignores capitals and compares as text, so
    // Profile10 stands between PROFILE1 and PROFILE2.
    for (const char* name : {"Profile0", "PROFILE1", "Profile10", "PROFILE2", "PROFILE3",
                             "PROFILE4", "PROFILE5", "PROFILE6", "PROFILE7", "Profile8",
                             "Profile9"}) {
      printed += std::string("  ") + name + " hits=" + std::to_string(each) +
                 " in=" + std::to_string(10 * each) + " out=" + std::to_string(each) + " time=0\n";
    }
    return printed;
  };
  run(66);
  EXPECT_EQ(PrintSummary(*categories), expected(6));
  categories->Reset();
  // Counts left over from the first run would give 7 instead of 1.
  run(11);
  EXPECT_EQ(PrintSummary(*categories), expected(1));
}
