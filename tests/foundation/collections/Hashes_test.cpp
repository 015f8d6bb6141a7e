#include "foundation/collections/Hashes.h"

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/objects/AsciiCase.h"
#include "foundation/persistence/AdvFactories.h"
#include "foundation/persistence/AdvReaders.h"
#include "foundation/persistence/AdvWriters.h"
#include "tests/foundation/collections/CollectionsTesting.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

// A named item with a field of its own, as the dictionaries and summaries
// derive them.
class TTestCounted : public THashable {
  ADV_CLASS(TTestCounted, THashable)
  void Define(TAdvFiler& filer) override {
    inherited::Define(filer);
    filer.Field("Hits").DefineInteger(hits);
  }
  void Assign(const TAdvObject* source) override {
    inherited::Assign(source);
    hits = static_cast<const TTestCounted*>(source)->hits;
  }
  int32_t hits = 0;
};

class TTestCountedHash : public THash {
  ADV_CLASS(TTestCountedHash, THash)
  const TAdvClassInfo& ItemClass() const override { return TTestCounted::ClassInfo(); }
};

TRef<THashable> Named(const std::string& name) {
  auto item = MakeRef<THashable>();
  item->SetName(name);
  return item;
}

std::vector<std::string> NamesInOrder(const THash& hash) {
  std::vector<std::string> names;
  hash.ForEach([&](TAdvHashable* item) { names.push_back(static_cast<THashable*>(item)->Name()); });
  return names;
}

TEST(Hashes, HashesNamesInBase27) {
  // Worked out from the rule: digit(c) = (upper(c) - 65) mod 256, weight 27^i.
  const struct {
    std::string text;
    uint32_t hash;
  } cases[] = {
      {"", 0},
      {"A", 0},
      {"B", 1},
      {"ab", 27},  // 0 + 1 x 27
      {"AB", 27},
      {"BA", 1},
      {"ZZ", 700},                // 25 + 25 x 27
      {"AAC", 1458},              // 2 x 729
      {"0", 239},                 // 48 - 65 kept to 8 bits
      {"\xC3\xA9", 2938},         // 130 + 104 x 27
      {"BBBBBBBB", 2272739888u},  // (27^8 - 1) / 26, wrapped at 32 bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringHashBase27(c.text), c.hash);
    EXPECT_EQ(Named(c.text)->HashCode(), c.hash);
  }
}

// The rule digit by digit, beside the hash that takes several at once: every
// length up to a few steps of it, every byte value at every position of a
// step (lower case and the bytes around "a", "z" and 0x80 among them), and
// seeded texts of mixed case.
TEST(Hashes, Base27HashIsTheDigitSumForEveryLengthAndByte) {
  const auto by_digits = [](std::string_view text) {
    uint32_t hash = 0;
    uint32_t power = 1;
    for (char c : text) {
      hash += static_cast<uint8_t>(static_cast<uint8_t>(AsciiUpper(c)) - 65) * power;
      power *= 27;
    }
    return hash;
  };
  std::string text;
  for (std::size_t length = 0; length <= 40; ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(StringHashBase27(text), by_digits(text));
    text.push_back(static_cast<char>('a' + length % 26));
  }
  for (int byte = 0; byte < 256; ++byte) {
    for (std::size_t at = 0; at < 17; ++at) {
      std::string varied = "zZaA`{@[\x7f\x80www.site.example";
      varied[at] = static_cast<char>(byte);
      ASSERT_EQ(StringHashBase27(varied), by_digits(varied)) << "byte " << byte << " at " << at;
    }
  }
  std::mt19937 random(27);
  for (int i = 0; i < 2000; ++i) {
    std::string mixed(random() % 64, ' ');
    for (char& c : mixed) c = static_cast<char>(random() % 3 == 0 ? 'a' + random() % 26 : random());
    ASSERT_EQ(StringHashBase27(mixed), by_digits(mixed)) << mixed;
  }
}

