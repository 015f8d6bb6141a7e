/*
 * Checks how hits are sorted into profiles by keywords found in their site and path. A profiler
 * must be opened with BeginProfiling before it is asked, and it works on the catalogue and
 * profiles that the fixture puts into the context. GetHitCategory takes a category already set on
 * the hit, then a stored index, and classifies the texts if there is neither; the place of the
 * match is written into the hit. The later fixture reads hits back from a storage, where the texts
 * have to be fetched when needed.
 */
#include "model/selection/Profilers.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "model/hits/Hits.h"
#include "model/selection/Catalogues.h"
#include "model/selection/GroupAliases.h"
#include "model/selection/Profiles.h"
#include "model/hits/TalladorHits.h"
#include "model/storage/Stores.h"
#include "tests/model/selection/RecordingContext.h"
#include "tests/model/storage/StorageTesting.h"

namespace {

// The application's catalogue (a "Sitenames" alias news-site for
// *.daily.example) and profiles (News: news; Shop: shop, except sale).
class ProfilersTest : public ::testing::Test {
 protected:
  ProfilersTest() {
    auto* sites = catalogue_->ForceGroup("Sitenames");
    // The cast relies on the group making string aliases for its names.
    static_cast<TStringAlias*>(sites->ForceByName("news-site"))->AddPattern("*.daily.example");
    profiles_->AddInclude("News", "news");
    profiles_->AddInclude("Shop", "shop");
    profiles_->AddExclude("Shop", "sale");
    context_.catalogue = catalogue_.get();
    context_.profiles = profiles_.get();
  }

  TRecordingContext context_;
  TRef<TCatalogue> catalogue_ = MakeRef<TCatalogue>();
  TRef<TProfiles> profiles_ = MakeRef<TProfiles>();
};

}  // namespace

TEST_F(ProfilersTest, ClassifySiteThroughSitenamesThenPath) {
  TInputProfiler profiler;
  try {
    profiler.ProfileFor("a", "b");
    FAIL();
  } catch (const EAdvanced& e) {
    EXPECT_NE(std::string(e.what()).find("Not open"), std::string::npos);
  }
  profiler.BeginProfiling();
  // A second begin, matched by the two ends below: the profiler stays open until the last one.
  profiler.BeginProfiling();
  EXPECT_TRUE(profiler.HasSiteNames());
  std::string name;
  // The host matches *.daily.example and is replaced by news-site before the search. The keyword
  // "news" is found at position 0 there, although the host itself doesn't contain it.
  profiler.GetProfileName("www.daily.example", "/index.html", name, 0);
  EXPECT_EQ(name, "News") << "the site's alias holds the keyword";
  EXPECT_EQ(profiler.ProfileAccess().MatchPosition(), 0);
  profiler.GetProfileName("WWW.SHOP.EXAMPLE", "/", name, 0);
  EXPECT_EQ(name, "Shop") << "texts are folded";
  // The site holds "shop", but "sale" in the path excludes the profile, and the default name is
  // given instead.
  profiler.GetProfileName("www.shop.example", "/sale", name, 0);
  EXPECT_EQ(name, "Miscellaneous");
  // ProfileFor reports no match as null; the default name comes from GetProfileName.
  EXPECT_EQ(profiler.ProfileFor("", ""), nullptr);

  // Mail is classified on the subject; the match counts from the
  // recipient's start.
  const TProfileNode* found = profiler.ProfileByProtocol("fred@example", "news of today", 1);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name(), "News");
  // "news" opens the subject, and the recipient "fred@example" in front of it has 12 characters.
  EXPECT_EQ(profiler.ProfileAccess().MatchPosition(), 12);
  // The keyword stands in the recipient here, which is not searched for mail.
  EXPECT_EQ(profiler.ProfileByProtocol("news@example", "hello", 1), nullptr);

  profiler.EndProfiling();
  EXPECT_TRUE(profiler.IsOpen()) << "begin and end are counted";
  profiler.EndProfiling();
  EXPECT_THROW(profiler.ProfileFor("a", "b"), EAdvanced);
}

TEST_F(ProfilersTest, ProfilerWritesTheHitAndReadsStoredCategories) {
  TProfiler profiler;
  profiler.BeginProfiling();
  THit hit;
  hit.SetDestination("shop.example");
  hit.SetResource("/cart");
  std::string text;
  // A negative index means that no category is stored, so the texts are classified.
  hit.Block().ProfileIndex = -1;
  profiler.GetHitCategory(hit, text);
  EXPECT_EQ(text, "Shop");
  EXPECT_EQ(hit.MatchPosition(), 0);
  EXPECT_EQ(hit.MatchLength(), 4u);
  // A match goes into text and the match fields, while the hit's category stays empty.
  EXPECT_TRUE(hit.Category().empty());

  hit.SetDestination("plain.example");
  // Without a match ProfileHit returns null, but it also writes the default name into the hit,
  // which the next GetHitCategory then takes over.
  EXPECT_EQ(profiler.ProfileHit(hit), nullptr);
  EXPECT_EQ(hit.Category(), "Miscellaneous");
  EXPECT_EQ(hit.MatchPosition(), -1);
  profiler.GetHitCategory(hit, text);
  EXPECT_EQ(text, "Miscellaneous") << "a set category is taken as it is";

  // The category has to be emptied first, or it would be taken before the index is looked at.
  hit.SetCategory("");
  hit.Block().ProfileIndex = 1;
  hit.SetMatchPosition(5);
  profiler.GetHitCategory(hit, text);
  EXPECT_EQ(text, "Miscellaneous") << "a stored index needs a storage to read it from";
  // The 5 set above belongs to no match of this call and must not survive it.
  EXPECT_EQ(hit.MatchPosition(), -1);
  profiler.EndProfiling();
}

