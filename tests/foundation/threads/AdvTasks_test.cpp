/*
 * Tests the life of a task, run directly or on a worker thread through an adapter. Both ways call
 * Initialise, then Execute while Active, then Finalise, but they differ in failure: a direct run
 * lets the exception out, while the adapter keeps it on the worker. The recording task writes its
 * steps to a plain string, so a test waits for the worker before reading it.
 */
#include "foundation/threads/AdvTasks.h"

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Records its steps and the thread each ran on; fails where it is told to.
class TRecordingTask : public TAdvTask {
  ADV_CLASS(TRecordingTask, TAdvTask)
  int steps = 0;
  std::string fail_in;
  std::string log;
  std::thread::id initialised_on;
  std::thread::id finalised_on;

  void Initialise() override {
    initialised_on = std::this_thread::get_id();
    log += "Initialise,";
    if (fail_in == "Initialise") throw std::runtime_error("boom");
  }
  void Execute() override {
    log += "Execute,";
    // Counted before the failure, so a step that throws has still used up one of the steps.
    ++done_;
    if (fail_in == "Execute") throw std::runtime_error("boom");
  }
  void Finalise() override {
    finalised_on = std::this_thread::get_id();
    log += "Finalise,";
  }
  // Only notes the call; Active does not look at it, so the loop ends by its step count alone.
  void Stop() override { stopped = true; }
  bool Active() override { return done_ < steps; }

  std::atomic<bool> stopped{false};

 private:
  // Not cleared by Initialise, so a second run of the same task goes on from the old count.
  int done_ = 0;
};

TEST(AdvTasks, RunSkipsFinaliseOnlyWhenInitialiseFails) {
  struct Case {
    const char* fail_in;
    int steps;
    const char* log;
    bool raises;
  };
  // A failing Execute ends the loop after one step of two but still reaches Finalise; a failing
  // Initialise does not.
  const Case cases[] = {
      {"", 2, "Initialise,Execute,Execute,Finalise,", false},
      {"", 0, "Initialise,Finalise,", false},
      {"Execute", 2, "Initialise,Execute,Finalise,", true},
      {"Initialise", 2, "Initialise,", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fail_in) + "/" + std::to_string(c.steps));
    auto task = MakeRef<TRecordingTask>();
    task->steps = c.steps;
    task->fail_in = c.fail_in;
    if (c.raises) {
      EXPECT_THROW(task->Run(), std::runtime_error);
    } else {
      task->Run();
    }
    EXPECT_EQ(task->log, c.log);
  }
}

TEST(AdvTasks, AdapterRunsTheLoopOnItsWorkerAndKeepsFailuresThere) {
  struct Case {
    const char* fail_in;
    int steps;
    const char* log;
  };
  // On a worker, Finalise runs even when Initialise fails.
  const Case cases[] = {
      {"", 0, "Initialise,Finalise,"},
      {"", 2, "Initialise,Execute,Execute,Finalise,"},
      {"Execute", 2, "Initialise,Execute,Finalise,"},
      {"Initialise", 2, "Initialise,Finalise,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fail_in) + "/" + std::to_string(c.steps));
    auto task = MakeRef<TRecordingTask>();
    task->steps = c.steps;
    task->fail_in = c.fail_in;
    auto adapter = TAdvTaskAdapter::CreateFor(task.get());
    EXPECT_EQ(adapter->Task(), task.get());
    adapter->Run();  // returns at once; nothing reaches this thread
    // The log and the thread ids are not locked, so they may be read only after the worker has
    // ended.
    adapter->Thread()->Wait();
    EXPECT_FALSE(adapter->Active());
    EXPECT_EQ(task->log, c.log);
    EXPECT_NE(task->initialised_on, std::this_thread::get_id());
    // All steps of a run share one worker, so Finalise happens on the thread that Initialise ran
    // on.
    EXPECT_EQ(task->finalised_on, task->initialised_on);
  }
}

TEST(AdvTasks, AdapterRunsAgainOnceItsWorkerEndedAndStopsTheTaskWhenFreed) {
  auto task = MakeRef<TRecordingTask>();
  task->steps = 1;
  {
    auto adapter = TAdvTaskAdapter::CreateFor(task.get());
    adapter->Run();
    adapter->Thread()->Wait();
    adapter->Run();
    adapter->Stop();  // the task's Stop, then waits for the worker
    EXPECT_TRUE(task->stopped);
    // The single step was used up in the first run, so the second has no Execute between its start
    // and end.
    EXPECT_EQ(task->log, "Initialise,Execute,Finalise,Initialise,Finalise,");
    // Cleared so that the check after the block can be met only by the adapter's destruction.
    task->stopped = false;
  }
  EXPECT_TRUE(task->stopped);  // the adapter's destruction stopped it
}

}  // namespace
