#include "model/storage/InternTables.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Keys interned by FindOrAdd into one table: the payload of a key is its
// position in `keys`, and two keys are equal only when their numbers are.
struct TInternedKeys {
  TInternTable table;
  std::vector<uint64_t> keys;

  uint64_t Intern(uint32_t hash, uint64_t key, bool index_new = true) {
    return table.FindOrAdd(
        hash, [&](uint64_t payload) { return keys.at(payload) == key; },
        [&] {
          keys.push_back(key);
          return keys.size() - 1;
        },
        index_new);
  }
  uint64_t Find(uint32_t hash, uint64_t key) const {
    return table.Find(hash, [&](uint64_t payload) { return keys.at(payload) == key; });
  }
};

// The hash and key of each value of a case.
struct TValue {
  uint32_t hash;
  uint64_t key;
};

// Values that share their whole hash, or all but the byte the table keeps
// beside each slot, or whose home is the table's last slots (so that a full
// stretch goes on at its first ones), each found again under its own hash
// and key, through every growth of the table, and no value found twice.
TEST(InternTables, EveryValueIsFoundUnderItsHashThroughCollisionsAndGrowth) {
  const auto same_hash = [](uint32_t hash, int count) {
    std::vector<TValue> values;
    for (int i = 0; i < count; ++i) values.push_back({hash, 1000u + static_cast<uint64_t>(i)});
    return values;
  };
  std::vector<TValue> random_values;
  std::mt19937 random(7);
  for (int i = 0; i < 300000; ++i) random_values.push_back({static_cast<uint32_t>(random()), static_cast<uint64_t>(i)});
  std::vector<TValue> low_byte_differs;
  for (uint32_t low = 0; low < 256; ++low) low_byte_differs.push_back({0xABCDEF00u | low, low});
  std::vector<TValue> near_the_end;
  // A new table has 1009 slots in 145 lines of seven: these tags home in its
  // last line or slot, and nine values there run on past the table's end.
  for (uint32_t tag : {144u, 289u, 1008u}) {
    for (uint64_t i = 0; i < 9; ++i) near_the_end.push_back({tag << 8 | 0x5A, tag * 16 + i});
  }
  for (uint32_t tag = 0; tag < 4; ++tag) near_the_end.push_back({tag << 8 | 0x5A, 99999 + tag});

  const struct {
    const char* name;
    std::vector<TValue> values;
  } cases[] = {
      {"one hash for forty values", same_hash(0x12345677, 40)},
      {"a hash whose low byte is 0", same_hash(0x12345600, 20)},
      {"low bytes 0 to 255 under one tag", low_byte_differs},
      {"homes at the end of the table", near_the_end},
      {"random hashes, grown many times", random_values},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TInternedKeys interned;
    for (const TValue& value : c.values) interned.Intern(value.hash, value.key);
    ASSERT_EQ(interned.keys.size(), c.values.size());
    EXPECT_EQ(interned.table.Entries(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      ASSERT_EQ(interned.Find(c.values[i].hash, c.values[i].key), i) << i;
      ASSERT_EQ(interned.Intern(c.values[i].hash, c.values[i].key), i) << i;
    }
    EXPECT_EQ(interned.keys.size(), c.values.size());
    EXPECT_EQ(interned.Find(c.values[0].hash, ~uint64_t{0}), TInternTable::kNone);
  }
}

// A value made without indexing it is handed out but not found later; a
// value inserted directly is found, its payload the likely one of its hash.
TEST(InternTables, OnlyIndexedValuesAreFound) {
  TInternedKeys interned;
  EXPECT_EQ(interned.Intern(0x11111111, 5, false), 0u);
  EXPECT_EQ(interned.Find(0x11111111, 5), TInternTable::kNone);
  EXPECT_EQ(interned.table.FirstPayload(0x11111111), TInternTable::kNone);
  EXPECT_EQ(interned.Intern(0x11111111, 5), 1u);
  EXPECT_EQ(interned.table.Entries(), 1u);

  interned.keys.push_back(6);
  interned.table.Insert(0x22222222, 2);
  EXPECT_EQ(interned.Find(0x22222222, 6), 2u);
  EXPECT_EQ(interned.table.FirstPayload(0x22222222), 2u);
  EXPECT_EQ(interned.table.FirstPayload(0x22222223), TInternTable::kNone);

  const uint64_t largest = TInternTable::kMaxPayload;
  interned.table.Insert(0x33333333, largest);
  EXPECT_EQ(interned.table.Find(0x33333333, [&](uint64_t payload) { return payload == largest; }),
            largest);

  interned.table.Release();
  EXPECT_EQ(interned.table.Entries(), 0u);
  EXPECT_EQ(interned.Find(0x22222222, 6), TInternTable::kNone);
  EXPECT_TRUE(interned.table.Reserve(100000));
  EXPECT_EQ(interned.Intern(0x22222222, 6), 3u);
  EXPECT_EQ(interned.Find(0x22222222, 6), 3u);
}

// A growing table stays between a quarter and a half full (a growth step
// is 1.5 to 2.2 times) at every size, also where the primes it is sized by
// are unevenly spaced; so its memory follows its entries.
TEST(InternTables, GrowthKeepsTheTableAQuarterToHalfFull) {
  TInternTable table;
  uint32_t capacity = 0;
  int grown = 0;
  for (uint32_t entry = 0; entry < 2400000; ++entry) {
    table.Insert(entry * 2654435761u, entry);
    if (table.Capacity() == capacity) continue;
    ++grown;
    // Measured at each growth past the first, when the table is emptiest.
    ASSERT_LE(uint64_t{table.Entries()} * 2, table.Capacity()) << entry;
    if (capacity != 0) { ASSERT_GT(uint64_t{table.Entries()} * 5, table.Capacity()) << entry; }
    capacity = table.Capacity();
  }
  EXPECT_EQ(capacity, 8163049u);
  EXPECT_EQ(grown, 14);
}

// A forgotten table finds none of its old values, keeps the room it grew
// to, and takes as many values again without growing.
TEST(InternTables, AForgottenTableKeepsItsRoomAndNoValue) {
  TInternedKeys interned;
  for (uint64_t key = 0; key < 20000; ++key) interned.Intern(TInternTable::HashNumber(key), key);
  const uint32_t capacity = interned.table.Capacity();
  ASSERT_GT(capacity, 40000u);
  interned.table.Forget();
  EXPECT_EQ(interned.table.Entries(), 0u);
  EXPECT_EQ(interned.table.Capacity(), capacity);
  for (uint64_t key = 0; key < 20000; key += 997) {
    EXPECT_EQ(interned.Find(TInternTable::HashNumber(key), key), TInternTable::kNone) << key;
  }
  interned.keys.clear();
  for (uint64_t key = 20000; key > 0; --key) {
    ASSERT_EQ(interned.Intern(TInternTable::HashNumber(key), key), 20000 - key) << key;
  }
  for (uint64_t key = 1; key <= 20000; key += 13) {
    EXPECT_EQ(interned.Find(TInternTable::HashNumber(key), key), 20000 - key) << key;
  }
  EXPECT_EQ(interned.table.Capacity(), capacity);
}

}  // namespace
