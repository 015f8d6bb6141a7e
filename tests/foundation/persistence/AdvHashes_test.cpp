/*
 * Tests a chained hash table, its name-keyed variant and its iterator. An item is filed by its
 * hash code: the remainder by the capacity picks a bucket, and new items go to the head of its
 * chain. Growth reorders chains in a fixed way, and several tests pin the resulting iteration
 * order. The rest covers look-up without regard to case, ownership on insert, copy, removal and
 * clearing, and the saved form with its checks on loading.
 */
#include "foundation/persistence/AdvHashes.h"

#include <cmath>

#include <gtest/gtest.h>

#include "foundation/FoundationClasses.h"
#include "foundation/persistence/AdvWriters.h"
#include "tests/foundation/persistence/PersistenceTesting.h"

namespace {

// An item whose hash is its number.
class TTestNumber : public TAdvHashable {
  ADV_CLASS(TTestNumber, TAdvHashable)
  static inline int destroyed = 0;
  // The code is computed before the item is returned, because the table files an item by the code
  // it has when inserted.
  static TRef<TTestNumber> Of(uint32_t number) {
    auto item = MakeRef<TTestNumber>();
    item->number = number;
    item->CalculateHashCode();
    return item;
  }
  // Using the number itself as the code lets a test pick the bucket: at capacity 7, items 1 and 8
  // collide.
  void CalculateHashCode() override { SetHashCode(number); }
  void Assign(const TAdvObject* source) override {
    inherited::Assign(source);
    number = static_cast<const TTestNumber*>(source)->number;
  }
  uint32_t number = 0;

 protected:
  // Counting here shows when the table gives up its items, as opposed to just unlinking them.
  ~TTestNumber() override { ++destroyed; }
};

// Lists the codes in iteration order, which exposes the position of each item in its chain as well
// as its bucket.
std::vector<uint32_t> Order(const TAdvHash& hash) {
  std::vector<uint32_t> order;
  hash.ForEach([&](TAdvHashable* item) { order.push_back(item->HashCode()); });
  return order;
}

TRef<TAdvStringHashable> Named(const std::string& name) {
  auto item = MakeRef<TAdvStringHashable>();
  item->SetName(name);
  return item;
}

// The code sums, from the second character on, the previous character times this one times its
// position, with letters folded to upper case. So "ab" gives 65 * 66 * 2 = 8580, "abc" adds 66 *
// 67 * 3 = 13266, and one character alone gives 0. In the long name the positions 2 to 20000 add
// up to 20000 * 20001 / 2 - 1, and the total is reduced modulo 2^32.
TEST(AdvHashes, NameHashFoldsCaseAndWeighsPositions) {
  struct Case {
    std::string name;
    uint32_t hash;
  };
  const Case cases[] = {
      {"", 0},
      {"a", 0},
      {"ab", 65u * 66 * 2},
      {"AB", 65u * 66 * 2},
      {"abc", 65u * 66 * 2 + 66u * 67 * 3},
      {"\xE9\xFF", 0xE9u * 0xFF * 2},  // bytes above 127 are not folded
      {"a1", 65u * 49 * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StringHashCode(c.name), c.hash);
  }
  // Long names wrap around in 32 bits.
  EXPECT_EQ(StringHashCode(std::string(20000, '\xFF')),
            static_cast<uint32_t>(255ull * 255 * (20000ull * 20001 / 2 - 1)));
}

// The threshold is 0.85 of the capacity, rounded down, and an insert that finds the count already
// there grows the table first. At capacity 7 the threshold is 5, so the sixth item brings 15. The
// loop ends at 108 because the threshold of 127 is 107, and the 108th item causes the last growth
// expected.
TEST(AdvHashes, GrowsByDoublingPlusOne) {
  auto hash = MakeRef<TAdvHash>();
  EXPECT_EQ(hash->Capacity(), 0u);
  EXPECT_EQ(hash->Threshold(), 0);
  std::vector<uint32_t> capacities;
  std::vector<int32_t> thresholds;
  for (uint32_t i = 0; i < 108; ++i) {
    hash->Insert(TTestNumber::Of(i));
    // Notes a capacity only when it changes, so each list has one entry per growth.
    if (capacities.empty() || capacities.back() != hash->Capacity()) {
      capacities.push_back(hash->Capacity());
      thresholds.push_back(hash->Threshold());
    }
  }
  EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 3, 7, 15, 31, 63, 127, 255}));
  EXPECT_EQ(thresholds, (std::vector<int32_t>{0, 2, 5, 12, 26, 53, 107, 216}));
  EXPECT_EQ(hash->Count(), 108);
}

