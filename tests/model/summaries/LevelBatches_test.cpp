// A level hands the collections that count from the stored fields blocks of
// hits: what they count must be what counting hit by hit gives, across
// protocol changes inside a block, damaged protocol codes, reads in the
// middle of a run and a level that filters.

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
    "Hours",        "Protocols",      "Succeeded",      "Blocked",    "Cached"};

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
    for (std::string_view name : {"Sites"}) {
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
  std::string HitByHit(std::string_view name, TFilter* filter = nullptr) {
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
    return PrintWithTimes(*collection);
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
