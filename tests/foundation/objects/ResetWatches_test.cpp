/*
 * Tests callbacks that are told when a watched address is cleared or freed. A watch holds one
 * address at a time; NotifyReset calls the watches on that address, and a Freed notice also
 * detaches them. Callbacks may destroy watches while the notification is still running.
 */
#include "foundation/objects/ResetWatches.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ResetWatches, ClearedKeepsTheWatchFreedDetachesItOthersAreNotCalled) {
  int owner = 0;
  int other = 0;
  std::string heard;
  TResetWatch watch([&heard](TResetKind kind) { heard += kind == TResetKind::Freed ? 'F' : 'C'; });
  TResetWatch elsewhere([&heard](TResetKind) { heard += 'x'; });
  watch.Watch(&owner);
  elsewhere.Watch(&other);
  NotifyReset(&owner, TResetKind::Cleared);
  EXPECT_EQ(watch.Watched(), &owner);
  NotifyReset(&owner, TResetKind::Freed);
  EXPECT_EQ(watch.Watched(), nullptr);
  // The first Freed notice detached the watch, so this one adds nothing to heard.
  NotifyReset(&owner, TResetKind::Freed);
  EXPECT_EQ(heard, "CF") << "each call once, the object nobody else watched left alone";
  EXPECT_EQ(elsewhere.Watched(), &other);
}

TEST(ResetWatches, ACallbackMayDropAnotherWatchOrItsOwn) {
  int owner = 0;
  int calls = 0;
  auto second = std::make_unique<TResetWatch>([&calls](TResetKind) { ++calls; });
  std::unique_ptr<TResetWatch> first;
  first = std::make_unique<TResetWatch>([&](TResetKind) {
    ++calls;
    // Relies on first being called before second, the order in which they were attached; the other
    // way round, calls would reach 2.
    second.reset();
    // Stays the last statement, because first owns the callback that is running.
    first.reset();
  });
  first->Watch(&owner);
  second->Watch(&owner);
  NotifyReset(&owner, TResetKind::Cleared);
  EXPECT_EQ(calls, 1) << "the dropped watch is not called";
  EXPECT_FALSE(first);
}

TEST(ResetWatches, ADroppedOrMovedWatchIsNotCalled) {
  int a = 0;
  int b = 0;
  int calls = 0;
  {
    TResetWatch gone([&calls](TResetKind) { ++calls; });
    gone.Watch(&a);
  }
  TResetWatch moved([&calls](TResetKind) { ++calls; });
  moved.Watch(&a);
  // Watching b replaces a, so the notice for a finds no watch.
  moved.Watch(&b);
  NotifyReset(&a, TResetKind::Freed);
  EXPECT_EQ(calls, 0);
  NotifyReset(&b, TResetKind::Cleared);
  EXPECT_EQ(calls, 1);
}

}  // namespace