TEST(AdvHashes, IterationRunsByBucketAndChainHeadFirst) {
  auto hash = MakeRef<TAdvHash>();
  // 3, 108 and 213 share a bucket at capacities 1, 3, 7 and 15.
  for (uint32_t code : {3u, 108u, 213u}) hash->Insert(TTestNumber::Of(code));
  EXPECT_EQ(hash->Capacity(), 7u);
  // Traced: 108 goes in front of 3, giving 108, 3. The third insert first grows the table to 7,
  // and moving the chain from its head reverses it to 3, 108; then 213 goes in front.
  EXPECT_EQ(Order(*hash), (std::vector<uint32_t>{213, 3, 108}));
  hash->Insert(TTestNumber::Of(0));
  hash->Insert(TTestNumber::Of(1));
  EXPECT_EQ(Order(*hash), (std::vector<uint32_t>{0, 1, 213, 3, 108}));
  hash->Insert(TTestNumber::Of(2));  // grows to 15: the moved chain comes out reversed
  EXPECT_EQ(hash->Capacity(), 15u);
  EXPECT_EQ(Order(*hash), (std::vector<uint32_t>{0, 1, 2, 108, 3, 213}));

  auto iterator = TAdvHashIterator::CreateOn(hash.get());
  EXPECT_EQ(iterator->Count(), 6);
  std::vector<uint32_t> walked;
  for (iterator->First(); iterator->More(); iterator->Next()) {
    walked.push_back(iterator->Current()->HashCode());
  }
  EXPECT_EQ(walked, Order(*hash));
  auto empty = MakeRef<TAdvHash>();
  // The new table has no buckets at all, so First has to cope with a capacity of 0 and leave More
  // false.
  iterator->SetHash(empty.get());
  iterator->First();
  EXPECT_FALSE(iterator->More());
}

// Room made ahead in the look-up index changes neither what is found nor the
// order: codes colliding in buckets and in index slots, names that differ in
// case, removals, and growth past what was reserved.
TEST(AdvHashes, ReservingGivesTheLookUpsAndOrderOfGrowing) {
  struct Case {
    const char* name;
    int32_t reserve_at_start;
    int32_t reserve_midway;
  };
  const Case cases[] = {
      {"nothing reserved", 0, 0},
      {"all at the start", 600, 0},
      {"too little, then more midway", 40, 700},
      {"less than held midway", 0, 10},
      {"far more than used", 100000, 0},
  };
  // Codes that share buckets (multiples of 255 apart) and index homes.
  std::vector<uint32_t> codes;
  // 255 is the capacity once the 108th item is in, so there every third code lands in bucket 0.
  // The remaining codes are one more than a multiple of 7919.
  for (uint32_t i = 0; i < 600; ++i) codes.push_back(i % 3 == 0 ? i * 255 : i * 7919 + 1);
  // These two tables grow without any Reserve and serve as the reference for the cases below.
  auto grown = MakeRef<TAdvStringHash>();
  for (uint32_t i = 0; i < 300; ++i) grown->Insert(Named("name" + std::to_string(i)));
  auto numbers_grown = MakeRef<TAdvHash>();
  for (uint32_t code : codes) numbers_grown->Insert(TTestNumber::Of(code));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto numbers = MakeRef<TAdvHash>();
    numbers->Reserve(c.reserve_at_start);
    auto named = MakeRef<TAdvStringHash>();
    named->Reserve(c.reserve_at_start);
    for (uint32_t i = 0; i < codes.size(); ++i) {
      // Halfway is i = 300, when the named table already has its 300 items, so its second Reserve
      // has to keep what is stored findable.
      if (i == codes.size() / 2) {
        numbers->Reserve(c.reserve_midway);
        named->Reserve(c.reserve_midway);
      }
      numbers->Insert(TTestNumber::Of(codes[i]));
      if (i < 300) named->Insert(Named("name" + std::to_string(i)));
    }
    EXPECT_EQ(Order(*numbers), Order(*numbers_grown));
    // Reserve must leave the bucket count alone: iteration order depends on it, and room for
    // 100000 items would otherwise show here.
    EXPECT_EQ(numbers->Capacity(), numbers_grown->Capacity());
    for (uint32_t code : codes) {
      EXPECT_EQ(numbers->FindCode(code)->HashCode(), code);
    }
    EXPECT_EQ(numbers->FindCode(3), nullptr);
    EXPECT_EQ(Order(*named), Order(*grown));
    for (uint32_t i = 0; i < 300; i += 7) {
      // Asks in upper case for a name stored in lower case.
      const std::string name = "NAME" + std::to_string(i);
      ASSERT_NE(named->GetByName(name), nullptr) << name;
      const std::string stored = "name" + std::to_string(i);
      // Lookup takes a code and a caller's own test. The code of the upper-case name finds the
      // item since hashing folds case, while the test compares the stored spelling exactly.
      EXPECT_EQ(named->Lookup(StringHashCode(name),
                              [&](const TAdvHashable& item) {
                                return static_cast<const TAdvStringHashable&>(item).Name() ==
                                       stored;
                              }),
                named->GetByName(name));
      EXPECT_EQ(named->GetByName(name)->Name(), stored);
    }
    // Removal after a reserve keeps every other item reachable by code.
    auto removed = TTestNumber::Of(codes[3]);
    numbers->Remove(removed.get());
    EXPECT_EQ(numbers->FindCode(codes[3]), nullptr);
    for (uint32_t i = 4; i < codes.size(); ++i) {
      EXPECT_NE(numbers->FindCode(codes[i]), nullptr) << codes[i];
    }
  }
}

