/*
 * Keeps the stop flag and failure record of an action, picks actions by total, and ties an action
 * to its worker thread through an adapter. An exception that ends a worker reaches the adapter's
 * handler, which stores it on the action for the owner to read later. A new run clears both the
 * flag and the record first.
 */
#include "foundation/threads/Actions.h"

#include <functional>

// --- TAction ---

double TAction::Progress() {
  const int64_t total = Total();
  if (total > 0) return static_cast<double>(Position()) / static_cast<double>(total);
  // Without a positive total there is no ratio, so the total itself is returned: 0 gives 0.0 and
  // -1 gives -1.0.
  return static_cast<double>(total);
}

void TAction::Run() {
  ClearStopped();
  ClearFailure();
  inherited::Run();
}

void TAction::Stop() {
  inherited::Stop();
  stopped_ = true;
}

std::exception_ptr TAction::Failure() const {
  std::lock_guard<std::mutex> lock(failure_mutex_);
  return failure_;
}

std::string TAction::FailureMessage() const {
  std::lock_guard<std::mutex> lock(failure_mutex_);
  return failure_message_;
}

// The pointer must hold an exception, since it is rethrown to learn its type. That happens before
// the lock is taken, so the mutex covers only the assignments.
void TAction::RecordFailure(std::exception_ptr failure) {
  std::string message = "Unknown exception";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    message = ExceptionReason(e);
  } catch (...) {
  }
  std::lock_guard<std::mutex> lock(failure_mutex_);
  failure_ = std::move(failure);
  failure_message_ = std::move(message);
  failed_ = true;
}

void TAction::ClearFailure() {
  std::lock_guard<std::mutex> lock(failure_mutex_);
  failed_ = false;
  failure_ = nullptr;
  failure_message_.clear();
}

// --- TActions ---

namespace {

// The first action whose Total no later one beats; none for an empty list.
template <class Beats>
TAction* FirstByTotal(const TActions& actions, Beats beats) {
  TAction* best = nullptr;
  int64_t best_total = 0;
  for (int32_t i = 0; i < actions.Count(); ++i) {
    TAction* action = actions.GetAction(i);
    const int64_t total = action->Total();
    // The strict comparison keeps the earlier action on a tie: for totals 5, 3, 3 LeastTotal gives
    // the second.
    if (!best || beats(total, best_total)) {
      best = action;
      best_total = total;
    }
  }
  return best;
}

}  // namespace

TAction* TActions::LeastTotal() const { return FirstByTotal(*this, std::less<int64_t>()); }

TAction* TActions::MostTotal() const { return FirstByTotal(*this, std::greater<int64_t>()); }

// --- TActionAdapter ---

TActionAdapter::TActionAdapter(TAdvTask* task) : TAdvTaskAdapter(task) {
  // The handler captures this, so the thread must be closed before the adapter is gone.
  Thread()->SetOnException([this](TAdvTaskThread* thread, std::exception_ptr exception) {
    HandleException(thread, std::move(exception));
  });
}

TActionAdapter::~TActionAdapter() {
  // Stop comes before Close so that the worker is not left to complete its whole action first.
  if (Task()) Task()->Stop();
  Thread()->Close();
}

void TActionAdapter::Run() {
  if (TAction* action = Action()) {
    action->ClearStopped();
    action->ClearFailure();
  }
  inherited::Run();
}

bool TActionAdapter::Ready() { return Action() && Action()->Ready(); }

void TActionAdapter::HandleException(TAdvTaskThread* /*thread*/, std::exception_ptr exception) {
  if (TAction* action = Action()) action->RecordFailure(std::move(exception));
}
