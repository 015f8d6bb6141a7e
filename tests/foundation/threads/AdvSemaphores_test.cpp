/*
 * Tests a counting semaphore, both private to one object and shared by name. It must be opened
 * with a starting count before use: until then TryLock and ReleaseCount return false, and Lock
 * throws. Each lock takes a unit and each unlock gives one back, up to a fixed maximum.
 */
#include "foundation/threads/AdvSemaphores.h"

#include <atomic>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"

namespace {

// A name no other test run uses at the same time.
std::string UniqueName() {
  std::random_device random;
  return "Global\\tallador-test-" + std::to_string(random()) + "-" + std::to_string(random());
}

TEST(AdvSemaphores, CountsUnitsUpToTheMaximum) {
  auto semaphore = MakeRef<TAdvSemaphore>();
  EXPECT_FALSE(semaphore->TryLock());  // not open
  EXPECT_FALSE(semaphore->ReleaseCount(1));
  EXPECT_THROW(semaphore->Lock(), EAdvanced);

  semaphore->Open(2);
  EXPECT_TRUE(semaphore->TryLock());
  semaphore->Lock();
  EXPECT_FALSE(semaphore->TryLock());
  semaphore->Unlock();
  EXPECT_TRUE(semaphore->TryLock());

  EXPECT_FALSE(semaphore->ReleaseCount(0));
  EXPECT_FALSE(semaphore->ReleaseCount(TAdvSemaphore::kMaximumCount + 1));
  // Both units are taken by now, so the count is 0 and the full maximum just fits.
  EXPECT_TRUE(semaphore->ReleaseCount(TAdvSemaphore::kMaximumCount));
  EXPECT_FALSE(semaphore->ReleaseCount(1));  // at the maximum

  semaphore->Close();
  EXPECT_FALSE(semaphore->HasHandle());
  EXPECT_FALSE(semaphore->TryLock());
}

TEST(AdvSemaphores, LockWaitsForAnotherThreadsUnlock) {
  auto semaphore = MakeRef<TAdvSemaphore>();
  semaphore->Open(0);
  std::atomic<bool> locked{false};
  std::thread waiter([&] {
    semaphore->Lock();
    locked = true;
  });
  // It does not matter whether this runs before or after the waiter reaches Lock, since the unit
  // stays in the count until it is taken.
  semaphore->Unlock();
  waiter.join();
  EXPECT_TRUE(locked);
  EXPECT_FALSE(semaphore->TryLock());
}

TEST(AdvSemaphores, NamedIsSharedAndStartsAfreshOnceAllHoldersClosed) {
  const std::string name = UniqueName();
  auto first = MakeRef<TAdvSemaphore>();
  auto second = MakeRef<TAdvSemaphore>();
  first->SetName(name);
  second->SetName(name);
  first->Open(1);
  second->Open(5);  // opens the existing semaphore: its count stays 1

  EXPECT_TRUE(second->TryLock());
  EXPECT_FALSE(first->TryLock());
  // Gives back the unit that the other object took; a unit is not tied to its taker.
  first->Unlock();
  EXPECT_TRUE(first->TryLock());

  // Both holders go while a unit is still taken, as after a crash.
  first->Close();
  second->Close();
  auto third = MakeRef<TAdvSemaphore>();
  third->SetName(name);
  // The old semaphore was left at 0, so getting exactly two units shows that a new one was made.
  third->Open(2);
  EXPECT_TRUE(third->TryLock());
  EXPECT_TRUE(third->TryLock());
  EXPECT_FALSE(third->TryLock());
}

}  // namespace
