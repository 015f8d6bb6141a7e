/*
 * Moves bytes through one reusable buffer, whose capacity bounds each read and write. Pump asks
 * the source how much is readable and passes at most a buffer's worth to Copy, which does the
 * transfers.
 */
#include "foundation/threads/AdvPipes.h"

#include <algorithm>

TAdvPipe::TAdvPipe() : buffer_(TAdvBuffer::CreateCapacity(kDefaultBufferSize)) {}

void TAdvPipe::SetBufferSize(int32_t size) {
  // A buffer of no bytes would make every copy loop without end.
  if (size < 1) Error("SetBufferSize", "Buffer size must be positive");
  buffer_->SetCapacity(size);
}

void TAdvPipe::CheckStreams(const char* method) const {
  if (!source_ || !destination_) Error(method, "Source and destination must be assigned");
}

void TAdvPipe::Copy(int64_t count) {
  CheckStreams("Copy");
  // With the default 4096 bytes, a count of 10000 goes as 4096, 4096 and 1808; zero or a negative
  // count copies nothing.
  while (count > 0) {
    const auto chunk = static_cast<int32_t>(std::min<int64_t>(count, GetBufferSize()));
    source_->Read(buffer_->Data(), chunk);
    destination_->Write(buffer_->Data(), chunk);
    count -= chunk;
  }
}

void TAdvPipe::Pump() {
  CheckStreams("Pump");
  Copy(std::min<int64_t>(source_->Readable(), GetBufferSize()));
}

void TAdvPipe::CopyAll() {
  CheckStreams("CopyAll");
  while (source_->Readable() > 0) Pump();
}
