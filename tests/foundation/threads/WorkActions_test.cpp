#include "foundation/threads/WorkActions.h"

#include <atomic>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "tests/foundation/threads/ThreadTestSupport.h"

namespace {

using thread_test::Event;

// Runs the engine as a module does: this thread polls, `idle` before every
// pass.
bool RunWorkEngine(TWorkEngine& engine, const std::function<void()>& idle) {
  engine.Initialise();
  while (engine.Active()) {
    idle();
    engine.Execute();
  }
  engine.Finalise();
  return !engine.Stopped();
}

// The work runs once, on another thread, while the owner's polls go on:
// its progress is read between them and the result is there afterwards.
TEST(WorkActions, TheWorkRunsOnceOnAWorkerWhileTheOwnerPolls) {
  auto engine = MakeRef<TWorkEngine>();
  Event halfway;
  Event release;
  std::atomic<int> runs{0};
  std::thread::id worker;
  engine->Work().SetWork(
      [&](TWorkAction& action) {
        ++runs;
        worker = std::this_thread::get_id();
        action.SetProgress(1, 4);
        halfway.Set();
        release.Wait();
        action.SetProgress(4, 4);
      },
      false);
  int polls = 0;
  double seen = -1.0;
  EXPECT_TRUE(RunWorkEngine(*engine, [&] {
    ++polls;
    if (halfway.IsSet() && !release.IsSet()) {
      seen = engine->Progress();
      release.Set();
    }
  }));
  EXPECT_EQ(runs, 1);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_GE(polls, 1);
  EXPECT_DOUBLE_EQ(seen, 0.25);
  EXPECT_DOUBLE_EQ(engine->Progress(), 1.0);
}

// Stop reaches work that can stop (it ends at its next test) and not work
// that cannot: that engine is never stopped, so its owner keeps polling
// until the work ends by itself.
TEST(WorkActions, StopReachesOnlyWorkThatCanStop) {
  for (const bool stoppable : {true, false}) {
    SCOPED_TRACE(stoppable);
    auto engine = MakeRef<TWorkEngine>();
    Event started;
    std::atomic<bool> finish{false};
    std::atomic<int> steps{0};
    engine->Work().SetWork(
        [&](TWorkAction& action) {
          started.Set();
          while (!action.Stopped() && !finish) {
            ++steps;
            std::this_thread::yield();
          }
        },
        stoppable);
    EXPECT_TRUE(engine->Work().Stoppable() == stoppable);
    bool asked = false;
    const bool completed = RunWorkEngine(*engine, [&] {
      if (!started.IsSet() || asked) return;
      asked = true;
      engine->Stop();
      // Work that cannot stop goes on: only its own end finishes it.
      if (!stoppable) {
        EXPECT_FALSE(engine->Stopped());
        EXPECT_FALSE(engine->Work().Stopped());
        finish = true;
      }
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(completed, !stoppable);
    EXPECT_EQ(engine->Work().Stopped(), stoppable);
  }
}

// What the work raises reaches the owner once the worker has ended, and a
// second run starts the work afresh.
TEST(WorkActions, AFailureReachesTheOwnerAndTheNextRunStartsAfresh) {
  auto engine = MakeRef<TWorkEngine>();
  int runs = 0;
  engine->Work().SetWork(
      [&runs](TWorkAction& action) {
        ++runs;
        action.SetProgress(2, 3);
        if (runs == 1) throw std::runtime_error("server went away");
      },
      true);
  try {
    RunWorkEngine(*engine, [] {});
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "server went away");
  }
  engine->Reset();
  EXPECT_DOUBLE_EQ(engine->Progress(), 0.0);
  EXPECT_TRUE(RunWorkEngine(*engine, [] {}));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(engine->FailedAction(), nullptr);
}

}  // namespace
