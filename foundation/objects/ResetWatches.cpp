#include "foundation/objects/ResetWatches.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct TResetWatchEntry {
  const void* object;
  TResetWatch* watch;
};

// The watches of the process; few (one per frame that borrows), so a list.
struct TResetWatchRegistry {
  std::mutex lock;
  std::vector<TResetWatchEntry> entries;
  std::atomic<int32_t> count{0};
};

TResetWatchRegistry& ResetWatchRegistry() {
  static TResetWatchRegistry registry;
  return registry;
}

// Removes the watch's entry; the registry's lock is held.
void ForgetResetWatch(TResetWatchRegistry& registry, const TResetWatch* watch) {
  auto& entries = registry.entries;
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [watch](const TResetWatchEntry& e) { return e.watch == watch; });
  if (found == entries.end()) return;
  entries.erase(found);
  registry.count.fetch_sub(1, std::memory_order_release);
}

}  // namespace

TResetWatch::~TResetWatch() { Watch(nullptr); }

void TResetWatch::Watch(const void* object) {
  TResetWatchRegistry& registry = ResetWatchRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  ForgetResetWatch(registry, this);
  if (!object) return;
  registry.entries.push_back({object, this});
  registry.count.fetch_add(1, std::memory_order_release);
}

const void* TResetWatch::Watched() const {
  TResetWatchRegistry& registry = ResetWatchRegistry();
  std::lock_guard<std::mutex> guard(registry.lock);
  for (const TResetWatchEntry& entry : registry.entries) {
    if (entry.watch == this) return entry.object;
  }
  return nullptr;
}

void NotifyReset(const void* object, TResetKind kind) {
  TResetWatchRegistry& registry = ResetWatchRegistry();
  if (!object || registry.count.load(std::memory_order_acquire) == 0) return;
  // One watch at a time, the lock released for its call: a callback may
  // drop or move its own watch or another one.
  std::vector<const TResetWatch*> called;
  for (;;) {
    TResetWatch::TCallback callback;
    {
      std::lock_guard<std::mutex> guard(registry.lock);
      const auto due = std::find_if(
          registry.entries.begin(), registry.entries.end(), [&](const TResetWatchEntry& e) {
            return e.object == object &&
                   std::find(called.begin(), called.end(), e.watch) == called.end();
          });
      if (due == registry.entries.end()) return;
      TResetWatch* watch = due->watch;
      called.push_back(watch);
      callback = watch->callback_;
      if (kind == TResetKind::Freed) ForgetResetWatch(registry, watch);
    }
    if (callback) callback(kind);
  }
}
