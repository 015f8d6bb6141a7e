/*
 * Exercises the worker threads from opening to closing, including pauses, failures, stops and
 * timeouts. The test's own thread drives a thread object and, where it must meet the worker at a
 * known point, waits on an Event or polls a flag, so the outcome does not hang on scheduling.
 * Small subclasses supply bodies that block, follow a script or throw; the remaining tests put
 * callbacks on the task and timed threads. Plain data shared with a worker is set before Open and
 * read after Wait or Close, and what is read while the worker runs is atomic or an Event.
 */
#include "foundation/threads/AdvThreads.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "foundation/objects/AdvExceptions.h"
#include "tests/foundation/threads/ThreadTestSupport.h"

namespace {

using thread_test::Event;

// A thread whose body announces itself and then waits for the test.
class TGatedThread : public TAdvThread {
  ADV_CLASS(TGatedThread, TAdvThread)
  Event started;
  // Stays set once set, so a second run of the body passes straight through it.
  Event release;
  std::atomic<int> runs{0};

 protected:
  // Close belongs in this destructor: the members that a running body uses are destroyed before
  // the base destructor starts.
  ~TGatedThread() override { Close(); }
  void Execute() override {
    // Counted before the announcement, so a test that has waited for started is sure to read the
    // new count.
    ++runs;
    started.Set();
    release.Wait();
  }
};

// Passes when Open raises EAdvanced with this method name and reason. ADD_FAILURE records the
// failure without throwing, so the handler below cannot swallow it.
void ExpectAlreadyActive(TAdvThread& thread) {
  try {
    thread.Open();
    ADD_FAILURE() << "Open did not refuse";
  } catch (const EAdvanced& e) {
    EXPECT_EQ(e.MethodName(), "Open");
    EXPECT_EQ(e.Reason(), "Thread is already active.");
  }
}

TEST(AdvThreads, OpenRefusesWhileTheBodyRunsAndReopensAnEndedThread) {
  auto thread = MakeRef<TGatedThread>();
  EXPECT_TRUE(thread->WaitFor(0));  // never opened
  EXPECT_FALSE(thread->HasHandle());

  thread->Open();
  thread->started.Wait();
  EXPECT_TRUE(thread->Active());
  ExpectAlreadyActive(*thread);
  EXPECT_EQ(thread->runs, 1);

  thread->release.Set();
  thread->Wait();
  EXPECT_FALSE(thread->Active());
  EXPECT_TRUE(thread->HasHandle());  // ended, not closed

  // No Close comes first: an ended thread that still has its handle may be opened again. The
  // release event is still set, so this run ends by itself.
  thread->Open();
  thread->Wait();
  EXPECT_EQ(thread->runs, 2);
  thread->Close();
  EXPECT_FALSE(thread->HasHandle());
}

// Records its steps; fails where it is told to.
class TScriptedThread : public TAdvProcessThread {
  ADV_CLASS(TScriptedThread, TAdvProcessThread)
  std::string fail_in;
  // Appended to by the worker without a lock, so it may be read only after Wait.
  std::string log;

 protected:
  ~TScriptedThread() override { Close(); }
  void Initialise() override {
    log += "Initialise,";
    if (fail_in == "Initialise") throw std::runtime_error("boom");
  }
  void Process() override {
    log += "Process,";
    // The count rises before either check, so both failures strike in the second step, and a clean
    // run stops itself in the third.
    if (++steps_ == 2 && fail_in == "Process") throw std::runtime_error("boom");
    if (steps_ == 2 && fail_in == "Foreign") throw 42;  // not a std::exception
    if (steps_ == 3) Stop();
  }
  void Finalise() override { log += "Finalise,"; }
  // Rethrows to learn the type: a std::exception adds its text, an int its number, so the 42
  // thrown by Process is logged as "Exception:42".
  void HandleException(std::exception_ptr failure) override {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      log += std::string("Exception:") + e.what();
    } catch (int code) {
      log += "Exception:" + std::to_string(code);
    }
  }

 private:
  int steps_ = 0;
};