// The growth of a table of thousands of items, long chains among them,
// against a plain model of its chains: every growth moves the items bucket
// after bucket, each chain from its head, to the head of its new chain.
TEST(AdvHashes, GrowthMovesChainsAsMovingItemAfterItemDoes) {
  std::vector<std::vector<uint32_t>> model;  // chains, head first
  // Flattens the chains bucket after bucket, the order in which the table iterates.
  const auto model_order = [&model] {
    std::vector<uint32_t> order;
    for (const auto& chain : model) order.insert(order.end(), chain.begin(), chain.end());
    return order;
  };
  auto hash = MakeRef<TAdvHash>();
  // A fixed start value makes the sequence repeatable; the multiplication below wraps around in 32
  // bits by design.
  uint32_t random = 12345;
  int growths = 0;
  for (uint32_t i = 0; i < 20000; ++i) {
    // Random codes, runs of codes sharing a bucket at every capacity of the
    // table (equal codes), and multiples of a capacity.
    random = random * 1103515245u + 12345u;
    // Of each five codes one is 77, which builds a single chain of 4000 equal codes, one is a
    // multiple of 255, and three are pseudo-random.
    const uint32_t code = i % 5 == 0 ? 77u : i % 5 == 1 ? (i / 5) * 255u : random;
    hash->Insert(TTestNumber::Of(code));
    // The table grows before it links the new item, so the model must move its old chains first
    // and add the new code afterwards.
    if (hash->Capacity() != model.size()) {
      std::vector<std::vector<uint32_t>> grown(hash->Capacity());
      for (const auto& chain : model) {
        for (uint32_t moved : chain) {
          auto& to = grown[moved % grown.size()];
          // Inserting at the front while walking from the head reverses items that stay together,
          // as the table does.
          to.insert(to.begin(), moved);
        }
      }
      model.swap(grown);
      ++growths;
      // The table already holds the new item but the model does not yet, hence the minus one.
      ASSERT_EQ(Order(*hash).size() - 1, model_order().size());
    }
    auto& chain = model[code % model.size()];
    chain.insert(chain.begin(), code);
    // A full comparison walks the entire table, so it is made at intervals and once more after the
    // last insert.
    if (i % 997 == 0 || i + 1 == 20000) {
      ASSERT_EQ(Order(*hash), model_order()) << "after " << i;
    }
  }
  // 20000 items end at capacity 32767, since 16383 has room for no more than 13925. Counting the
  // step from 0 to 1, that is the fifteenth growth.
  EXPECT_GE(growths, 14);
  EXPECT_EQ(hash->FindCode(77)->HashCode(), 77u);
}

