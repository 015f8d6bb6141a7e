// The reading turn between an import's steps on one thread and readers on
// others, with the process barrier and with the exchanges that stand in for
// it. Named for threads, so it also runs under ThreadSanitizer, which sees a
// step and a reader that overlap as a race on what they share.

#include "model/inputs/ReadingTurns.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// The import's steps write two plain values that must always be equal
// outside a step; readers on three threads check them in their turns.
TEST(ReadingTurnThreads, AReaderNeverMeetsAnImportStepHalfDone) {
  for (const bool process_barrier : {true, false}) {
    SCOPED_TRACE(process_barrier ? "process barrier" : "exchanges");
    TReadingTurn turn(process_barrier);
    if (process_barrier && !turn.UsesProcessBarrier()) continue;  // not on this system
    int64_t first = 0;
    int64_t second = 0;
    std::atomic<bool> imported{false};
    std::atomic<int> unequal{0};
    std::atomic<int> turns{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
      readers.emplace_back([&] {
        while (!imported.load()) {
          std::lock_guard<TReadingTurn> hold(turn);
          if (first != second) ++unequal;
          ++turns;
        }
      });
    }
    constexpr int64_t kSteps = 200000;
    for (int64_t step = 0; step < kSteps; ++step) {
      turn.BeginImportStep();
      ++first;
      ++second;
      turn.EndImportStep();
      // Readers come now and then, as they do beside a real import.
      if (step % 1000 == 0) std::this_thread::yield();
    }
    while (turns.load() < 30) std::this_thread::yield();
    imported = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(unequal.load(), 0);
    EXPECT_EQ(first, kSteps);
    EXPECT_EQ(second, kSteps);
  }
}