TEST(AdvThreads, ProcessLoopAlwaysFinalisesAndHandsFailuresToTheHandler) {
  struct Case {
    const char* fail_in;
    const char* log;
  };
  // Finalise is logged in every row, even when Initialise itself failed, and the handler's entry
  // comes after it.
  const Case cases[] = {
      {"", "Initialise,Process,Process,Process,Finalise,"},
      {"Initialise", "Initialise,Finalise,Exception:boom"},
      {"Process", "Initialise,Process,Process,Finalise,Exception:boom"},
      {"Foreign", "Initialise,Process,Process,Finalise,Exception:42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail_in);
    auto thread = MakeRef<TScriptedThread>();
    thread->fail_in = c.fail_in;
    thread->Open();
    thread->Wait();
    EXPECT_EQ(thread->log, c.log);
    EXPECT_FALSE(thread->Active());
    EXPECT_EQ(thread->Failure() != nullptr, *c.fail_in != '\0');
  }
}

// A body that is not the process loop: its failure, of any type, is kept.
class TThrowingThread : public TAdvThread {
  ADV_CLASS(TThrowingThread, TAdvThread)

 protected:
  ~TThrowingThread() override { Close(); }
  void Execute() override { throw 7; }
};

TEST(AdvThreads, KeepsAForeignExceptionThatEndedTheBody) {
  auto thread = MakeRef<TThrowingThread>();
  thread->Open();
  thread->Wait();
  // Must be an ASSERT: rethrowing a null exception_ptr in the next line would be undefined.
  ASSERT_NE(thread->Failure(), nullptr);
  EXPECT_THROW(std::rethrow_exception(thread->Failure()), int);
  thread->Close();
}

TEST(AdvThreads, PausesAfterTheRequestedStepUntilResumed) {
  auto thread = MakeRef<TAdvTaskThread>();
  std::atomic<int> steps{0};
  std::atomic<bool> resumed{false};
  std::atomic<bool> stepped_while_paused{false};
  thread->SetOnActive([&] { return steps < 3; });
  // The callbacks refer to locals that are destroyed before the thread object, so the worker must
  // have ended before the test returns.
  thread->SetOnProcess([&] {
    if (++steps == 1) {
      thread->RequestPause();
    } else if (!resumed) {
      stepped_while_paused = true;
    }
  });
  thread->Open();
  thread_test::YieldUntil([&] { return thread->Suspended(); });
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(thread->IsPauseRequested());

  // Set before Resume; otherwise the second step could run first and be reported as a step taken
  // during the pause.
  resumed = true;
  thread->Resume();
  EXPECT_FALSE(thread->IsPauseRequested());
  thread->Wait();
  EXPECT_EQ(steps, 3);
  EXPECT_FALSE(stepped_while_paused);
}

TEST(AdvThreads, CreatedSuspendedStartsOnResumeAndEndsUnrunOnStop) {
  for (bool resume : {true, false}) {
    SCOPED_TRACE(resume ? "resumed" : "stopped");
    auto thread = MakeRef<TAdvTaskThread>();
    std::atomic<int> initialised{0};
    thread->SetOnInitialise([&] { ++initialised; });
    thread->SetOnActive([] { return false; });
    // Suspending before Open makes the worker start out paused, so Initialise has not run when the
    // stopped case closes it.
    thread->Suspend();
    thread->Open();
    EXPECT_TRUE(thread->Suspended());
    if (resume) {
      thread->Resume();
      thread->Wait();
    }
    thread->Close();
    EXPECT_EQ(initialised, resume ? 1 : 0);
    EXPECT_FALSE(thread->Suspended());
    EXPECT_FALSE(thread->HasHandle());
  }
}

TEST(AdvThreads, StopReleasesAPausedWorkerWhichStillFinalises) {
  auto thread = MakeRef<TAdvTaskThread>();
  std::atomic<int> finalised{0};
  // Every step asks for a pause and nothing resumes it, so Close alone can bring this worker to
  // its end.
  thread->SetOnProcess([&] { thread->RequestPause(); });
  thread->SetOnFinalise([&] { ++finalised; });
  thread->Open();
  thread_test::YieldUntil([&] { return thread->Suspended(); });
  thread->Close();
  EXPECT_EQ(finalised, 1);
}

TEST(AdvThreads, WorkerThatOutlivesTheTimeoutIsAbandonedNotFinalisedBesideIt) {
  auto thread = MakeRef<TAdvTaskThread>();
  Event in_step;
  Event release;
  std::atomic<int> finalised{0};
  std::thread::id finalised_on;
  thread->SetOnProcess([&] {
    in_step.Set();
    release.Wait();
  });
  thread->SetOnFinalise([&] {
    finalised_on = std::this_thread::get_id();
    ++finalised;
  });
  thread->Open();
  in_step.Wait();

  // The worker is blocked on release, so a timeout of zero is sure to expire: the handle is given
  // up while the body is still running.
  thread->CloseTimeout(0);
  EXPECT_FALSE(thread->HasHandle());
  EXPECT_FALSE(thread->Active());
  EXPECT_TRUE(thread->Running());
  EXPECT_EQ(finalised, 0);
  ExpectAlreadyActive(*thread);  // the abandoned body still uses the object

  // Must precede Close, which would otherwise wait for a body that cannot end.
  release.Set();
  thread->Close();  // waits for the abandoned body
  EXPECT_FALSE(thread->Running());
  EXPECT_EQ(finalised, 1);
  EXPECT_NE(finalised_on, std::this_thread::get_id());
}

TEST(AdvThreads, TimedThreadStepsLastTheIntervalAndStopCutsTheWait) {
  {
    auto thread = TAdvTimedThread::CreateInterval(20);
    EXPECT_EQ(thread->Interval(), 20u);
    std::atomic<int> steps{0};
    thread->SetOnActive([&] { return steps < 3; });
    thread->SetOnProcess([&] { ++steps; });
    const auto start = std::chrono::steady_clock::now();
    thread->Open();
    thread->Wait();
    // Three steps of 20 ms give at least 60 ms. There is no upper bound, since a busy machine may
    // take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
  }
  {
    auto thread = TAdvTimedThread::CreateInterval(3600 * 1000);
    Event stepped;
    std::atomic<int> steps{0};
    thread->SetOnProcess([&] {
      ++steps;
      stepped.Set();
    });
    thread->Open();
    stepped.Wait();
    thread->Close();  // would wait out the hour if Stop did not wake the step
    EXPECT_EQ(steps, 1);
  }
}

}  // namespace