TEST(AdvHashes, NamesDifferingInCaseFindTheSameItem) {
  auto hash = MakeRef<TAdvStringHash>();
  // A look-up in a table of capacity 0 has to answer null without taking a remainder by zero.
  EXPECT_EQ(hash->GetByName("anything"), nullptr);  // no buckets yet
  hash->Insert(Named("Alpha"));
  hash->Insert(Named("beta"));
  ASSERT_NE(hash->GetByName("ALPHA"), nullptr);
  EXPECT_EQ(hash->GetByName("ALPHA"), hash->GetByName("alpha"));
  EXPECT_EQ(hash->GetByName("ALPHA")->Name(), "Alpha");
  EXPECT_TRUE(hash->ExistsByName("BETA"));
  EXPECT_FALSE(hash->ExistsByName("gamma"));
  // Same hash, other name: "ba" and "ab" both give 8,580.
  EXPECT_EQ(StringHashCode("ba"), StringHashCode("ab"));
  hash->Insert(Named("ab"));
  // The stored "ab" has the same code as "BA", so comparing the names is what rejects it.
  EXPECT_EQ(hash->GetByName("BA"), nullptr);
}

TEST(AdvHashes, ForceStoresACopyOnlyWhenAbsent) {
  auto hash = MakeRef<TAdvStringHash>();
  hash->Insert(Named("one"));
  hash->Insert(Named("two"));
  TAdvHashable* stored = hash->GetByName("one");
  auto key = Named("ONE");
  // The key differs from the stored name in case alone, so the stored item comes back and nothing
  // is added.
  EXPECT_EQ(hash->Force(key.get()), stored);
  EXPECT_EQ(hash->Count(), 2);
  auto fresh = Named("three");
  TAdvHashable* copy = hash->Force(fresh.get());
  EXPECT_NE(copy, fresh.get());
  EXPECT_EQ(static_cast<TAdvStringHashable*>(copy)->Name(), "three");
  EXPECT_EQ(hash->Count(), 3);
  EXPECT_EQ(hash->GetByName("three"), copy);
  // Still 0: the table kept a copy and took no reference to the key, which remains the caller's.
  EXPECT_EQ(fresh->ReferenceCount(), 0);
}

TEST(AdvHashes, RemoveReleasesOrComplains) {
  auto hash = MakeRef<TAdvHash>();
  auto absent = TTestNumber::Of(4);
  // At this point the table has no buckets, a different path from the empty bucket tested next.
  EXPECT_EQ(TextOf([&] { hash->Remove(absent.get()); }),
            "(TAdvHash.Remove): Item not found in hash.");
  for (uint32_t code : {1u, 2u, 8u}) hash->Insert(TTestNumber::Of(code));  // 1 and 8 share a bucket
  EXPECT_EQ(TextOf([&] { hash->Remove(absent.get()); }),                   // its bucket is empty
            "(TAdvHash.Remove): Item not found in hash.");
  // 15 % 7 is 1, so the search walks the chain of 8 and 1 to its end before it fails.
  auto fifteen = TTestNumber::Of(15);  // same bucket as 1 and 8, not stored
  EXPECT_NE(TextOf([&] { hash->Remove(fifteen.get()); }), "<nothing raised>");
  // Reset after the inserts, so that the counts below come from the table's own items; the handles
  // made here stay alive to the end of the test.
  TTestNumber::destroyed = 0;
  auto one = TTestNumber::Of(1);
  hash->Remove(one.get());
  EXPECT_EQ(TTestNumber::destroyed, 1);
  EXPECT_EQ(hash->Count(), 2);
  EXPECT_FALSE(hash->Exists(one.get()));
  auto eight = TTestNumber::Of(8);
  EXPECT_TRUE(hash->Exists(eight.get()));
  hash->Clear();
  // One from Remove and two from Clear, which releases the items 2 and 8.
  EXPECT_EQ(TTestNumber::destroyed, 3);
  EXPECT_EQ(hash->Count(), 0);
  EXPECT_EQ(hash->Capacity(), 7u);  // the buckets stay
}

TEST(AdvHashes, AssignCopiesItemsAndBalance) {
  auto source = MakeRef<TAdvStringHash>();
  // At 0.5 the thresholds of capacities 1, 3 and 7 are 0, 1 and 3, so the fourth insert grows the
  // table to 15; at the default it would stay at 7. The equal capacities below thus depend on the
  // balance too.
  source->SetBalance(0.5);
  for (const char* name : {"a1", "b2", "c3", "d4"}) source->Insert(Named(name));
  auto copy = MakeRef<TAdvStringHash>();
  copy->Insert(Named("old"));
  copy->Assign(source.get());
  EXPECT_EQ(copy->Count(), 4);
  EXPECT_EQ(copy->Balance(), 0.5);
  EXPECT_EQ(copy->Capacity(), source->Capacity());
  EXPECT_FALSE(copy->ExistsByName("old"));
  // Different addresses show that the items were cloned, not shared between the tables.
  EXPECT_NE(copy->GetByName("c3"), source->GetByName("c3"));
  EXPECT_TRUE(copy->ExistsByName("C3"));
  EXPECT_NE(TextOf<EAdvAssign>([&] { copy->Assign(Named("x").get()); }), "<nothing raised>");
}

