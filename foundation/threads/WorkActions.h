#pragma once

// One piece of work run once on a worker thread, for operations that are
// not made of actions of their own (opening a storage, clearing its data,
// listing a server's databases, copying a file). TWorkEngine holds one
// TWorkAction; its owner runs the engine like any other (the thread that
// polls it keeps its window answering meanwhile).
//
// The work reports its progress through SetProgress, and tests Stopped
// between its steps when it can stop; work that cannot stop (a blocking
// call with a time-out of its own) says so, and its owner then offers no
// Stop. An exception that ends the work reaches the owner from the
// engine's Finalise.
//
// Threads: the work runs on the worker; SetWork, Stoppable and the
// progress readers on the owner's thread. The counters are atomic.

#include <atomic>
#include <cstdint>
#include <functional>

#include "foundation/threads/ActionEngines.h"

class TWorkAction : public TAction {
  ADV_CLASS(TWorkAction, TAction)

  using TWork = std::function<void(TWorkAction& action)>;

  // The work and whether it tests Stopped; before a run.
  void SetWork(TWork work, bool stoppable);
  bool Stoppable() const { return stoppable_; }

  // Called by the work: `position` of `total` done (any unit).
  void SetProgress(int64_t position, int64_t total);

  int64_t Position() override { return position_.load(); }
  int64_t Total() override { return total_.load(); }
  void Reset() override;
  // Work to do.
  bool Ready() override { return static_cast<bool>(work_); }
  void Initialise() override;
  // Runs the work, once.
  void Execute() override;
  bool Active() override { return !done_ && !Stopped(); }

 private:
  TWork work_;
  bool stoppable_ = false;
  bool done_ = false;
  std::atomic<int64_t> position_{0};
  std::atomic<int64_t> total_{0};
};

class TWorkEngine : public TActionEngine {
  ADV_CLASS(TWorkEngine, TActionEngine)

  TWorkEngine();

  TAdvClass ActionClass() const override { return &TWorkAction::ClassInfo(); }
  TWorkAction& Work() const { return *static_cast<TWorkAction*>(Actions()->GetAction(0)); }
  // The work's own: 0 to 1 once it has a total, else 0.
  double Progress() override;
  // Stops only work that can stop; other work is left to end.
  void Stop() override;

 protected:
  ~TWorkEngine() override = default;
};
