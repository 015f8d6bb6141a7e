/*
 * Runs a body on a worker thread and lets its owner pause it, stop it, wait for it or abandon it.
 * Flags, failure and condition variable sit in a shared state that the worker co-owns, so its last
 * steps stay valid when the thread object is gone. Stopping is cooperative: clearing active ends
 * the loop at its next check, while running stays true until the body has returned. The later
 * classes shape the body into initialise, repeated steps and finalise, forward these to bound
 * events and can space the steps by an interval.
 */
#include "foundation/threads/AdvThreads.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

namespace {

// Until the program's text log sits in the foundation, thread events that
// must not pass unseen go to the standard error stream.
void LogThreadEvent(const TAdvThread& thread, const char* text) {
  std::fprintf(stderr, "WARNING: %s: %s\n", thread.ClassName(), text);
}

}  // namespace

// --- TAdvThread ---

TAdvThread::TAdvThread() : state_(std::make_shared<State>()) {}

TAdvThread::~TAdvThread() { Close(); }

void TAdvThread::ThreadProc(std::shared_ptr<State> state, TAdvThread* thread) {
  bool run = true;
  {
    // Created suspended: the body starts once resumed; a stop ends it unrun.
    std::unique_lock<std::mutex> lock(state->mutex);
    state->worker = std::this_thread::get_id();
    if (state->suspended) {
      state->changed.wait(lock, [&] { return !state->suspended || !state->active; });
      run = state->active;
    }
  }
  std::exception_ptr failure;
  if (run) {
    try {
      thread->Execute();
    } catch (...) {
      // The body's failure ends the thread; it is kept for the owner.
      failure = std::current_exception();
    }
  }
  state->active = false;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    // A failure that TAdvProcessThread::Execute caught and stored through KeepFailure does not
    // arrive here; the test keeps it from being overwritten with nothing.
    if (failure) state->failure = std::move(failure);
    // Cleared under the same lock that stores the failure, so an owner that sees Running answer
    // false can read the final Failure.
    state->running = false;
  }
  // From here on only the shared state is touched: the object may be gone.
  state->changed.notify_all();
}

// Taking the lock, even for nothing, lets a waiter that has just tested its condition reach its
// wait before the notification is sent. Without it, a flag change could slip in between and the
// waiter would sleep on.
void TAdvThread::Signal() {
  { std::lock_guard<std::mutex> lock(state_->mutex); }
  state_->changed.notify_all();
}

bool TAdvThread::Running() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->running;
}

std::exception_ptr TAdvThread::Failure() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->failure;
}

void TAdvThread::KeepFailure(std::exception_ptr failure) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->failure = std::move(failure);
}

void TAdvThread::Open() {
  if (state_->active || Running()) Error("Open", "Thread is already active.");
  // An ended worker still has to be joined: assigning to a joinable std::thread terminates the
  // program.
  if (thread_.joinable()) thread_.join();
  state_->active = true;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Set before the thread exists, so a Close right after Open waits for the worker instead of
    // taking it for ended.
    state_->running = true;
    state_->failure = nullptr;
  }
  try {
    thread_ = std::thread(&TAdvThread::ThreadProc, state_, this);
  } catch (const std::system_error& e) {
    state_->active = false;
    {
      std::lock_guard<std::mutex> lock(state_->mutex);
      state_->running = false;
    }
    Error("Open", std::string("Unable to create thread: ") + e.what());
  }
}

void TAdvThread::Close() { CloseTimeout(kInfinite); }

void TAdvThread::Stop() {
  state_->active = false;
  Signal();
}

void TAdvThread::Suspend() {
  MarkSuspended();
  bool on_worker;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    on_worker = state_->running && state_->worker == std::this_thread::get_id();
  }
  // Called from another thread, Suspend returns at once and the worker halts at its next pause
  // point.
  if (on_worker) PauseWhileSuspended();
}

void TAdvThread::MarkSuspended() { state_->suspended = true; }

void TAdvThread::Resume() {
  state_->suspended = false;
  Signal();
}

void TAdvThread::PauseWhileSuspended() {
  std::unique_lock<std::mutex> lock(state_->mutex);
  state_->changed.wait(lock, [this] { return !state_->suspended || !state_->active; });
}

void TAdvThread::Wait() { WaitFor(kInfinite); }