TEST(AdvHashes, SavedTableLoadsIntoAnEmptyOne) {
  // Loading makes the items from their stored class names, so those classes must be registered
  // first.
  RegisterFoundationClasses();
  auto source = MakeRef<TAdvStringHash>();
  source->SetBalance(0.7);
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back("name" + std::to_string(i));
    source->Insert(Named(names.back()));
  }
  auto memory = MakeRef<TAdvStretchMemory>();
  source->SaveToStream(memory.get());
  memory->Reset();
  auto loaded = MakeRef<TAdvStringHash>();
  loaded->LoadFromStream(memory.get());
  EXPECT_EQ(loaded->Count(), 40);
  EXPECT_EQ(loaded->Balance(), 0.7);
  for (const std::string& name : names) EXPECT_TRUE(loaded->ExistsByName(name)) << name;
  // The items must have valid codes again after loading, or look-ups by name would miss them.
  EXPECT_EQ(loaded->GetByName("name7")->HashCode(), StringHashCode("name7"));

  // Layout: the root group, the balance, one Begin-object-End group per item.
  const std::string bytes = BytesOf(*memory);
  EXPECT_EQ(bytes.substr(0, 17), Bytes({7, 14}) + "TAdvStringHash" + Bytes({8}));
  // The root takes 2 + 14 + 1 = 17 bytes, so the type of the balance, Real (4), is at offset 17.
  // Its 8 bytes of value follow, and the first item's group starts at 26.
  EXPECT_EQ(bytes[17], 4);
  EXPECT_EQ(bytes.substr(26, 21), Bytes({8, 7, 18}) + "TAdvStringHashable");
}

TEST(AdvHashes, StoredBalanceAndItemsAreChecked) {
  RegisterFoundationClasses();
  RegisterTestClasses();
  // Writes the stream by hand, because a table's own SetBalance refuses such values, as the check
  // on 0 below shows.
  auto with_balance = [](double balance) {
    return Written<TAdvWriter>([&](TAdvFiler& f) {
      std::string name = "TAdvHash";
      f.DefineClass(name);
      f.DefineBegin();
      f.DefineReal(balance);
      f.DefineEnd();
    });
  };
  auto hash = MakeRef<TAdvHash>();
  // The NaN matters because it compares false with everything: a test written as "below the
  // minimum or above the maximum" would let it through.
  for (double bad : {0.0, -1.0, 1e-9, std::nan(""), 1e300}) {
    SCOPED_TRACE(bad);
    auto memory = MemoryOf(with_balance(bad));
    EXPECT_NE(TextOf<EAdvFiler>([&] {
                hash->LoadFromStream(memory.get());
              }).find("Invalid stored balance"),
              std::string::npos);
  }
  // The same table met all five bad streams, so a refused balance must not be stored even briefly
  // and left behind.
  EXPECT_EQ(hash->Balance(), TAdvHash::kDefaultBalance);
  EXPECT_NE(TextOf([&] { hash->SetBalance(0); }), "<nothing raised>");
  // An item that is not hashable is refused before it is made.
  auto memory = MemoryOf(Written<TAdvWriter>([](TAdvFiler& f) {
    std::string name = "TAdvHash";
    double balance = 0.85;
    f.DefineClass(name);
    f.DefineBegin();
    f.DefineReal(balance);
    f.DefineBegin();
    // Writing takes a reference to a raw pointer and leaves ownership here, so the pair is freed
    // by hand afterwards.
    TAdvObject* pair = PairOf("not hashable").release();
    f.DefineObject(pair);
    pair->Free();
    f.DefineEnd();
    f.DefineEnd();
  }));
  // Writing the stream made a pair itself, so the counter starts again here. It must stay 0: the
  // class name is checked against the expected class before an object is created.
  TTestPair::made = 0;
  EXPECT_EQ(TextOf<EAdvFiler>([&] { hash->LoadFromStream(memory.get()); }),
            "(TAdvReader.DefineObject): Expected object TAdvHashable but found object TTestPair");
  EXPECT_EQ(TTestPair::made, 0);
}

}  // namespace
