#include "foundation/threads/WorkActions.h"

#include <utility>

void TWorkAction::SetWork(TWork work, bool stoppable) {
  work_ = std::move(work);
  stoppable_ = stoppable;
}

void TWorkAction::SetProgress(int64_t position, int64_t total) {
  total_ = total;
  position_ = position;
}

void TWorkAction::Reset() {
  position_ = 0;
  total_ = 0;
}

void TWorkAction::Initialise() {
  inherited::Initialise();
  done_ = false;
}

void TWorkAction::Execute() {
  // Marked done first: a work that raises is not run again.
  done_ = true;
  work_(*this);
}

TWorkEngine::TWorkEngine() {
  SetActionCount(1);
  // A short pass: the work's owner answers its window between passes.
  SetSleepInterval(25);
}

double TWorkEngine::Progress() {
  const double done = Work().Progress();
  return done > 0.0 ? done : 0.0;
}

void TWorkEngine::Stop() {
  // Work that cannot stop is waited for: a stopped engine would end its
  // polling and wait for the worker without answering the window.
  if (Work().Stoppable()) inherited::Stop();
}
