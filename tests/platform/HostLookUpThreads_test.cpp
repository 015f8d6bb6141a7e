#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/BoundedLookUps.h"

namespace {

using namespace std::chrono_literals;
using LookUpClock = std::chrono::steady_clock;

// Waits until every look-up thread of the earlier cases has ended, so that
// each case starts with all slots free.
void WaitForIdleLookUps() {
  const auto give_up = LookUpClock::now() + 10s;
  while (platform::PendingLookUps() > 0 && LookUpClock::now() < give_up) std::this_thread::sleep_for(5ms);
  ASSERT_EQ(platform::PendingLookUps(), 0);
}

TEST(HostLookUpThreads, GivesTheAnswerThatComesInTime) {
  WaitForIdleLookUps();
  EXPECT_EQ(platform::AnswerWithin([] { return std::string("host.example"); }, 2s),
            "host.example");
  EXPECT_EQ(platform::AnswerWithin([]() -> std::string { throw std::runtime_error("no"); }, 2s),
            std::nullopt);
}

TEST(HostLookUpThreads, ALateAnswerCountsAsNoneAndDoesNotHoldTheCaller) {
  WaitForIdleLookUps();
  auto release = std::make_shared<std::atomic<bool>>(false);
  const auto start = LookUpClock::now();
  const auto answer = platform::AnswerWithin(
      [release] {
        while (!release->load()) std::this_thread::sleep_for(1ms);
        return std::string("late.example");
      },
      100ms);
  const auto waited = LookUpClock::now() - start;
  EXPECT_EQ(answer, std::nullopt);
  EXPECT_GE(waited, 100ms);
  EXPECT_LT(waited, 2s);
  // The late look-up still holds its slot until it ends.
  EXPECT_EQ(platform::PendingLookUps(), 1);
  release->store(true);
  WaitForIdleLookUps();
}

TEST(HostLookUpThreads, BoundsTheLookUpsLeftWaiting) {
  WaitForIdleLookUps();
  auto release = std::make_shared<std::atomic<bool>>(false);
  auto started = std::make_shared<std::atomic<int>>(0);
  auto stuck = [release, started] {
    started->fetch_add(1);
    while (!release->load()) std::this_thread::sleep_for(1ms);
    return std::string("stuck.example");
  };
  std::vector<std::thread> callers;
  for (int i = 0; i < platform::kMaxPendingLookUps; ++i) {
    callers.emplace_back([stuck] { EXPECT_EQ(platform::AnswerWithin(stuck, 50ms), std::nullopt); });
  }
  for (std::thread& caller : callers) caller.join();
  EXPECT_EQ(platform::PendingLookUps(), platform::kMaxPendingLookUps);
  // Every slot is held by a late look-up: the next call starts none and
  // answers none when its time is up.
  const auto start = LookUpClock::now();
  EXPECT_EQ(platform::AnswerWithin([] { return std::string("fresh.example"); }, 100ms),
            std::nullopt);
  EXPECT_GE(LookUpClock::now() - start, 100ms);
  EXPECT_EQ(started->load(), platform::kMaxPendingLookUps);
  release->store(true);
  WaitForIdleLookUps();
  EXPECT_EQ(platform::AnswerWithin([] { return std::string("fresh.example"); }, 2s),
            "fresh.example");
}

}  // namespace