TEST(Hashes, IteratesByBucketThenNewestFirst) {
  auto hash = MakeRef<THash>();
  EXPECT_EQ(hash->Capacity(), 1009u);
  // Buckets (hash mod 1009): B 1, A 0, ZZ 700, BA 1, AAC 449, C 2.
  for (const char* name : {"B", "A", "ZZ", "BA", "AAC", "C"}) hash->Add(Named(name).release());
  EXPECT_EQ(NamesInOrder(*hash), (std::vector<std::string>{"A", "BA", "B", "C", "AAC", "ZZ"}));
}

TEST(Hashes, GrowsThroughThePrimeTable) {
  auto hash = MakeRef<THash>();
  const int32_t threshold = hash->Threshold();
  EXPECT_EQ(threshold, 857);  // 1009 x 0.85
  for (int32_t i = 0; i < threshold; ++i) hash->Add(Named("N" + std::to_string(i)).release());
  EXPECT_EQ(hash->Capacity(), 1009u);
  hash->Add(Named("one more").release());
  EXPECT_EQ(hash->Capacity(), 2161u);
  EXPECT_EQ(hash->Count(), threshold + 1);
  for (int32_t i = 0; i < threshold; ++i) ASSERT_TRUE(hash->Exists("n" + std::to_string(i)));
  hash->GrowCapacity();
  EXPECT_EQ(hash->Capacity(), 7723u);  // first prime not below 4323

  EXPECT_EQ(THash::PrimeCapacity(0), 5u);
  EXPECT_EQ(THash::PrimeCapacity(2019), 2161u);
  EXPECT_EQ(THash::PrimeCapacity(2088135149), 2088135149u);
  EXPECT_EQ(THash::PrimeCapacity(2088135150), 0u);
}

TEST(Hashes, FindsForcesAndDeletesByNameIgnoringCase) {
  auto hash = MakeRef<TTestCountedHash>();
  THashable* forced = hash->Force("Alpha");
  ASSERT_TRUE(IsA<TTestCounted>(forced));  // a copy of the search item, of the item class
  static_cast<TTestCounted*>(forced)->hits = 3;
  EXPECT_EQ(hash->Force("ALPHA"), forced);
  EXPECT_EQ(hash->Count(), 1);
  EXPECT_EQ(hash->Find("alpha"), forced);
  EXPECT_EQ(hash->Find("Beta"), nullptr);
  EXPECT_TRUE(hash->Exists("aLPHA"));
  // Equal hash codes alone do not make names equal: "B" and "BA" share 1.
  hash->Force("B");
  EXPECT_EQ(hash->Find("BA"), nullptr);
  hash->Delete("alpha");
  EXPECT_FALSE(hash->Exists("Alpha"));
  EXPECT_EQ(ReasonOf([&] { hash->Delete("alpha"); }), "Item not found in hash.");
  EXPECT_EQ(hash->Count(), 1);
  // Deleting one name of a bucket leaves the others found.
  THashable* ba = hash->Force("BA");
  hash->Delete("b");
  EXPECT_EQ(hash->Find("ba"), ba);
  EXPECT_EQ(hash->FindCode(1), ba);  // by number: the hash code
  EXPECT_EQ(hash->Find("B"), nullptr);
}

// Names of one hash code ("A", "AA", ... all hash to 0) fill one long run of
// the look-up index; deleting from its middle must leave every other name
// found, across growth of the table, and a name stored twice is answered by
// the copy that iteration meets first.
TEST(Hashes, LongRunsOfOneHashCodeSurviveDeletesAndGrowth) {
  auto hash = MakeRef<THash>();
  std::vector<std::string> names;
  for (int i = 1; i <= 300; ++i) names.push_back(std::string(static_cast<std::size_t>(i), 'A'));
  for (int i = 0; i < 3000; ++i) names.push_back("n" + std::to_string(i));
  for (const std::string& name : names) hash->Force(name);
  for (std::size_t i = 0; i < names.size(); i += 3) hash->Delete(names[i]);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const THashable* found = hash->Find(names[i]);
    if (i % 3 == 0) {
      EXPECT_EQ(found, nullptr) << names[i];
    } else {
      ASSERT_NE(found, nullptr) << names[i];
      EXPECT_EQ(found->Name(), names[i]);
    }
  }
  hash->Add(Named("twice").release());
  hash->Add(Named("TWICE").release());
  const THashable* first = nullptr;
  hash->ForEach([&](TAdvHashable* item) {
    auto* named = static_cast<THashable*>(item);
    if (!first && AsciiEqualsIgnoreCase(named->Name(), "twice")) first = named;
  });
  EXPECT_EQ(hash->Find("Twice"), first);
  EXPECT_EQ(first->Name(), "TWICE");  // the newest heads its chain
  hash->Clear();
  EXPECT_EQ(hash->Find("AA"), nullptr);
  EXPECT_EQ(hash->FindCode(0), nullptr);
}

