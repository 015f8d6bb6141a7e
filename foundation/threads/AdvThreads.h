#pragma once

// Worker threads.
//
// A TAdvThread runs its Execute on a thread of its own. Stopping is
// cooperative: Stop clears Active and the body ends at its next test of it, so
// a step in progress always finishes. Nothing is suspended or ended by force:
// - Suspend closes a gate that the worker waits at between steps (at once when
//   the worker suspends itself). A thread opened while Suspended waits at the
//   gate before its body starts. Resume, Stop and Kill open the gate; a thread
//   stopped before its body started ends without running it.
// - Kill, and CloseTimeout when its wait runs out, abandon a worker that still
//   runs: the event is logged, the worker is detached and left to end at its
//   next test of Active, and no other thread runs its finalisation beside it.
//   Until that body has ended the object refuses Open and its destructor
//   waits for it, because the body still uses the object.
//
// Threads: Open, Close, CloseTimeout, Kill, Wait, WaitFor and HasHandle
// belong to the owner's thread. Stop, Suspend, Resume, RequestPause, Active,
// Suspended and Running may be called from any thread; the flags are atomic.
//
// A descendant that overrides the body's steps calls Close at the start of
// its own destructor, so that the worker has ended before its part of the
// object goes.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/objects/AdvObjects.h"

class TAdvThread : public TAdvObject {
  ADV_CLASS(TAdvThread, TAdvObject)

  // No time limit, for WaitFor and CloseTimeout.
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;

  TAdvThread();

  // Sets Active and starts the body on a new thread, held at the gate when
  // Suspended is set. Raises "Thread is already active." (method "Open") while
  // Active is set or an abandoned body still runs. A body that ended without
  // Close is released first.
  virtual void Open();
  // CloseTimeout without a time limit.
  virtual void Close();
  // Clears Active; the body sees it at its next test.
  virtual void Stop();
  // Sets Suspended. On the worker itself it waits at the gate at once;
  // from another thread the worker stops at its next step boundary.
  virtual void Suspend();
  // Clears Suspended and lets a waiting worker go on.
  virtual void Resume();
  // WaitFor without a time limit.
  virtual void Wait();
  // True when no thread is held or the body ended within `milliseconds`;
  // false on time-out.
  virtual bool WaitFor(uint32_t milliseconds);
  // Lets go of the thread: a body that still runs is abandoned (logged,
  // detached, never cancelled). Clears Active and Suspended.
  virtual void Kill();
  // Stop, then, when a thread is held, waits for the body up to
  // `milliseconds`: on time-out Kill, otherwise releases the thread and clears
  // Suspended. Without a thread it waits the same time for an abandoned body
  // that still runs.
  virtual void CloseTimeout(uint32_t milliseconds);
  // Whether the body's loops go on: Active here.
  virtual bool IsActive();

  bool Active() const { return state_->active.load(); }
  bool Suspended() const { return state_->suspended.load(); }
  // A thread is held (opened and not yet closed or killed).
  bool HasHandle() const { return thread_.joinable(); }
  // A body runs on some thread, abandoned ones included.
  bool Running() const;
  // The exception that ended the last body, of whatever type, or none; kept
  // until the next Open. Read it once the body has ended.
  std::exception_ptr Failure() const;

 protected:
  // Close, which waits for the body, abandoned or not.
  ~TAdvThread() override;

  // The body; empty here.
  virtual void Execute() {}

  // For the worker, between steps: waits while Suspended and Active are set.
  void PauseWhileSuspended();
  // Sets Suspended without waiting.
  void MarkSuspended();
  // Keeps `failure` as the body's Failure; for the worker.
  void KeepFailure(std::exception_ptr failure);

 private:
  struct State {
    std::atomic<bool> active{false};
    std::atomic<bool> suspended{false};
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;        // guarded by mutex
    std::thread::id worker;      // guarded by mutex
    std::exception_ptr failure;  // guarded by mutex
  };

