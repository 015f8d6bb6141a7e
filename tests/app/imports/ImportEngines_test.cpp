// Imports end to end through the storages and input modules and the check
// engine's worker, with the real loader library: hits stored, issues kept
// and the synopsis written as the user reads it. These suites also run
// under ThreadSanitizer (their names hold "Engine").

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/imports/CheckActions.h"
#include "model/hits/TalladorHits.h"
#include "model/inputs/Periods.h"
#include "model/storage/Stores.h"
#include "tests/app/imports/ImportTesting.h"

namespace {

using import_testing::ImportFixture;
using import_testing::LinesOf;
using Lines = std::vector<std::string>;

class ImportEngine : public ImportFixture {
 protected:
  // The stored users of the storage's days, in order.
  static std::vector<std::string> StoredUsers(TStorage& storage) {
    std::vector<std::string> users;
    storage.Open();
    auto store = MakeRef<THitStore>();
    store->SetStorage(&storage);
    store->SetVolume(storage.Volume());
    store->ForReading();
    auto hit = MakeRef<TTalladorHit>();
    hit->SetStorage(&storage);
    for (int32_t i = 0; i < storage.Periods()->Count(); ++i) {
      store->SetDay(storage.Periods()->GetPeriod(i)->Date());
      store->Open();
      store->Rewind();
      while (store->HasMore()) {
        store->ReadHit(*hit);
        users.emplace_back(hit->GetSource());
      }
      store->Close();
    }
    storage.Close();
    return users;
  }
};

TEST_F(ImportEngine, ImportsSquidAndApacheLogsIntoStorages) {
  struct Case {
    const char* storage;
    const char* format;
    const char* log;
    uint64_t hits;
    Lines synopsis;
  };
  const Case cases[] = {
      {"Proxy", "Squid Proxy", import_testing::kSquidLog, 3,
       {"8: <b>1</b> log file issue was found."}},
      {"Web", "Apache", import_testing::kApacheLog, 2,
       {"8: <b>2</b> log file issues were found."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    TStorage* storage = NewStorage(c.storage, c.format, WriteLog(std::string(c.storage) + ".log", c.log));
    ASSERT_TRUE(storage) << ::testing::PrintToString(LinesOf(*storages_));
    EXPECT_TRUE(ImportNew(storage));
    EXPECT_EQ(LinesOf(*inputs_), c.synopsis);
    EXPECT_EQ(storage->GetHits(), c.hits);
    EXPECT_EQ(inputs_->GetTotal(), c.hits);
    EXPECT_EQ(inputs_->Problems().Count(), 1);
    EXPECT_EQ(StoredUsers(*storage).size(), c.hits);
    EXPECT_EQ(storage->Periods()->Count(), 1);
    // A second import finds nothing new.
    inputs_->Clear();
    EXPECT_TRUE(ImportNew(storage));
    EXPECT_EQ(storage->GetHits(), c.hits);
    EXPECT_EQ(LinesOf(*inputs_), Lines{});
  }
  EXPECT_EQ(LinesOf(*storages_), Lines{});
}

}  // namespace
