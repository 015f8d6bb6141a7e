#include "model/storage/StagedInterns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "foundation/volumes/AfsEntities.h"
#include "foundation/volumes/Volumes.h"
#include "model/hits/Hits.h"
#include "model/storage/HitInterns.h"
#include "model/storage/Storages.h"
#include "model/storage/Stores.h"
#include "tests/foundation/volumes/VolumesTesting.h"
#include "tests/model/storage/BlockBytes.h"
#include "tests/model/storage/StorageTesting.h"

namespace {

// A hit whose referrer, resource and query are drawn from sets that keep
// growing, each text also met again later. Its day changes every 7,000 hits
// (inside a block) up to hit 21,000; the fourth day holds the rest, long
// enough (65,536 hits) for a record to end where its block ends. Every
// fifth referrer and a third of the queries are its day changes every 7,000
// hits, inside a block; every fifth referrer and a third of the queries are
// empty.
void FillGrowingHit(THit& hit, int64_t n) {
  hit.Clear();
  hit.SetProtocol(kProtocolHTTP);
  hit.SetDateTime(45000 + static_cast<double>(std::min<int64_t>(n / 7000, 3)) +
                  static_cast<double>(n % 7000) / 10000.0);
  hit.SetSource("user" + std::to_string(n % 37));
  const int64_t page = n % 2 ? n : (n * 7919) % 4000;
  hit.ApplyURL("http://host" + std::to_string(n % 23) + ".example/page" + std::to_string(page) +
               ".html" + (n % 3 ? "?q=" + std::to_string((n * 13) % (n / 4 + 50)) : ""));
  hit.SetReferer(n % 5 == 0 ? ""
                            : "http://REF" + std::to_string((n * 31) % (n / 2 + 100)) + ".example/");
  hit.SetAgent("Agent/" + std::to_string(n % 11));
  hit.SetMethod(n % 10 ? "GET" : "POST");
  hit.SetCategory(n % 6 == 0 ? "News" : "");
  hit.SetSourceAddress(0x0A000000u + static_cast<uint32_t>(n % 4099));
  hit.SetDestinationAddress(0xC0A80000u + static_cast<uint32_t>(n % 17));
  hit.SetBytesOut(static_cast<uint32_t>(n * 37));
}

// A storage over a new container volume in `folder`, open.
TRef<TStorage> NewStorage(const volumes_testing::TTempFolder& folder) {
  TRef<TStorage> storage(new TStorage());
  storage->SetPath(folder / "Test.Storage");
  storage->SetVolume(TVFSVolume::CreateNamed(storage->Path()).release());
  storage->Volume()->SetMode(kAfsModeCreate);
  storage->Volume()->Open();
  return storage;
}

// A hit store writing into the storage, hit by hit or in stages (taken
// whatever the size of the tables).
TRef<THitStore> NewWritingStore(TStorage& storage, bool in_stages) {
  TRef<THitStore> store(new THitStore());
  store->SetStorage(&storage);
  store->SetVolume(storage.Volume());
  store->ForWriting();
  store->SetInternInStages(in_stages);
  store->SetStagingTableBytes(0);
  EXPECT_EQ(store->InternInStages(), in_stages);
  return store;
}

// How a store with stages on takes them: always, or once the growing
// dictionaries' tables have grown past a few hundred kilobytes, hit by hit again from hit
// 60,000 and in stages once more from hit 75,000.
enum class TStaging { Never, Always, Switching };

// Every file of a storage holding `count` generated hits, written hit by hit
// or with the interning in stages, its resources and queries in windows
// small enough to fill while hits are held: file name to bytes.
std::map<std::string, std::string> StoredFiles(int64_t count, TStaging staging) {
  volumes_testing::TTempFolder folder;
  TRef<TStorage> storage = NewStorage(folder);
  storage->Resources()->SetWindowSize(5000);
  storage->Queries()->SetWindowSize(700);
  storage->BeginUpdate();
  TRef<THitStore> store = NewWritingStore(*storage, staging != TStaging::Never);
  constexpr std::size_t kGrown = std::size_t{256} << 10;
  if (staging == TStaging::Switching) store->SetStagingTableBytes(kGrown);
  bool staged_small = false, staged_grown = false, by_hit_grown = false;
  TRef<THit> hit(new THit());
  for (int64_t n = 0; n < count; ++n) {
    FillGrowingHit(*hit, n);
    store->SelectDay(hit->GetDayNumber());
    store->WriteHit(*hit);
    // A flush in the middle completes the hits held.
    if (n == 12345) store->Flush();
    if (staging != TStaging::Switching) continue;
    const bool grown = hit_interns::GrowingTablesBytes(*storage) >= kGrown;
    (grown ? staged_grown : staged_small) |= store->Staging();
    if (n == 60000) store->SetStagingTableBytes(std::numeric_limits<std::size_t>::max());
    if (n > 60000 && n < 75000) by_hit_grown |= grown && !store->Staging();
    if (n == 75000) store->SetStagingTableBytes(0);
  }
  if (staging == TStaging::Switching) {
    EXPECT_FALSE(staged_small) << "no stages while the tables are small";
    EXPECT_TRUE(staged_grown) << "stages once they have grown";
    EXPECT_TRUE(by_hit_grown) << "hit by hit again while the limit is out of reach";
    EXPECT_TRUE(store->Staging());
  }
  store->Close();
  store->SetInternInStages(false);
  storage->EndUpdate();
  const std::pair<const char*, TAdvPersistent*> parts[] = {
      {"_Sources", storage->Sources()},         {"_Destinations", storage->Destinations()},
      {"_Agents", storage->Agents()},           {"_Referers", storage->Referers()},
      {"_Extensions", storage->Extensions()},   {"_Resources", storage->Resources()},
      {"_Queries", storage->Queries()},         {"_Keywords", storage->Keywords()},
      {"_SourceIP", storage->SourceIP()},       {"_DestinationIP", storage->DestinationIP()},
      {"_HTTPMethods", storage->HTTPMethods()}, {"_Profiles", storage->Profiles()}};
  for (const auto& [name, object] : parts) storage->SavePart(name, *object, true);

  std::map<std::string, std::string> files = storage_testing::VolumeFiles(*storage->Volume());
  storage->Volume()->Close();
  return files;
}

// A storage whose resources have room for one more value, hits written into
// it until the dictionary is full, hit by hit or in stages: the day store's
// bytes, and the hit whose WriteHit raised "The dictionary is full.".
std::string DayStoreOfAFullDictionary(bool in_stages, int& raised_at) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  volumes_testing::TTempFolder folder;
  TRef<TStorage> storage = NewStorage(folder);
  TMultiReference& resources = *storage->Resources();
  resources.SetWindowSize(1);
  resources.BeginUpdate();
  resources.Intern("/a");
  resources.EndUpdate();
  storage->SavePart("_Resources", resources, true);
  // The stored total raised to the last index: Total's Integer follows the
  // dictionary's name in the tagged form.
  TRef<TAfsFile> file = TAfsEntity::CreateOn<TAfsFile>(storage->Volume(), "_Resources");
  std::string plain = storage_testing::PlainOfBlocks(
      storage_testing::VolumeFiles(*storage->Volume()).at("_Resources"));
  const std::size_t at = plain.find("_Resources") + std::string("_Resources").size();
  storage_testing::Overwrite(plain, at + 1, kMax);
  const std::string framed = storage_testing::BlocksOfPlain(plain);
  file->OpenWithMode(kAfsModeCreate, kAfsShareExclusive);
  file->Stream()->Write(framed.data(), static_cast<int32_t>(framed.size()));
  file->Close();
  storage->LoadPart("_Resources", resources, true);

