// The import's hit store deflates its blocks on a thread of its own: a whole
// import through the check engine stores, byte for byte, what an import that
// deflates in line stores. Named for threads, so it also runs under
// ThreadSanitizer.

#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/imports/CheckActions.h"
#include "foundation/volumes/AfsEntities.h"
#include "tests/app/imports/ImportTesting.h"
#include "tests/model/storage/StorageTesting.h"

namespace {

using import_testing::ImportFixture;

// A Squid log over two days whose users, sites and agents repeat the way a
// proxy's do, long enough for many blocks in each day's store.
std::string GeneratedSquidLog(int lines) {
  std::string log;
  uint32_t state = 2026;
  for (int i = 0; i < lines; ++i) {
    state = state * 1664525u + 1013904223u;
    const uint32_t r = state >> 8;
    // Over two days.
    log += std::to_string(1781474400 + int64_t{i} * 172800 / lines) + "." + std::to_string(r % 1000) + " " +
           std::to_string(r % 3000) + " 10.0." + std::to_string(r % 7) + "." +
           std::to_string(r % 200) + " TCP_" + (r % 3 ? "MISS" : "HIT") + "/" +
           (r % 11 ? "200" : "404") + " " + std::to_string(r % 90000) + " " +
           (r % 9 ? "GET" : "POST") + " http://www" + std::to_string(r % 300) + ".example.com/p/" +
           std::to_string(r % 5000) + (r % 5 ? ".html" : ".png") + " u" + std::to_string(r % 40) +
           " DIRECT/203.0.113." + std::to_string(r % 250) + " text/html\n";
  }
  return log;
}

// Every file of the storage's volume, by name.
std::map<std::string, std::string> StoredFiles(TStorage& storage) {
  storage.Open();
  std::map<std::string, std::string> files = storage_testing::VolumeFiles(*storage.Volume());
  storage.Close();
  return files;
}

class StoreDeflateThread : public ImportFixture {};

TEST_F(StoreDeflateThread, ImportStoresTheSameBytesAsDeflatingInLine) {
  constexpr int kLines = 40000;
  const std::string log = WriteLog("proxy.log", GeneratedSquidLog(kLines));
  std::map<std::string, std::string> stored[2];
  for (bool on_worker : {false, true}) {
    SCOPED_TRACE(on_worker ? "on the worker" : "in line");
    TStorage* storage = NewStorage(on_worker ? "Worker" : "InLine", "Squid Proxy", log);
    ASSERT_TRUE(storage);
    inputs_->Engine().SetDeflateOnWorker(on_worker);
    EXPECT_TRUE(ImportNew(storage));
    EXPECT_EQ(storage->GetHits(), static_cast<uint64_t>(kLines));
    stored[on_worker] = StoredFiles(*storage);
  }
  // The day stores, many blocks each, are where the worker could differ;
  // the dictionaries and every other part must not differ either. The inputs
  // part holds when each input was read, which no two imports share.
  int day_stores = 0;
  std::size_t day_bytes = 0;
  for (const auto& [name, bytes] : stored[0]) {
    SCOPED_TRACE(name);
    if (name == "_Inputs") continue;
    ASSERT_EQ(stored[1].count(name), 1u);
    EXPECT_TRUE(stored[1][name] == bytes) << bytes.size() << " bytes in line, "
                                          << stored[1][name].size() << " on the worker";
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') {
      ++day_stores;
      day_bytes += bytes.size();
    }
  }
  EXPECT_EQ(stored[1].size(), stored[0].size());
  EXPECT_GE(day_stores, 2);
  EXPECT_GT(day_bytes, 300000u);  // a dozen blocks and more
}

}  // namespace
