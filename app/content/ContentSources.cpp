#include "app/content/ContentSources.h"

#include "foundation/threads/Actions.h"

void TContentSource::Read(void* buffer, int32_t count) {
  if (!window_) Error("Read", "No content to read");
  if (action_ && action_->Stopped()) Error("Read", "Content reading stopped");
  window_->Read(buffer, count);
  position_.fetch_add(count, std::memory_order_relaxed);
}