  storage->BeginUpdate();
  TRef<THitStore> store = NewWritingStore(*storage, in_stages);
  TRef<THit> hit(new THit());
  raised_at = -1;
  for (int n = 0; n < 6 && raised_at < 0; ++n) {
    FillGrowingHit(*hit, 2 * n + 1);  // each with a resource
    store->SelectDay(hit->GetDayNumber());
    try {
      store->WriteHit(*hit);
    } catch (const EReference& e) {
      EXPECT_NE(e.Message().find("The dictionary is full."), std::string::npos) << e.Message();
      raised_at = n;
    }
  }
  store->Close();
  store->SetInternInStages(false);
  storage->EndUpdate();
  std::string day = storage_testing::VolumeFiles(*storage->Volume()).at("45000");
  storage->Volume()->Close();
  return day;
}

}  // namespace

// The day stores and every dictionary part, byte for byte: records cut
// between blocks or ending with one, days changing inside a block, a flush
// in the middle and windows filling while hits are held all give what hit
// by hit gives; so do stages taken only once the tables have grown, left
// and taken again in the middle of the import.
TEST(StagedInterns, TheStorageIsTheOneWrittenHitByHit) {
  const std::map<std::string, std::string> by_hit = StoredFiles(90000, TStaging::Never);
  int days = 0;
  for (TStaging staging : {TStaging::Always, TStaging::Switching}) {
    const std::map<std::string, std::string> in_stages = StoredFiles(90000, staging);
    ASSERT_EQ(by_hit.size(), in_stages.size());
    for (const auto& [name, bytes] : by_hit) {
      ASSERT_TRUE(in_stages.count(name)) << name;
      EXPECT_TRUE(in_stages.at(name) == bytes) << name;
    }
  }
  for (const auto& entry : by_hit) {
    if (!entry.first.empty() && entry.first[0] != '_') ++days;
  }
  EXPECT_EQ(days, 4);
  EXPECT_TRUE(by_hit.count("_Resources15000")) << "the resources filled their windows";
  EXPECT_TRUE(by_hit.count("_Queries9100")) << "the queries filled their windows";
}

// A hit whose late look-up fails is not stored, nor the one after it: the
// day store holds the hits before it, as hit by hit; the failure comes from
// the WriteHit two hits later.
TEST(StagedInterns, AFullDictionaryStoresTheHitsBeforeTheFailingOne) {
  int by_hit_raised = 0, in_stages_raised = 0;
  const std::string by_hit = DayStoreOfAFullDictionary(false, by_hit_raised);
  const std::string in_stages = DayStoreOfAFullDictionary(true, in_stages_raised);
  EXPECT_EQ(by_hit_raised, 1);
  EXPECT_EQ(in_stages_raised, 3);
  EXPECT_EQ(storage_testing::PlainOfBlocks(by_hit.substr(4)).size(), THitBlock::kSize);
  EXPECT_TRUE(in_stages == by_hit);
}
