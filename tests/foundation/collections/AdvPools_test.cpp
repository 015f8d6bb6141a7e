#include "foundation/collections/AdvPools.h"

#include <gtest/gtest.h>

#include "tests/foundation/collections/CollectionsTesting.h"

namespace {

class TTestPooled : public TAdvObject {
  ADV_CLASS(TTestPooled, TAdvObject)
  static inline int made = 0;
  static inline int destroyed = 0;
  TTestPooled() { ++made; }

 protected:
  ~TTestPooled() override { ++destroyed; }
};

class AdvPools : public ::testing::Test {
 protected:
  void SetUp() override { TTestPooled::made = TTestPooled::destroyed = 0; }
};

TEST_F(AdvPools, HandsOutPooledObjectsThenNewOnes) {
  auto pool = TAdvPool::CreatePool(&TTestPooled::ClassInfo(), 2);
  EXPECT_EQ(TTestPooled::made, 2);
  EXPECT_EQ(pool->GetCount(), 2);
  TAdvObject* second = pool->GetItem(1);
  auto a = pool->Acquire();
  auto b = pool->Acquire();
  EXPECT_EQ(a.get(), second);  // from the top
  EXPECT_EQ(pool->GetCount(), 0);
  auto c = pool->Acquire();
  EXPECT_EQ(TTestPooled::made, 3);  // a new one, not counted in the pool
  EXPECT_TRUE(IsA<TTestPooled>(c.get()));

  pool->Release(a.release());
  pool->Release(b.release());
  pool->Release(c.release());
  EXPECT_EQ(pool->GetCount(), 2);
  EXPECT_EQ(TTestPooled::destroyed, 1);  // no room for the third
  pool.reset();
  EXPECT_EQ(TTestPooled::destroyed, 3);
}

TEST_F(AdvPools, SizeAndCountMoveTheAvailableObjects) {
  auto pool = TAdvPool::CreatePool(&TTestPooled::ClassInfo(), 1);
  pool->SetSize(3);  // new places hold objects that are not yet available
  EXPECT_EQ(TTestPooled::made, 3);
  EXPECT_EQ(pool->GetCount(), 1);
  EXPECT_EQ(ReasonOf([&] { pool->SetCount(4); }),
            "Cannot set the count to greater the number of available elements.");
  EXPECT_EQ(pool->GetCount(), 1);
  pool->SetCount(3);
  TAdvObject* top = pool->GetItem(2);
  EXPECT_EQ(pool->Acquire().get(), top);
  EXPECT_EQ(TTestPooled::destroyed, 1);

  // A place emptied by Acquire and made available again gives a new object.
  pool->SetCount(3);
  auto fresh = pool->Acquire();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(TTestPooled::made, 4);

  // A stale object above Top is replaced by a released one.
  pool->SetCount(1);
  pool->Release(fresh.release());
  EXPECT_EQ(TTestPooled::destroyed, 2);
  pool->SetSize(1);
  EXPECT_EQ(pool->GetCount(), 1);
  EXPECT_EQ(TTestPooled::destroyed, 3);
  pool->Clear();
  EXPECT_EQ(pool->GetSize(), 0);
  EXPECT_EQ(TTestPooled::destroyed, 4);
  EXPECT_EQ(TTestPooled::made, 4);
}

}  // namespace
