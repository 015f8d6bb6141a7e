#pragma once

// The action engine: runs the actions of a long operation on worker threads,
// one TActionAdapter (and so one worker) per action, while the owner's thread
// polls it.
//
// A run is Initialise (hand the first actions to the adapters and start their
// workers), Execute while Active (one polling pass: hand the next ready action
// to each adapter whose worker has ended, then sleep SleepInterval while a
// worker still runs; it never waits for a worker), and Finalise (wait for
// every worker). Run does all three and calls the idle callback before every
// pass; a module that pumps a user interface binds it to its message pumping,
// headless runs leave it empty.
// The run succeeded when the engine's Stopped flag is clear afterwards and
// Finalise raised nothing.
//
// The engine stays Active while any worker runs. When an action's worker
// ended by an exception, Finalise raises that exception once every worker has
// ended (FailedAction tells which action it was).
//
// Threads: every operation here runs on the owner's thread. The engine takes
// no lock; the actions' flags and counters are atomic.

#include <cstdint>
#include <functional>

#include "foundation/threads/Actions.h"

class TActionEngine : public TAction {
  ADV_CLASS(TActionEngine, TAction)

  using TIdleEvent = std::function<void()>;

  TActionEngine();

  TActions* Actions() const { return actions_.get(); }
  TActionAdapters* Adapters() const { return adapters_.get(); }

  // Set by Initialise, refreshed by every pass (a worker still runs, or
  // actions wait to be handed out), cleared by Finalise.
  bool Busy() const { return busy_; }
  // The index of the next action not yet handed to an adapter.
  int32_t Next() const { return next_; }
  uint32_t SleepInterval() const { return sleep_interval_; }
  void SetSleepInterval(uint32_t milliseconds) { sleep_interval_ = milliseconds; }

  // Called by Run before every pass; empty does nothing.
  void SetOnIdle(TIdleEvent event) { on_idle_ = std::move(event); }

  // The class of the actions SetActionCount makes: TAction here.
  virtual TAdvClass ActionClass() const { return &TAction::ClassInfo(); }

  // Frees the adapters, then the actions; then makes `count` actions of
  // ActionClass, numbered 0 to count - 1, each with an adapter. Not while
  // running.
  void SetActionCount(int32_t count);

  // At least one action.
  bool Ready() override;
  // Binds adapter k to action k and starts every adapter whose action is
  // ready; clears Stopped and every action's failure.
  void Initialise() override;
  // One polling pass (see above).
  void Execute() override;
  // Waits for every worker; then raises the failure of the first action (in
  // list order) whose worker ended by an exception.
  void Finalise() override;
  // Not stopped and Busy.
  bool Active() override;
  // Initialise; OnIdle and Execute while Active; Finalise, also when a pass
  // raises (that exception then goes on, not an action's).
  void Run() override;
  // Sets the engine's Stopped flag, then stops every action in list order.
  void Stop() override;
  // Resets every action; the engine's own fields stay.
  void Reset() override;
  // Sums over the actions.
  int64_t Position() override;
  int64_t Total() override;

  // The first action (list order) whose last run ended by an exception; none
  // when every action went well.
  TAction* FailedAction() const;

 protected:
  // Frees the adapters (each stops its action and waits for its worker), then
  // the actions.
  ~TActionEngine() override;

 private:
  bool AnyWorkerRunning() const;

  TRef<TActions> actions_;
  TRef<TActionAdapters> adapters_;
  bool busy_ = false;
  uint32_t sleep_interval_ = 100;
  int32_t next_ = 0;
  TIdleEvent on_idle_;
};