bool TAdvThread::WaitFor(uint32_t milliseconds) {
  return !thread_.joinable() || WaitForBody(milliseconds);
}

bool TAdvThread::WaitForBody(uint32_t milliseconds) {
  std::unique_lock<std::mutex> lock(state_->mutex);
  auto ended = [this] { return !state_->running; };
  if (milliseconds == kInfinite) {
    state_->changed.wait(lock, ended);
    return true;
  }
  return state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), ended);
}

void TAdvThread::Kill() {
  if (thread_.joinable()) {
    if (Running()) {
      LogThreadEvent(*this, "worker did not stop in time and was abandoned");
      thread_.detach();
    } else {
      thread_.join();
    }
  }
  state_->active = false;
  state_->suspended = false;
  Signal();
}

void TAdvThread::CloseTimeout(uint32_t milliseconds) {
  Stop();
  if (!thread_.joinable()) {
    // An abandoned body still uses the object: give it the same time to end.
    WaitForBody(milliseconds);
    return;
  }
  // A std::thread cannot be joined with a time limit, so the end of the body is awaited first; the
  // join below then has little left to wait for.
  if (!WaitForBody(milliseconds)) {
    Kill();
    return;
  }
  thread_.join();
  state_->suspended = false;
}

bool TAdvThread::IsActive() { return state_->active.load(); }

// --- TAdvProcessThread ---

TAdvProcessThread::~TAdvProcessThread() { Close(); }

void TAdvProcessThread::Execute() {
  // The inner block finalises after a failed Initialise or step. The normal Finalise stands
  // outside it, so one that raises is not run a second time; either way the outer handler gets the
  // exception.
  try {
    try {
      Initialise();
      while (IsActive()) {
        PauseWhileSuspended();
        // Stop also ends a pause, so ask again before taking another step.
        if (!IsActive()) break;
        Process();
      }
    } catch (...) {
      Finalise();
      throw;
    }
    Finalise();
  } catch (...) {
    // Every type: a foreign exception must not pass for success.
    std::exception_ptr failure = std::current_exception();
    KeepFailure(failure);
    HandleException(std::move(failure));
  }
}

// --- TAdvTaskThread ---

TAdvTaskThread::~TAdvTaskThread() { Close(); }

void TAdvTaskThread::Resume() {
  std::lock_guard<std::mutex> lock(pause_mutex_);
  pause_requested_ = false;
  inherited::Resume();
}

bool TAdvTaskThread::IsActive() {
  if (!inherited::IsActive()) return false;
  return !on_active_ || on_active_();
}

void TAdvTaskThread::Initialise() {
  pause_requested_ = false;
  if (on_initialise_) on_initialise_();
}

void TAdvTaskThread::Process() {
  if (on_process_) on_process_();
  {
    // Taking the request and closing the gate are one move, so that a Resume
    // in between cannot be lost.
    std::lock_guard<std::mutex> lock(pause_mutex_);
    if (!pause_requested_) return;
    MarkSuspended();
  }
  // Waits with pause_mutex_ released, because Resume needs that mutex to open the gate.
  PauseWhileSuspended();
}

void TAdvTaskThread::Finalise() {
  if (on_finalise_) on_finalise_();
}

void TAdvTaskThread::HandleException(std::exception_ptr exception) {
  if (on_exception_) on_exception_(this, std::move(exception));
}

// --- TAdvTimedThread ---

TAdvTimedThread::~TAdvTimedThread() {
  // Stop signals the wake event; the worker must be gone before the event.
  Close();
}

void TAdvTimedThread::Stop() {
  inherited::Stop();
  {
    std::lock_guard<std::mutex> lock(wake_mutex_);
    // The flag keeps a Stop that comes just before the worker's wait from being missed.
    wake_signalled_ = true;
  }
  wake_.notify_all();
}

void TAdvTimedThread::Process() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  inherited::Process();
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  const uint32_t interval = Interval();
  // With an interval of 100 ms, a step of 30 ms is followed by a wait of 70, while one of 120 ms
  // returns here; this also keeps the difference below from going negative.
  if (static_cast<uint64_t>(elapsed) >= interval) return;
  std::unique_lock<std::mutex> lock(wake_mutex_);
  wake_.wait_for(lock, std::chrono::milliseconds(interval - elapsed),
                 [this] { return wake_signalled_; });
  wake_signalled_ = false;
}
