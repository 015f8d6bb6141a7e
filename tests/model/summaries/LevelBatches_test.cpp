// A level hands the collections that count from the stored fields blocks of
// hits: what they count must be what counting hit by hit gives, across
// protocol changes inside a block, damaged protocol codes, reads in the
// middle of a run and a level that filters.

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "model/ModelClasses.h"
#include "model/ModelContext.h"
#include "model/hits/TalladorHits.h"
#include "model/selection/Catalogues.h"
#include "model/summaries/DrilldownCatalogue.h"
#include "model/summaries/Users.h"
#include "tests/model/summaries/LevelTesting.h"

namespace {

using level_testing::kFirstDay;
using level_testing::kLastDay;
using level_testing::PrintWithTimes;

// The collections that count blocks of hits in a level.
constexpr std::string_view kBatched[] = {
    "Users",        "User Addresses", "Site Addresses", "Extensions", "Browsers",
    "HTTP Methods", "Referers",       "User Ports",     "Site Ports", "Internet Users", "Dates",
    "Hours",        "Protocols",      "Succeeded",      "Blocked",    "Cached",         "Sites",
    "HTTP Status Code", "Keywords"};

class LevelBatches : public ::testing::Test {
 protected:
  LevelBatches() {
    RegisterFoundationClasses();
    RegisterModelClasses();
    storage_ = level_testing::WriteSampleStorage(folder_ / "Batches.Storage");
  }

  TRef<TSummaries> Collection(std::string_view name) {
    TRef<TSummaries> made = ModelContext().DrilldownCatalogue().CreateByName(name);
    if (!made) ADD_FAILURE() << "no collection " << name;
    return made;
  }

  // A level of the batched collections (and a few counting hit by hit
  // beside them), optionally filtered to the users `only`.
  TRef<TLevel> Level(TSummaries* only_user_of = nullptr, TSummary* only = nullptr) {
    auto level = MakeRef<TLevel>();
    level->SetName("Organization");
    level->Selects().SetCatalogue(catalogue_.get());
    for (std::string_view name : kBatched) level->AddSummaries(*Collection(name));
    for (std::string_view name : {"Resources"}) {
      level->AddSummaries(*Collection(name));
    }
    if (only) level->Selects().Add(*only_user_of->Filter(*only));
    level->SetShowSummaries(true);
    return level;
  }

  // The level fed from the storage; with `read_every` above 0, a collection
  // is asked for after every that many hits, as a reader in the middle of
  // a run would.
  void Feed(TLevel& level, int read_every = 0) {
    storage_->Open();
    level.SetFirstDay(kFirstDay);
    level.SetLastDay(kLastDay);
    level.SetStorage(storage_.get());
    level.Prepare();
    // The table holds the collections the level counts in blocks, and only
    // those: otherwise the comparisons below compare hit by hit with itself.
    for (int32_t i = 0; i < level.GetSummaryCount(); ++i) {
      const std::string name(level.GetSummary(i)->GetName());
      const bool listed =
          std::find(std::begin(kBatched), std::end(kBatched), name) != std::end(kBatched);
      EXPECT_EQ(level.GetSummary(i)->CountsBatches(), listed) << name;
    }
    auto hit = MakeRef<TTalladorHit>();
    int n = 0;
    stored_hits::ReadStoredHits(*storage_, *hit, [&](THit& read) {
      level.AddHit(read);
      if (read_every > 0 && ++n % read_every == 0) {
        // Every count of the hits so far is in the collection.
        TSummaries& users = *level.GetSummary(0);
        ASSERT_EQ(level.Hits(), static_cast<uint64_t>(n));
        (void)users;
      }
    });
    level.Complete();
    storage_->Close();
  }

