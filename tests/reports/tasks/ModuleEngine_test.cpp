// RunEngine over real worker threads; also built under ThreadSanitizer.

#include <atomic>
#include <stdexcept>

#include <gtest/gtest.h>

#include "foundation/threads/ActionEngines.h"
#include "reports/tasks/Modules.h"
#include "tests/foundation/threads/ThreadTestSupport.h"

namespace {

using thread_test::Event;

// An action whose first step can be held, made to fail or made to repeat, so a test decides when
// its worker ends. The flags are plain fields and must not change once a run has begun.
class TLatchedAction : public TAction {
  ADV_CLASS(TLatchedAction, TAction)

  // Set before a run.
  Event* hold = nullptr;  // the first step waits for it
  bool fail = false;      // the first step raises
  bool endless = false;   // steps until stopped

  // Atomic because an idle callback reads it while the workers are still running.
  std::atomic<int> finalised{0};

  void Execute() override {
    if (hold) hold->Wait();
    if (fail) Error("Execute", "disk full");
    // Not reached when Error raises, so a failed action keeps steps_ at 0.
    ++steps_;
  }
  void Finalise() override {
    // The base part runs first, so a count of 1 seen from another thread means that
    // inherited::Finalise has returned.
    inherited::Finalise();
    ++finalised;
  }
  // Without endless, one completed step turns 0 < 1 into 1 < 1 and the action ends; with it, only
  // the inherited condition can end the action.
  bool Active() override { return inherited::Active() && (endless || steps_ < 1); }

 private:
  std::atomic<int> steps_{0};
};

class TLatchedEngine : public TActionEngine {
  ADV_CLASS(TLatchedEngine, TActionEngine)
  TAdvClass ActionClass() const override { return &TLatchedAction::ClassInfo(); }
  // The cast is unchecked and relies on ActionClass naming TLatchedAction.
  TLatchedAction* Get(int32_t index) const {
    return static_cast<TLatchedAction*>(Actions()->GetAction(index));
  }
};

// The actions exist as soon as the count is set, so a test can put its flags on them through Get
// before the run.
TRef<TLatchedEngine> EngineOf(int32_t count) {
  auto engine = MakeRef<TLatchedEngine>();
  engine->SetSleepInterval(1);
  engine->SetActionCount(count);
  return engine;
}

// Also true for an engine without adapters.
bool NoWorkerRuns(const TActionEngine& engine) {
  for (int32_t i = 0; i < engine.Adapters()->Count(); ++i) {
    if (engine.Adapters()->GetAdapter(i)->Running()) return false;
  }
  return true;
}

TEST(ModuleEngine, NoEngineOrNoActionRunsNothing) {
  auto module = MakeRef<TModule>();
  int idles = 0;
  module->SetOnIdle([&] { ++idles; });
  EXPECT_FALSE(module->RunEngine(nullptr));
  auto empty = EngineOf(0);
  // Zero actions are treated like a null engine: the answer is false and the callback is not
  // polled.
  EXPECT_FALSE(module->RunEngine(empty.get()));
  EXPECT_EQ(idles, 0);
}

TEST(ModuleEngine, ARunToItsEndAnswersTrueAndPollsThroughOnIdle) {
  auto module = MakeRef<TModule>();
  auto engine = EngineOf(2);
  Event release;
  engine->Get(0)->hold = &release;
  int idles = 0;
  module->SetOnIdle([&] {
    if (++idles == 3) release.Set();  // the worker ends only after three polls
  });
  EXPECT_TRUE(module->RunEngine(engine.get()));
  // At least three, as the loop may poll again between the release and the moment it sees the
  // worker's end.
  EXPECT_GE(idles, 3);
  EXPECT_EQ(engine->Get(0)->finalised, 1);
  EXPECT_EQ(engine->Get(1)->finalised, 1);
  EXPECT_TRUE(NoWorkerRuns(*engine));
}

TEST(ModuleEngine, AStopMidRunAnswersFalseWithEveryWorkerJoined) {
  auto module = MakeRef<TModule>();
  auto engine = EngineOf(3);
  for (int32_t i = 0; i < 3; ++i) engine->Get(i)->endless = true;
  int idles = 0;
  module->SetOnIdle([&] {
    // The stop arrives from inside the callback, on the second poll, while no worker can end by
    // itself.
    if (++idles == 2) engine->Stop();
  });
  EXPECT_FALSE(module->RunEngine(engine.get()));
  EXPECT_TRUE(NoWorkerRuns(*engine));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(engine->Get(i)->finalised, 1);
}

TEST(ModuleEngine, AFailedActionReachesTheCallerAfterTheJoin) {
  auto module = MakeRef<TModule>();
  auto engine = EngineOf(2);
  engine->Get(0)->fail = true;
  Event release;
  engine->Get(1)->hold = &release;
  // The failed worker has ended while the other is still held: the loop
  // goes on polling until the held one is released too.
  module->SetOnIdle([&] {
    // A failed action is finalised too, which makes this count the sign that its worker has ended.
    if (engine->Get(0)->finalised == 1) release.Set();
  });
  try {
    module->RunEngine(engine.get());
    FAIL() << "the failure was swallowed";
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.Reason(), "disk full");
    // Read straight after the throw with no waiting, so these hold only if the workers were joined
    // before the exception left RunEngine.
    EXPECT_EQ(engine->Get(1)->finalised, 1);
    EXPECT_TRUE(NoWorkerRuns(*engine));
  }
}

TEST(ModuleEngine, AFailureOfOnIdleFinishesTheEngineAndGoesOn) {
  auto module = MakeRef<TModule>();
  auto engine = EngineOf(1);
  engine->Get(0)->endless = true;
  // The endless worker is never told to stop by the test: RunEngine must.
  module->SetOnIdle([&] { throw std::runtime_error("window gone"); });
  EXPECT_THROW(module->RunEngine(engine.get()), std::runtime_error);
  // One finalise shows that the endless worker was ended in order before the callback's exception
  // reached the caller.
  EXPECT_EQ(engine->Get(0)->finalised, 1);
  EXPECT_TRUE(NoWorkerRuns(*engine));
}

}  // namespace
