/*
 * Runs a list of actions on worker threads and polls them from the owner's thread. SetActionCount
 * builds the actions and their adapters in pairs; Initialise binds and starts them, Execute hands
 * out what is left, and Finalise waits and reports a failure. The cursor next_ links the phases:
 * it only moves forward during a run, so an action it has passed is not handed out again. busy_
 * and the Stopped flag together decide whether Run makes another pass.
 */
#include "foundation/threads/ActionEngines.h"

#include <chrono>
#include <thread>

TActionEngine::TActionEngine()
    : actions_(MakeRef<TActions>()), adapters_(MakeRef<TActionAdapters>()) {}

// An adapter's destructor still calls Stop on its action, so the actions must outlive the
// adapters.
TActionEngine::~TActionEngine() {
  adapters_.reset();
  actions_.reset();
}

void TActionEngine::SetActionCount(int32_t count) {
  adapters_->Clear();
  actions_->Clear();
  for (int32_t i = 0; i < count; ++i) {
    TAdvObject* made = ActionClass()->CreateInstance();
    auto* action = AdvCast<TAction>(made);
    if (!action) {
      // The object is in no list yet, so it has to be freed here before the error is reported.
      made->Free();
      Error("SetActionCount",
            std::string("\"") + ActionClass()->name + "\" is not an action class");
    }
    action->SetIndex(i);
    actions_->Add(action);
    adapters_->Add(TActionAdapter::CreateFor(action).release());
  }
}

bool TActionEngine::Ready() { return actions_->Count() > 0; }

void TActionEngine::Initialise() {
  inherited::Initialise();
  ClearStopped();
  busy_ = true;
  next_ = 0;
  // Covers actions that will be skipped too; an old failure left on one would be raised again by
  // Finalise.
  for (int32_t i = 0; i < actions_->Count(); ++i) actions_->GetAction(i)->ClearFailure();
  const int32_t adapters = adapters_->Count();
  while (next_ < adapters && next_ < actions_->Count()) {
    TActionAdapter* adapter = adapters_->GetAdapter(next_);
    // A worker left from an earlier run must end before its adapter is given another task.
    adapter->Thread()->Wait();
    adapter->SetTask(actions_->GetAction(next_));
    ++next_;
  }
  for (int32_t i = 0; i < adapters; ++i) {
    TActionAdapter* adapter = adapters_->GetAdapter(i);
    if (adapter->Ready()) adapter->Run();
  }
}

void TActionEngine::Execute() {
  const int32_t actions = actions_->Count();
  if (actions == 0) return;
  const int32_t adapters = adapters_->Count();
  for (int32_t i = 0; i < adapters && next_ < actions && !Stopped(); ++i) {
    TActionAdapter* adapter = adapters_->GetAdapter(i);
    if (adapter->Running()) continue;
    // An action that is not ready is skipped for good.
    while (next_ < actions) {
      // The cursor moves before the test. With next_ at 3, action 3 not ready and action 4 ready,
      // this adapter takes 4 and next_ becomes 5.
      TAction* action = actions_->GetAction(next_++);
      if (!action->Ready()) continue;
      adapter->SetTask(action);
      adapter->Run();
      break;
    }
  }
  // A worker may end between the hand-out above and this test: actions still
  // to hand out keep the engine busy for the next pass.
  const bool running = AnyWorkerRunning();
  // Without the adapters test, actions with no adapter to take them would keep Run looping for
  // ever.
  busy_ = running || (!Stopped() && next_ < actions && adapters > 0);
  if (running) std::this_thread::sleep_for(std::chrono::milliseconds(sleep_interval_));
}

void TActionEngine::Finalise() {
  for (int32_t i = 0; i < adapters_->Count(); ++i) adapters_->GetAdapter(i)->Thread()->Wait();
  busy_ = false;
  inherited::Finalise();
  // Raised last, when no worker runs and busy_ is already cleared. If actions 4 and 1 both failed,
  // action 1's exception is raised, whichever came first.
  if (TAction* failed = FailedAction()) std::rethrow_exception(failed->Failure());
}

bool TActionEngine::Active() { return !Stopped() && busy_; }

void TActionEngine::Run() {
  Initialise();
  try {
    while (Active()) {
      if (on_idle_) on_idle_();
      Execute();
    }
  } catch (...) {
    try {
      // Waits for the workers without stopping them, so the exception reaches the caller only
      // after the running actions have ended.
      Finalise();
    } catch (...) {
      // The pass's own failure is the one that goes on.
    }
    throw;
  }
  Finalise();
}

// Only asks the actions to stop and does not wait; the waiting is left to Finalise.
void TActionEngine::Stop() {
  // The engine's own flag first, so that no pass hands out another action.
  inherited::Stop();
  for (int32_t i = 0; i < actions_->Count(); ++i) actions_->GetAction(i)->Stop();
}

void TActionEngine::Reset() {
  for (int32_t i = 0; i < actions_->Count(); ++i) actions_->GetAction(i)->Reset();
}

// With Total this makes the inherited Progress weigh actions by size: 10 of 100 and 50 of 50 give
// 60 / 150 = 0.4.
int64_t TActionEngine::Position() {
  int64_t sum = 0;
  for (int32_t i = 0; i < actions_->Count(); ++i) sum += actions_->GetAction(i)->Position();
  return sum;
}

int64_t TActionEngine::Total() {
  int64_t sum = 0;
  for (int32_t i = 0; i < actions_->Count(); ++i) sum += actions_->GetAction(i)->Total();
  return sum;
}

TAction* TActionEngine::FailedAction() const {
  for (int32_t i = 0; i < actions_->Count(); ++i) {
    if (actions_->GetAction(i)->Failed()) return actions_->GetAction(i);
  }
  return nullptr;
}

bool TActionEngine::AnyWorkerRunning() const {
  for (int32_t i = 0; i < adapters_->Count(); ++i) {
    if (adapters_->GetAdapter(i)->Running()) return true;
  }
  return false;
}