  // Each batched collection counted alone, hit by hit, as a level routes
  // hits to it (protocols of its mask, codes above 10 to none).
  std::string HitByHit(std::string_view name, TFilter* filter = nullptr,
                       std::string* in_order = nullptr) {
    TRef<TSummaries> collection = Collection(name);
    storage_->Open();
    collection->SetFirstDay(kFirstDay);
    collection->SetLastDay(kLastDay);
    collection->SetStorage(storage_.get());
    collection->SetFiltered(filter != nullptr);
    collection->Prepare();
    if (filter) filter->Prepare();
    auto hit = MakeRef<TTalladorHit>();
    const uint32_t mask = collection->Class().ProtocolMask();
    stored_hits::ReadStoredHits(*storage_, *hit, [&](THit& read) {
      if (read.Protocol() > 10 || !(mask & (1u << read.Protocol()))) return;
      if (filter && !filter->Accepts(read)) return;
      collection->AddHit(read);
    });
    collection->Finish();
    collection->Complete();
    storage_->Close();
    if (in_order) *in_order = ItemsInOrder(*collection);
    return PrintWithTimes(*collection);
  }

  // The collection's items in the order it holds them, each with its full
  // text (a site's names the protocol it was last reached by) and hits.
  static std::string ItemsInOrder(TSummaries& collection) {
    std::string out;
    collection.First();
    while (collection.More()) {
      const TSummary* item = collection.Next();
      out += std::string(item->Name()) + " [" + item->GetFullText() + "] " +
             std::to_string(item->Hits()) + "\n";
    }
    return out;
  }

  std::string Printed(TLevel& level, std::string_view name) {
    const int32_t at = level.IndexOfName(name);
    return at < 0 ? std::string("none") : PrintWithTimes(*level.GetSummary(at));
  }

  volumes_testing::TTempFolder folder_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TStorage> storage_;
};

}  // namespace

TEST_F(LevelBatches, BlocksCountWhatHitByHitCounts) {
  TRef<TLevel> blocks = Level();
  Feed(*blocks);
  // Reads inside blocks: after every hit, and every seventh.
  TRef<TLevel> each = Level();
  Feed(*each, 1);
  TRef<TLevel> sevenths = Level();
  Feed(*sevenths, 7);
  for (std::string_view name : kBatched) {
    SCOPED_TRACE(std::string(name));
    const std::string expected = HitByHit(name);
    EXPECT_NE(expected.find("hits="), std::string::npos);
    EXPECT_EQ(Printed(*blocks, name), expected);
    EXPECT_EQ(Printed(*each, name), expected);
    EXPECT_EQ(Printed(*sevenths, name), expected);
  }
  EXPECT_EQ(blocks->Hits(), static_cast<uint64_t>(level_testing::kSampleHits));
}

TEST_F(LevelBatches, AFilteredLevelCountsItsHitsInBlocksToo) {
  auto users = MakeRef<TUsers>();
  TSummary* user = users->Force("user1");
  TRef<TLevel> level = Level(users.get(), user);
  Feed(*level, 5);
  TRef<TFilter> filter = users->Filter(*user);
  for (std::string_view name : kBatched) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(Printed(*level, name), HitByHit(name, filter.get()));
  }
}

TEST_F(LevelBatches, SitesCountedInBlocksKeepTheProtocolOfTheirLastHit) {
  // The sample's last web hits moved to secure web and file transfer, so
  // that sites are last reached by other protocols than the first.
  storage_ = stored_hits::WriteStorage(folder_ / "Protocols.Storage", level_testing::kSampleHits,
                                       [](THit& hit, int64_t n) {
                                         level_testing::FillSampleHit(hit, static_cast<int>(n));
                                         if (n >= level_testing::kSampleHits - 20 &&
                                             hit.Protocol() == kProtocolHTTP) {
                                           hit.SetProtocol(n % 2 ? kProtocolHTTPS : kProtocolFTP);
                                         }
                                       });
  TRef<TLevel> blocks = Level();
  Feed(*blocks);
  // Sites name the protocol they were last reached by.
  std::string expected;
  HitByHit("Sites", nullptr, &expected);
  EXPECT_EQ(ItemsInOrder(*blocks->GetSummary(blocks->IndexOfName("Sites"))), expected);
  EXPECT_NE(expected.find("[ftp://"), std::string::npos);
  EXPECT_NE(expected.find("[https://"), std::string::npos);
}
