/*
 * Keeps its own position inside one extent of an adapted stream and turns each read into a seek
 * and a read there.
 */
#include "foundation/volumes/ZipWindows.h"

#include <algorithm>

void TZipWindow::SetExtent(int64_t start, int64_t length) {
  start_ = start;
  length_ = std::max<int64_t>(length, 0);
  position_ = 0;
}

void TZipWindow::Read(void* buffer, int32_t count) {
  if (count <= 0) return;
  if (count > length_ - position_) Error("Read", "Unexpected end of archive data.");
  TAdvAccessStream& stream = Adapted("Read");
  // With an extent starting at 1000 and position 20, reading begins at byte 1020 of the stream.
  stream.SetPosition(start_ + position_);
  stream.Read(buffer, count);
  position_ += count;
}

void TZipWindow::Write(const void* /*buffer*/, int32_t /*count*/) {
  Error("Write", "Not supported");
}

void TZipWindow::SetPosition(int64_t position) {
  position_ = std::clamp<int64_t>(position, 0, length_);
}

void TZipWindow::SetSize(int64_t /*size*/) { Error("SetSize", "Not supported"); }
