/*
 * Tests a ring of fixed size that hands objects from one thread to another in the order they were
 * pushed. A successful Push gives the object to the ring, and Pop gives it to the caller, who
 * wraps it in a TRef to free it. The live count of tokens shows at each stage who still holds
 * what.
 */
#include "foundation/threads/AdvCirculars.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Made on the producer's thread, freed on the consumer's.
std::atomic<int> g_alive{0};

// Counts its live instances, so a leak or an early release shows up as a wrong number.
class TToken : public TAdvObject {
  ADV_CLASS(TToken, TAdvObject)
  TToken() { ++g_alive; }
  explicit TToken(int v) : value(v) { ++g_alive; }
  int value = 0;

 protected:
  ~TToken() override { --g_alive; }
};

TEST(AdvCirculars, FullRingGivesUpWhenToldAndPopFreesASlot) {
  g_alive = 0;
  auto ring = TAdvCircular::CreateSize(2);
  int asked = 0;
  ring->SetPollInterval(1);
  ring->SetOnContinue([&](TAdvCircular* r) {
    EXPECT_EQ(r, ring.get());
    ++asked;
    // Returning false tells a ring that would have to wait to give up, which makes Push and Pop
    // return at once.
    return false;
  });
  EXPECT_TRUE(ring->IsEmpty());
  EXPECT_TRUE(ring->Push(new TToken(1)));
  EXPECT_TRUE(ring->Push(new TToken(2)));
  // Two pushes into two slots take the write index from 0 to 1 and back to 0.
  EXPECT_EQ(ring->WriteIndex(), 0);

  auto* third = new TToken(3);
  EXPECT_FALSE(ring->Push(third));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(g_alive, 3);  // the caller kept the refused object

  TRef<TAdvObject> popped(ring->Pop());
  ASSERT_NE(popped, nullptr);
  EXPECT_EQ(static_cast<TToken*>(popped.get())->value, 1);
  // The pop freed a slot, so the object refused before now fits and comes out after token 2.
  EXPECT_TRUE(ring->Push(third));
  EXPECT_EQ(static_cast<TToken*>(TRef<TAdvObject>(ring->Pop()).get())->value, 2);
  EXPECT_EQ(static_cast<TToken*>(TRef<TAdvObject>(ring->Pop()).get())->value, 3);

  EXPECT_EQ(ring->Pop(), nullptr);  // empty, and told not to wait
  EXPECT_TRUE(ring->IsEmpty());
  // This reference still holds token 1, so the count reaches 0 only after it is dropped.
  popped.reset();
  EXPECT_EQ(g_alive, 0);
}

TEST(AdvCirculars, ResizingAndClearingFreeTheObjectsHeld) {
  g_alive = 0;
  {
    auto ring = TAdvCircular::CreateSize(4);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(ring->Push(new TToken(i)));
    ring->SetSize(2);  // slots 2 and 3 are dropped
    EXPECT_EQ(g_alive, 2);
    ring->SetSize(3);  // the new slot is empty
    EXPECT_EQ(g_alive, 2);
    ring->Clear();
    EXPECT_EQ(g_alive, 0);
    EXPECT_TRUE(ring->Push(new TToken(9)));
  }  // the ring's destruction frees what it still holds
  EXPECT_EQ(g_alive, 0);
}

TEST(AdvCirculars, HandsObjectsInOrderFromProducerToConsumer) {
  g_alive = 0;
  constexpr int kCount = 200;
  // With 3 slots for 200 objects, the producer cannot finish until the consumer has made room.
  auto ring = TAdvCircular::CreateSize(3);
  ring->SetPollInterval(1);
  std::thread producer([&] {
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(ring->Push(new TToken(i)));
  });
  for (int i = 0; i < kCount; ++i) {
    TRef<TAdvObject> object(ring->Pop());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<TToken*>(object.get())->value, i);
  }
  producer.join();
  EXPECT_EQ(g_alive, 0);
}

}  // namespace
