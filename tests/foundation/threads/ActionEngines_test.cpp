/*
 * Tests an engine that runs its actions on worker threads through adapters and gathers their
 * progress and failures. Most tests call Run; others write out Initialise, Execute while Active,
 * and Finalise, to step in between or to see where a failure surfaces. The settings of an action
 * are plain fields and must be in place before its worker starts, while the counters a worker
 * changes are atomic. Reset belongs between two runs, because an action that has done all its
 * steps is no longer active.
 */
#include "foundation/threads/ActionEngines.h"

#include <algorithm>
#include <atomic>

#include <gtest/gtest.h>

#include "tests/foundation/threads/ThreadTestSupport.h"

namespace {

using thread_test::Event;

// Actions of this class at work at the same moment, and the most seen.
std::atomic<int> g_at_work{0};
// Keeps its peak from one test to the next, so a test that reads it sets it to 0 first.
std::atomic<int> g_most_at_work{0};

// An action whose length is its step count and whose failures and pauses are set by the test. The
// events it points to belong to the test and must outlive the worker.
class TTestAction : public TAction {
  ADV_CLASS(TTestAction, TAction)

  // Set before a run.
  int steps = 1;  // negative: until stopped
  bool ready = true;
  bool fail = false;
  bool fail_foreign = false;  // throws what is not a std::exception
  Event* hold = nullptr;      // every step waits for it
  Event* ended = nullptr;     // set by Finalise

  // Seen by the test.
  std::atomic<int> initialised{0};
  std::atomic<int> finalised{0};
  std::atomic<int> resets{0};
  std::atomic<int64_t> done{0};