// Each worker classifies with its own profiler, made and opened on this
// thread.
TEST_F(ProfilersTest, WorkersClassifyWithProfilersOfTheirOwn) {
  constexpr int kWorkers = 4;
  std::vector<TRef<TProfiler>> profilers;
  for (int i = 0; i < kWorkers; ++i) {
    profilers.push_back(MakeRef<TProfiler>());
    profilers.back()->BeginProfiling();
  }
  // One counter for each worker: the threads write to different elements and need no lock, and the
  // checks wait until all have been joined.
  std::vector<int> wrong(kWorkers, 0);
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([&, w] {
      THit hit;
      std::string text;
      for (int i = 0; i < 2000; ++i) {
        // The offset by w makes neighbouring workers ask for different profiles at the same step,
        // so state shared between profilers would show up as wrong answers.
        const bool shop = (i + w) % 2 == 0;
        // The hit is used again on each pass; clearing both fields forces a new classification.
        hit.SetCategory("");
        hit.Block().ProfileIndex = -1;
        hit.SetDestination(shop ? "my.shop" : "the.daily.example");
        hit.SetResource(shop ? "/x" + std::to_string(i) : "/");
        profilers[static_cast<size_t>(w)]->GetHitCategory(hit, text);
        // "shop" starts at position 3 in my.shop. The other host is replaced by its alias, which
        // begins with "news".
        const int32_t expected_position = shop ? 3 : 0;  // news-site/
        if (text != (shop ? "Shop" : "News") || hit.MatchPosition() != expected_position) {
          ++wrong[static_cast<size_t>(w)];
        }
      }
    });
  }
  for (auto& worker : workers) worker.join();
  for (int w = 0; w < kWorkers; ++w) EXPECT_EQ(wrong[static_cast<size_t>(w)], 0);
  // Closed after the join, when no worker can still be using a profiler.
  for (auto& profiler : profilers) profiler->EndProfiling();
}

namespace {

// Hits written to a small storage, some with a category ("News" on every
// sixth), and read back bound to it: only their indexes are read.
class StoredHitsProfiling : public storage_testing::StorageFixture {
 protected:
  StoredHitsProfiling() {
    profiles_->AddInclude("Pages", "/p/");
    profiles_->AddExclude("Pages", "host3");
    context_.profiles = profiles_.get();
  }

  // Writes the hits inside one update and closes the writer before a reader opens the day. The
  // reader covers day 45000 alone, so hits written to another day would be missing from the
  // result.
  TRef<TTalladorHits> WriteAndReadBack(int count) {
    TRef<THitStore> writer = NewStore<THitStore>(true);
    TRef<THit> hit = MakeRef<THit>();
    storage_->BeginUpdate();
    for (int n = 0; n < count; ++n) {
      storage_testing::FillHit(*hit, n);
      writer->SelectDay(hit->GetDayNumber());
      writer->WriteHit(*hit);
    }
    writer->Close();
    storage_->EndUpdate();
    TRef<THitStore> reader = NewStore<THitStore>(false);
    reader->SetDay(45000);
    reader->Open();
    reader->Rewind();
    TRef<TTalladorHits> hits = MakeRef<TTalladorHits>();
    while (reader->HasMore()) {
      TRef<TTalladorHit> read = MakeRef<TTalladorHit>();
      reader->ReadHit(*read);
      // Binds the hit to the storage; without it neither its texts nor its stored category could
      // be fetched later.
      read->SetStorage(storage_.get());
      // release hands the reference over to the list, which then owns the hit.
      hits->Add(read.release());
    }
    reader->Close();
    return hits;
  }

  TRecordingContext context_;
  TRef<TProfiles> profiles_ = MakeRef<TProfiles>();
};

}  // namespace

TEST_F(StoredHitsProfiling, BoundHitsAreClassifiedOnFetchedTextsOrReadFromTheStorage) {
  TRef<TTalladorHits> hits = WriteAndReadBack(8);
  ASSERT_EQ(hits->Count(), 8);
  TProfiler profiler;
  profiler.BeginProfiling();
  std::string text;

  // Stored without a category: host1.example/p/1.html, fetched on the ask.
  TTalladorHit& plain = *hits->GetHit(1);
  // Both are preconditions: with a text already loaded or an index present, the fetch would not be
  // tested.
  ASSERT_TRUE(plain.Destination().empty());
  ASSERT_LT(plain.ProfileIndex(), 0);
  profiler.GetHitCategory(plain, text);
  EXPECT_EQ(text, "Pages");
  // The site "host1.example" has 13 characters, so "/p/" begins at position 13 of site and path
  // together.
  EXPECT_EQ(plain.MatchPosition(), 13);
  EXPECT_EQ(plain.MatchLength(), 3u);
  EXPECT_EQ(plain.Destination(), "host1.example") << "the fetched text is kept";

  // host3 is excluded: the default profile, written into the hit.
  TTalladorHit& excluded = *hits->GetHit(3);
  profiler.GetHitCategory(excluded, text);
  EXPECT_EQ(text, "Miscellaneous");
  EXPECT_EQ(excluded.Category(), "Miscellaneous");
  EXPECT_EQ(excluded.MatchPosition(), -1);

  // Stored with a category: its index read from the bound storage.
  TTalladorHit& stored = *hits->GetHit(6);
  ASSERT_GE(stored.ProfileIndex(), 0);
  // A stale position: a category read from the storage comes with no match, so position and length
  // must be reset to -1 and 0.
  stored.SetMatchPosition(5);
  profiler.GetHitCategory(stored, text);
  EXPECT_EQ(text, "News");
  EXPECT_EQ(stored.MatchPosition(), -1);
  EXPECT_EQ(stored.MatchLength(), 0u);
  profiler.EndProfiling();
}
