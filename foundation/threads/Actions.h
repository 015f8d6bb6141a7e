#pragma once

// Actions: tasks with a stop flag, an index and 64-bit progress counters, run
// by an action engine (ActionEngines.h) each on a worker thread of its own
// through a TActionAdapter.
//
// Threads: an action's Initialise, Execute steps and Finalise run on its
// adapter's worker; Stop, Reset, Ready and the progress readers run on the
// owner's thread. Position and Total are read by the owner while the worker
// advances them: descendants keep their counters in std::atomic. Whatever else
// an action shares with other threads it guards itself.
//
// Failures: an exception that ends an action's worker is recorded in the
// action (Failed, Failure, FailureMessage) for its engine and module to
// report; it is never dropped.

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>

#include "foundation/collections/AdvLists.h"
#include "foundation/objects/AdvExceptions.h"
#include "foundation/threads/AdvTasks.h"

ADV_EXCEPTION(EAction, EAdvanced);

class TAction : public TAdvTask {
  ADV_CLASS(TAction, TAdvTask)
  ADV_RAISES(EAction)

  // The action's number within its engine, 0 to n - 1.
  int32_t Index() const { return index_; }
  void SetIndex(int32_t index) { index_ = index; }

  // Set by Stop; cleared by Run, by an adapter that starts the action, and by
  // an engine's Initialise for the engine itself.
  bool Stopped() const { return stopped_.load(); }
  void ClearStopped() { stopped_ = false; }

  // Clears counters and working tables before a new run; empty here.
  virtual void Reset() {}
  // An action that answers false is not started.
  virtual bool Ready() { return true; }
  // The work done and the work to do, in units of the action's choice.
  virtual int64_t Position() { return 0; }
  virtual int64_t Total() { return 0; }
  // Position / Total as a fraction when Total is above 0; otherwise Total.
  virtual double Progress();
  // The class name.
  virtual std::string GetName() { return ClassName(); }

  void Initialise() override { inherited::Initialise(); }
  void Execute() override {}
  void Finalise() override { inherited::Finalise(); }
  // Clears Stopped and the failure, then the task loop on the calling thread.
  void Run() override;
  // The task's Stop, then sets Stopped. A worker ends after its current step.
  void Stop() override;
  // Not stopped.
  bool Active() override { return !Stopped(); }

  // The exception that ended the action's last run on a worker; kept until
  // the action is started again.
  bool Failed() const { return failed_.load(); }
  std::exception_ptr Failure() const;
  // What the user is shown of it: an EAdvanced's reason, another exception's
  // text; empty when the action did not fail.
  std::string FailureMessage() const;
  // Records the exception being handled (the adapter's worker calls it).
  void RecordFailure(std::exception_ptr failure);
  void ClearFailure();

 private:
  std::atomic<bool> stopped_{false};
  int32_t index_ = 0;
  std::atomic<bool> failed_{false};
  mutable std::mutex failure_mutex_;
  std::exception_ptr failure_;
  std::string failure_message_;
};

// The owning list of an engine's actions.
class TActions : public TAdvList {
  ADV_CLASS(TActions, TAdvList)

  TAction* GetAction(int32_t index) const { return static_cast<TAction*>(GetObject(index)); }
  const TAdvClassInfo& ItemClass() const override { return TAction::ClassInfo(); }

  // The first action with the smallest Total; none for an empty list.
  TAction* LeastTotal() const;
  // The first action with the largest Total; none for an empty list.
  TAction* MostTotal() const;
};

// Runs one action on its worker thread. An exception that ends the worker is
// recorded in the action after the action has been finalised.
class TActionAdapter : public TAdvTaskAdapter {
  ADV_CLASS(TActionAdapter, TAdvTaskAdapter)

  explicit TActionAdapter(TAdvTask* task = nullptr);

  static TRef<TActionAdapter> CreateFor(TAction* action) {
    return TAdvTaskAdapter::CreateFor<TActionAdapter>(action);
  }

  TAction* Action() const { return static_cast<TAction*>(Task()); }

  // Clears the action's Stopped flag and failure, then starts the worker.
  void Run() override;
  // An action is bound and answers Ready.
  virtual bool Ready();
  // The worker's body still runs (it may be finishing a stopped action's
  // step or its Finalise).
  bool Running() const { return Thread()->Running(); }

 protected:
  // Stops the action and waits for the worker while this part of the object
  // (the exception handler) still exists.
  ~TActionAdapter() override;

  // Runs on the worker once the action is finalised: records the failure,
  // whatever its type.
  virtual void HandleException(TAdvTaskThread* thread, std::exception_ptr exception);
};

// The owning list of an engine's adapters.
class TActionAdapters : public TAdvList {
  ADV_CLASS(TActionAdapters, TAdvList)

  TActionAdapter* GetAdapter(int32_t index) const {
    return static_cast<TActionAdapter*>(GetObject(index));
  }
  const TAdvClassInfo& ItemClass() const override { return TActionAdapter::ClassInfo(); }
};
