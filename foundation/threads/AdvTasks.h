#pragma once

// Units of work and the adapter that runs one on a worker thread.
//
// A task is stepped by a loop: Initialise once, Execute while Active answers
// true, Finalise once. Run drives that loop on the calling thread; a
// TAdvTaskAdapter drives it on a worker thread of its own (a TAdvTaskThread
// whose events call the task).

#include "foundation/objects/AdvObjects.h"
#include "foundation/persistence/AdvPersistents.h"
#include "foundation/threads/AdvThreads.h"

// A unit of work. Persists nothing of its own.
class TAdvTask : public TAdvPersistent {
  ADV_CLASS(TAdvTask, TAdvPersistent)

  virtual void Initialise() {}
  // One step.
  virtual void Execute() {}
  virtual void Finalise() {}
  // Initialise, then Execute while Active; Finalise when the loop ends and
  // when a step raises (the exception then goes on to the caller). When
  // Initialise raises, Finalise is not called.
  virtual void Run();
  virtual void Stop() {}
  virtual bool Active() { return true; }
};

// Runs one task on a worker thread. The task is borrowed: its owner keeps it
// alive for as long as the adapter lives. A descendant that binds the
// worker's events to its own members stops the worker in its own destructor.
class TAdvTaskAdapter : public TAdvTask {
  ADV_CLASS(TAdvTaskAdapter, TAdvTask)

  explicit TAdvTaskAdapter(TAdvTask* task = nullptr);

  // A new adapter of class T (this class or a descendant) for `task`.
  template <class T = TAdvTaskAdapter>
  static TRef<T> CreateFor(TAdvTask* task) {
    return TRef<T>(new T(task));
  }

  TAdvTask* Task() const { return task_; }
  // Binds another task; only while the worker is not running.
  void SetTask(TAdvTask* task) { task_ = task; }
  TAdvTaskThread* Thread() const { return thread_.get(); }

  // Starts the worker, which runs the task's loop, and returns at once.
  // Raises "Thread is already active." while the worker runs.
  void Run() override;
  // Task's Stop, then waits without limit for the worker to end.
  void Stop() override;
  // The worker runs and the task still answers Active.
  bool Active() override;

 protected:
  // Stops the task and waits for the worker; the task itself is left alone.
  ~TAdvTaskAdapter() override;

 private:
  TAdvTask* task_;
  TRef<TAdvTaskThread> thread_;
};