  bool Ready() override { return ready; }
  void Reset() override {
    ++resets;
    done = 0;
  }
  int64_t Position() override { return done; }
  // An endless action has a negative step count and reports 0, so it cannot lower the engine's
  // total.
  int64_t Total() override { return std::max(steps, 0); }
  void Initialise() override {
    inherited::Initialise();
    ++initialised;
    const int now = ++g_at_work;
    // Raises the peak without overwriting a higher one from another worker. A failed exchange
    // reloads the current peak: with now at 2 and most at 1, if another worker has stored 3
    // meanwhile, most becomes 3 and the loop ends.
    int most = g_most_at_work;
    while (now > most && !g_most_at_work.compare_exchange_weak(most, now)) {
    }
  }
  void Execute() override {
    // Waiting and failing come before the count, so a step that is held or throws is not in done.
    if (hold) hold->Wait();
    if (fail) Error("Execute", "disk full");
    if (fail_foreign) throw 13;
    ++done;
  }
  void Finalise() override {
    // The event is set last, so a test that wakes on it finds the counters already changed.
    inherited::Finalise();
    --g_at_work;
    ++finalised;
    if (ended) ended->Set();
  }
  // With 0 steps the action is inactive from the start; with a negative count only the inherited
  // condition can end it.
  bool Active() override { return inherited::Active() && (steps < 0 || done < steps); }
};

class TTestEngine : public TActionEngine {
  ADV_CLASS(TTestEngine, TActionEngine)
  TAdvClass ActionClass() const override { return &TTestAction::ClassInfo(); }
  // The cast is unchecked and relies on each action being a TTestAction, as those made through
  // ActionClass and those added by hand here are.
  TTestAction* Get(int32_t index) const {
    return static_cast<TTestAction*>(Actions()->GetAction(index));
  }
  void Execute() override {
    ++passes;
    inherited::Execute();
  }
  int passes = 0;
};

// The short sleep interval keeps the tests quick; an engine starts with 100.
TRef<TTestEngine> EngineOf(int32_t count) {
  auto engine = MakeRef<TTestEngine>();
  engine->SetSleepInterval(1);
  engine->SetActionCount(count);
  return engine;
}

TEST(ActionEngines, SetActionCountNumbersTheActionsEachWithItsAdapter) {
  auto engine = EngineOf(3);
  EXPECT_EQ(engine->SleepInterval(), 1u);
  EXPECT_EQ(MakeRef<TActionEngine>()->SleepInterval(), 100u);
  EXPECT_TRUE(engine->Ready());
  ASSERT_EQ(engine->Adapters()->Count(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(engine->Get(i)->Index(), i);
    EXPECT_EQ(engine->Adapters()->GetAdapter(i)->Action(), engine->Get(i));
  }
  engine->SetActionCount(0);
  EXPECT_FALSE(engine->Ready());
  EXPECT_EQ(engine->Adapters()->Count(), 0);
  engine->Execute();  // a pass on an empty engine does nothing
  EXPECT_FALSE(engine->Busy());
  // The total is 0 here, so progress has to be 0 and not the result of a division by zero.
  EXPECT_EQ(engine->Progress(), 0.0);
}

TEST(ActionEngines, RunsEveryReadyActionAndSumsTheirProgress) {
  auto engine = EngineOf(3);
  engine->Get(0)->steps = 2;
  engine->Get(1)->ready = false;
  engine->Get(2)->steps = 3;
  int idle = 0;
  engine->SetOnIdle([&] { ++idle; });
  engine->Run();
  EXPECT_FALSE(engine->Stopped());
  EXPECT_FALSE(engine->Busy());
  // The idle callback runs once for each pass, and a run makes at least one pass.
  EXPECT_EQ(idle, engine->passes);
  EXPECT_GE(idle, 1);
  EXPECT_EQ(engine->Get(0)->finalised, 1);
  EXPECT_EQ(engine->Get(1)->initialised, 0);  // not ready: never started
  EXPECT_EQ(engine->Get(2)->finalised, 1);
  // The action that is not ready keeps its default single step in the total but adds nothing to
  // the position: 2 + 0 + 3 = 5 out of 2 + 1 + 3 = 6.
  EXPECT_EQ(engine->Position(), 5);
  EXPECT_EQ(engine->Total(), 6);
  EXPECT_DOUBLE_EQ(engine->Progress(), 5.0 / 6.0);
  EXPECT_EQ(engine->FailedAction(), nullptr);
}

TEST(ActionEngines, StaysActiveWhileAnyActionRunsNotOnlyTheFirst) {
  auto engine = EngineOf(2);
  Event first_ended;
  Event release;
  // With no steps the first worker ends at once and sets its event, while the second is held in
  // its first step. That fixes the order, so the check on Active below does not depend on timing.
  engine->Get(0)->steps = 0;
  engine->Get(0)->ended = &first_ended;
  engine->Get(1)->hold = &release;
  engine->Initialise();
  first_ended.Wait();
  engine->Execute();
  EXPECT_TRUE(engine->Active());  // the second action still runs
  release.Set();
  while (engine->Active()) engine->Execute();
  engine->Finalise();
  EXPECT_EQ(engine->Get(1)->finalised, 1);
  EXPECT_EQ(engine->Get(1)->done, 1);
}

TEST(ActionEngines, StopEndsEveryWorkerAfterItsStepAndTheRunCountsAsStopped) {
  auto engine = EngineOf(3);
  // Endless steps mean that this run can end only through Stop, called from the idle callback.
  for (int32_t i = 0; i < 3; ++i) engine->Get(i)->steps = -1;
  engine->SetOnIdle([&] { engine->Stop(); });  // what a module does for its user
  engine->Run();
  EXPECT_TRUE(engine->Stopped());
  EXPECT_FALSE(engine->Active());
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(engine->Get(i)->Stopped());
    EXPECT_EQ(engine->Get(i)->finalised, 1);
    EXPECT_FALSE(engine->Adapters()->GetAdapter(i)->Running());
  }
}

TEST(ActionEngines, AnActionsFailureReachesTheModuleOnceAllWorkersEnded) {
  auto engine = EngineOf(2);
  engine->Get(0)->fail = true;
  engine->Get(1)->steps = 3;
  try {
    engine->Run();
    ADD_FAILURE() << "the failure was dropped";
  } catch (const EAction& e) {
    EXPECT_EQ(e.MethodName(), "Execute");
    EXPECT_EQ(e.Reason(), "disk full");
  }
  EXPECT_EQ(engine->FailedAction(), engine->Get(0));
  EXPECT_EQ(engine->Get(0)->FailureMessage(), "disk full");
  EXPECT_EQ(engine->Get(0)->finalised, 1);
  EXPECT_EQ(engine->Get(1)->done, 3);  // the others went on to their end

  // The module's own loop sees it from Finalise too.
  engine->Reset();
  // Reset clears the progress but leaves fail set, so the same action fails again. The passes must
  // not throw; the failure has to come out of Finalise.
  engine->Initialise();
  while (engine->Active()) engine->Execute();
  EXPECT_THROW(engine->Finalise(), EAction);

  // A run that goes well leaves no failure behind.
  engine->Get(0)->fail = false;
  engine->Reset();
  engine->Run();
  EXPECT_EQ(engine->FailedAction(), nullptr);
  EXPECT_EQ(engine->Get(0)->FailureMessage(), "");
}

TEST(ActionEngines, AForeignExceptionInAnActionFailsTheRun) {
  auto engine = EngineOf(2);
  engine->Get(1)->fail_foreign = true;
  // The engine passes on the thrown int itself, while the stored message falls back to a fixed
  // text because there is no what() to read.
  EXPECT_THROW(engine->Run(), int);
  EXPECT_EQ(engine->FailedAction(), engine->Get(1));
  EXPECT_EQ(engine->Get(1)->FailureMessage(), "Unknown exception");
  EXPECT_EQ(engine->Get(1)->finalised, 1);
}

TEST(ActionEngines, SecondRunAfterResetHandsTheSameActionsToTheSameAdapters) {
  auto engine = EngineOf(2);
  engine->Run();
  engine->Reset();
  engine->Run();
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // One Reset between two runs gives one reset and two starts, and done is back at 1 because it
    // was cleared before the second run.
    EXPECT_EQ(engine->Get(i)->resets, 1);
    EXPECT_EQ(engine->Get(i)->initialised, 2);
    EXPECT_EQ(engine->Get(i)->done, 1);
    EXPECT_EQ(engine->Adapters()->GetAdapter(i)->Action(), engine->Get(i));
  }
}