  static void ThreadProc(std::shared_ptr<State> state, TAdvThread* thread);
  // Wakes every waiter on the state after a flag changed.
  void Signal();
  // Waits for a running body, held or abandoned; false on time-out.
  bool WaitForBody(uint32_t milliseconds);

  // Shared with the worker, so that its last steps never touch a freed object.
  std::shared_ptr<State> state_;
  std::thread thread_;
};

// A thread whose body is the process loop: Initialise, Process while
// IsActive, Finalise (also when Initialise or a step raises). An exception of
// any type that left them becomes the thread's Failure and goes to
// HandleException; it is not raised again.
class TAdvProcessThread : public TAdvThread {
  ADV_CLASS(TAdvProcessThread, TAdvThread)

 protected:
  ~TAdvProcessThread() override;

  void Execute() override;
  virtual void Initialise() {}
  // One step.
  virtual void Process() {}
  virtual void Finalise() {}
  // Runs on the worker with the exception that ended the loop (never null;
  // not necessarily a std::exception).
  virtual void HandleException(std::exception_ptr /*exception*/) {}
};

// A process thread whose steps are bound from outside. Bind the events before
// Open; they are not changed while the worker runs.
class TAdvTaskThread : public TAdvProcessThread {
  ADV_CLASS(TAdvTaskThread, TAdvProcessThread)

  using TEvent = std::function<void()>;
  using TActiveEvent = std::function<bool()>;
  using TExceptionEvent = std::function<void(TAdvTaskThread* thread, std::exception_ptr)>;

  void SetOnInitialise(TEvent event) { on_initialise_ = std::move(event); }
  void SetOnProcess(TEvent event) { on_process_ = std::move(event); }
  void SetOnFinalise(TEvent event) { on_finalise_ = std::move(event); }
  void SetOnActive(TActiveEvent event) { on_active_ = std::move(event); }
  void SetOnException(TExceptionEvent event) { on_exception_ = std::move(event); }

  // Asks the worker to suspend itself after its current step.
  virtual void RequestPause() { pause_requested_ = true; }
  virtual bool IsPauseRequested() const { return pause_requested_.load(); }

  // Clears the pause request, then resumes.
  void Resume() override;
  // Active and, when bound, OnActive's answer.
  bool IsActive() override;

 protected:
  ~TAdvTaskThread() override;

  // Clears the pause request, then OnInitialise.
  void Initialise() override;
  // OnProcess, then suspends itself when a pause was requested.
  void Process() override;
  void Finalise() override;
  void HandleException(std::exception_ptr exception) override;

 private:
  TEvent on_initialise_;
  TEvent on_process_;
  TEvent on_finalise_;
  TActiveEvent on_active_;
  TExceptionEvent on_exception_;
  std::atomic<bool> pause_requested_{false};
  // Orders a pause the worker takes against a Resume that clears the request.
  std::mutex pause_mutex_;
};

// A task thread whose every step lasts at least Interval milliseconds: after
// a shorter step the worker waits out the rest on its wake event, which Stop
// signals.
class TAdvTimedThread : public TAdvTaskThread {
  ADV_CLASS(TAdvTimedThread, TAdvTaskThread)

  // A new thread of class T (this class or a descendant) with that interval.
  template <class T = TAdvTimedThread>
  static TRef<T> CreateInterval(uint32_t milliseconds) {
    TRef<T> thread(new T());
    thread->SetInterval(milliseconds);
    return thread;
  }

  uint32_t Interval() const { return interval_.load(); }
  void SetInterval(uint32_t milliseconds) { interval_ = milliseconds; }

  // Stop, then signals the wake event so that a waiting step returns at once.
  void Stop() override;

 protected:
  ~TAdvTimedThread() override;

  void Process() override;

 private:
  std::atomic<uint32_t> interval_{100};
  // The wake event: auto-reset, so a wait consumes the signal.
  std::mutex wake_mutex_;
  std::condition_variable wake_;
  bool wake_signalled_ = false;
};
