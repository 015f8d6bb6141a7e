/*
 * Shifts positions by the window's start. The underlying stream holds the only position, so moving
 * either one moves both.
 */
#include "foundation/streams/AdvAccessWindows.h"

#include <algorithm>

int64_t TAdvAccessWindow::GetPosition() const {
  return Adapted("GetPosition").GetPosition() - start_;
}

void TAdvAccessWindow::SetPosition(int64_t position) {
  Adapted("SetPosition").SetPosition(position + start_);
}

int64_t TAdvAccessWindow::Readable() const {
  return std::max<int64_t>(0, end_ - Adapted("Readable").GetPosition());
}
