// The day stores of the older storages read record by record: the direct
// read agrees with the records' Define wherever the blocks cut them, and a
// damaged store ends in an error.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "tests/upgrades/StorageWriters.h"
#include "tests/upgrades/UpgradeTesting.h"
#include "upgrades/Tallador40Stores.h"
#include "upgrades/Tallador4Hits.h"
#include "upgrades/Tuvo1Hits.h"

namespace {

using namespace upgrade_writers;

// The store's blocks over `bytes` (no version word), read to the end with
// `read`; answers the records read.
template <class Store, class Record, class Read>
std::vector<TRef<Record>> ReadStoreRecords(const std::string& bytes, Read read) {
  TRef<TAdvMemory> memory = MemoryOf(bytes);
  TRef<Store> store = MakeRef<Store>();
  store->SetStream(memory.get());
  // The qualified call takes TCompressed's own Open and passes over any override in the store,
  // since these bytes carry no version word for one to read.
  store->TCompressed::Open();
  std::vector<TRef<Record>> records;
  while (store->HasMore()) {
    records.push_back(MakeRef<Record>());
    read(*store, *records.back());
  }
  store->SetStream(nullptr);
  return records;
}

// The records fill different fields and leave the rest at their defaults. Some values sit at a
// limit: 65535 and 0xFFFFFFFF are the largest 16-bit and 32-bit numbers, and 1234567890123 does
// not fit 32 bits, so a field read too narrow shows up.
std::vector<THit40> SampleHits40() {
  std::vector<THit40> hits(3);
  hits[0].source = "ann";
  hits[0].date_time = 45000.5;
  hits[0].resource = std::string(255, 'r');
  hits[0].content_offset = 1234567890123;
  hits[1].destination = "www.example.com";
  hits[1].source_port = 65535;
  hits[1].referrer = "http://ref/";
  hits[1].bytes_out = 0xFFFFFFFFu;
  hits[2].category = "Last";
  hits[2].status = 7;
  return hits;
}

TEST(Tallador40Stores, DirectReadsAgreeWithTheRecordsDefineAcrossBlockCuts) {
  std::string plain;
  for (const THit40& hit : SampleHits40()) plain += Hit40Bytes(hit);
  // Blocks of 7 bytes are shorter than an 8-byte number, and the 255-character resource runs over
  // at least 37 of them; 65536 leaves room for the three records in one block.
  for (std::size_t block : {std::size_t{7}, std::size_t{100}, std::size_t{65536}}) {
    SCOPED_TRACE(block);
    const std::string stored = DayStoreBytes(13, plain, block).substr(4);
    auto direct = ReadStoreRecords<TTallador40HitStore, TTallador4Hit>(
        stored, [](TTallador40Store& store, TTallador4Hit& hit) { store.ReadHit(hit); });
    auto defined = ReadStoreRecords<TTallador40HitStore, TTallador4Hit>(
        stored, [](TTallador40Store& store, TTallador4Hit& hit) { store.ReadObject(hit); });
    ASSERT_EQ(direct.size(), 3u);
    ASSERT_EQ(defined.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      const TTallador4Hit& a = *direct[i];
      const TTallador4Hit& b = *defined[i];
      EXPECT_EQ(a.source, b.source);
      EXPECT_EQ(a.date_time, b.date_time);
      EXPECT_EQ(a.resource, b.resource);
      EXPECT_EQ(a.destination, b.destination);
      EXPECT_EQ(a.source_port, b.source_port);
      EXPECT_EQ(a.referrer, b.referrer);
      EXPECT_EQ(a.category, b.category);
      EXPECT_EQ(a.bytes_out, b.bytes_out);
      EXPECT_EQ(a.status, b.status);
      EXPECT_EQ(a.content_offset, b.content_offset);
    }
    // Two reads that agree could still share a mistake, so a few values are also held against the
    // sample.
    EXPECT_EQ(direct[0]->content_offset, 1234567890123);
    EXPECT_EQ(direct[1]->source_port, 65535);
    EXPECT_EQ(direct[2]->status, 7);
  }
  THitGen1 first;
  first.source = "cy";
  first.first_bytes = 3;
  first.second_bytes = 4;
  first.status = 2;
  // Two equal records in 9-byte blocks: the second comes out right only if the first read took
  // exactly its own bytes. GetTransferred gives 3 + 4 = 7.
  const std::string stored = DayStoreBytes(13, HitGen1Bytes(first) + HitGen1Bytes(first), 9).substr(4);
  auto gen1 = ReadStoreRecords<TTuvo1HitStore, TTuvo1Hit>(
      stored, [](TTallador40Store& store, TTuvo1Hit& hit) { store.ReadHit(hit); });
  ASSERT_EQ(gen1.size(), 2u);
  EXPECT_EQ(gen1[1]->source, "cy");
  EXPECT_EQ(gen1[1]->GetTransferred(), 7u);
  EXPECT_EQ(gen1[1]->status, 2);
}

TEST(Tallador40Stores, DamagedStoresEndInAnError) {
  const std::string record = Hit40Bytes(SampleHits40()[1]);
  // Stored sizes are four bytes, lowest first: 01 00 01 00 is 65537, one above 64 KB, and 05 00 00
  // 00 announces the five bytes of abcde. The explicit length 4 keeps the zero bytes, at which a
  // plain literal would end.
  const struct {
    const char* name;
    std::string stored;
  } kCases[] = {
      {"a record cut short", ZlibBlock(record.substr(0, record.size() - 3))},
      {"a block longer than 64 KB", std::string("\x01\x00\x01\x00", 4) + std::string(70000, 'x')},
      {"a block of no bytes", std::string(4, '\0')},
      {"a block that is no zlib stream", std::string("\x05\x00\x00\x00", 4) + "abcde"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_THROW((ReadStoreRecords<TTallador40HitStore, TTallador4Hit>(
                     c.stored, [](TTallador40Store& store, TTallador4Hit& hit) { store.ReadHit(hit); })),
                 EAdvanced);
  }
}

}  // namespace