// Force grows a full table before it looks, as when the name is new, so that
// the bucket order (and the stored order) does not depend on the names.
TEST(Hashes, ForceGrowsAFullTableAlsoForANamePresent) {
  auto hash = MakeRef<THash>();
  for (int32_t i = 0; i < hash->Threshold(); ++i) hash->Force("N" + std::to_string(i));
  EXPECT_EQ(hash->Capacity(), 1009u);
  THashable* present = hash->Find("N7");
  EXPECT_EQ(hash->Force("n7"), present);
  EXPECT_EQ(hash->Capacity(), 2161u);
}

// Look-ups only read: threads find names at once in a table nobody changes.
TEST(Hashes, ManyThreadsFindNamesAtOnce) {
  auto hash = MakeRef<THash>();
  constexpr int kNames = 5000;
  for (int i = 0; i < kNames; ++i) hash->Force("Name" + std::to_string(i));
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        for (int i = t; i < kNames; i += 3) {
          const std::string name = "NAME" + std::to_string(i);
          const THashable* found = hash->Find(name);
          if (!found || !AsciiEqualsIgnoreCase(found->Name(), name)) ++wrong;
          if (hash->Exists("Missing" + std::to_string(i))) ++wrong;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

TEST(Hashes, SavesAndLoadsItemsByName) {
  Factory().Register(&TTestCounted::ClassInfo());
  auto hash = MakeRef<TTestCountedHash>();
  for (const char* name : {"Zeta", "eta", "Theta"}) {
    static_cast<TTestCounted*>(hash->Force(name))->hits =
        static_cast<int32_t>(std::string(name).size());
  }
  auto memory = MakeRef<TAdvStretchMemory>();
  hash->SaveToStream(memory.get());
  // One item as stored: its class, Begin, "Name", its own field, End.
  const std::string bytes = BytesOf(*memory);
  EXPECT_NE(bytes.find(Bytes({7, 12}) + "TTestCounted" + Bytes({8, 3, 3, 0, 0, 0}) + "eta" +
                       Bytes({2, 3, 0, 0, 0, 9})),
            std::string::npos);

  memory->Reset();
  auto loaded = MakeRef<TTestCountedHash>();
  loaded->LoadFromStream(memory.get());
  EXPECT_EQ(NamesInOrder(*loaded), NamesInOrder(*hash));
  auto* theta = static_cast<TTestCounted*>(loaded->Find("THETA"));
  ASSERT_NE(theta, nullptr);
  EXPECT_EQ(theta->hits, 5);
  EXPECT_EQ(theta->HashCode(), StringHashBase27("Theta"));

  // A stored item of another class is refused, not filed under the table.
  auto plain = MakeRef<THash>();
  plain->Force("kept");
  auto other = MakeRef<TTestCountedHash>();
  EXPECT_EQ(ReasonOf([&] { other->Add(AdvClone(plain->Find("kept"))); }),
            "Can only contain objects descended from TTestCounted");
  EXPECT_EQ(ReasonOf([&] { other->Force(static_cast<TAdvHashable*>(plain->Find("kept"))); }),
            "Can only contain objects descended from TTestCounted");
  EXPECT_EQ(other->Count(), 0);
  Factory().Register(&THashable::ClassInfo());
  auto stored = MemoryOf(Written<TAdvWriter>([&](TAdvFiler& filer) { plain->Save(filer); }));
  auto reader = TAdvFiler::CreateOn<TAdvReader>(stored.get());
  EXPECT_EQ(ReasonOf([&] { other->Load(*reader); }),
            "Can only contain objects descended from TTestCounted");
}

}  // namespace
