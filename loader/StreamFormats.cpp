/*
 * Passes a format's position and issue calls on to its input; with none set, More answers false
 * and RecordException does nothing.
 */
#include "loader/StreamFormats.h"

#include "model/inputs/StreamInputs.h"

TStreamInput& TStreamFormat::RequireInput(const char* method) const {
  if (!input_) Error(method, "No input assigned.");
  return *input_;
}

void TStreamFormat::Reset() {
  inherited::Reset();
  RequireInput("Reset").Reset();
}

// Without an input this raises before the base step, Reset and Resume only after it.
void TStreamFormat::Commit() {
  RequireInput("Commit").Commit();
  inherited::Commit();
}

void TStreamFormat::Resume() {
  inherited::Resume();
  RequireInput("Resume").Resume();
}

bool TStreamFormat::More() { return input_ && input_->HasMore(); }

void TStreamFormat::RecordException(const std::exception& failure) {
  if (input_) input_->Issues()->AddException(failure);
}