TEST(ActionEngines, SpareActionsGoToAdaptersAsTheirWorkersEnd) {
  g_most_at_work = 0;
  auto engine = MakeRef<TTestEngine>();
  engine->SetSleepInterval(1);
  for (int32_t i = 0; i < 3; ++i) {
    auto action = MakeRef<TTestAction>();
    // These actions are added directly and not through SetActionCount, so the test numbers them
    // itself.
    action->SetIndex(i);
    action->steps = 2;
    engine->Actions()->Add(action.release());
  }
  engine->Get(1)->ready = false;
  // Three actions share one adapter, which starts with action 0. When that worker ends, action 1
  // is passed over as not ready and action 2 gets the adapter.
  engine->Adapters()->Add(TActionAdapter::CreateFor(engine->Get(0)).release());
  engine->Run();
  EXPECT_EQ(engine->Get(0)->done, 2);
  EXPECT_EQ(engine->Get(1)->initialised, 0);
  EXPECT_EQ(engine->Get(2)->done, 2);
  // Next ends one past the last index, with the skipped action counted too.
  EXPECT_EQ(engine->Next(), 3);
  EXPECT_EQ(g_most_at_work, 1);
}

TEST(ActionEngines, ActionsFindTheLeastAndMostLoaded) {
  auto actions = MakeRef<TActions>();
  EXPECT_EQ(actions->LeastTotal(), nullptr);
  EXPECT_EQ(actions->MostTotal(), nullptr);
  for (int steps : {5, 2, 9, 2, 9}) {
    auto action = MakeRef<TTestAction>();
    action->steps = steps;
    actions->Add(action.release());
  }
  // On a tie the first one wins: 2 stands at indexes 1 and 3, and 9 at indexes 2 and 4.
  EXPECT_EQ(actions->LeastTotal(), actions->GetAction(1));
  EXPECT_EQ(actions->MostTotal(), actions->GetAction(2));

  auto action = MakeRef<TTestAction>();
  action->steps = 4;
  action->done = 1;
  EXPECT_DOUBLE_EQ(action->Progress(), 0.25);
  EXPECT_EQ(action->GetName(), "TTestAction");
  EXPECT_THROW(action->Error("Run", "x"), EAction);
}

}  // namespace
