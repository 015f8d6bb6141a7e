/*
 * Wraps a platform semaphore whose handle exists only between a successful Open and the next
 * Close. A refused Open leaves no handle, so Lock then raises while TryLock and ReleaseCount
 * answer false.
 */
#include "foundation/threads/AdvSemaphores.h"

#include "foundation/streams/AdvFiles.h"
#include "platform/Semaphores.h"

TAdvSemaphore::TAdvSemaphore() = default;

TAdvSemaphore::~TAdvSemaphore() { Close(); }

void TAdvSemaphore::Open(int32_t initial_count) {
  Close();
  handle_ = platform::Semaphore::Open(name_, initial_count, kMaximumCount);
  if (!handle_) Error("Open", SystemLastErrorText());
}

void TAdvSemaphore::Close() { handle_.reset(); }

void TAdvSemaphore::Lock() {
  if (!handle_) Error("Lock", "Semaphore is not open.");
  handle_->Wait();
}

bool TAdvSemaphore::TryLock() { return handle_ && handle_->TryWait(); }

void TAdvSemaphore::Unlock() { ReleaseCount(1); }

bool TAdvSemaphore::ReleaseCount(int32_t count) { return handle_ && handle_->Release(count); }
