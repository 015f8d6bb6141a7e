#include "reports/engines/CopyMerges.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

void RunSideBySide(const TCopyMerge::TParts& steps, int32_t threads) {
  const auto count = static_cast<int32_t>(steps.size());
  if (count == 0) return;
  std::vector<std::exception_ptr> failures(steps.size());
  std::atomic<int32_t> next{0};
  auto work = [&] {
    for (int32_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      try {
        steps[i]();
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  const int32_t started = std::clamp(threads, 1, count);
  std::vector<std::thread> workers;
  workers.reserve(started);
  try {
    for (int32_t t = 0; t < started; ++t) workers.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had: the calling thread takes the steps left, so that
    // none is lost and every thread started is still joined.
    work();
  }
  for (std::thread& worker : workers) worker.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

namespace {

// One step per storage: its copies completed in copy order.
TCopyMerge::TParts CompletionSteps(const TCopyMerge& merge) {
  std::vector<const void*> keys;
  std::vector<std::vector<int32_t>> copies;
  for (int32_t copy = 0; copy < merge.count; ++copy) {
    const void* key = merge.complete_key(copy);
    const auto found = std::find(keys.begin(), keys.end(), key);
    if (found == keys.end()) {
      keys.push_back(key);
      copies.push_back({copy});
    } else {
      copies[found - keys.begin()].push_back(copy);
    }
  }
  TCopyMerge::TParts steps;
  for (std::vector<int32_t>& group : copies) {
    steps.push_back([&merge, group = std::move(group)] {
      for (int32_t copy : group) merge.complete(copy);
    });
  }
  return steps;
}

}  // namespace

void CompleteAndMergeCopies(const TCopyMerge& merge) {
  if (merge.count <= 0) return;
  RunSideBySide(CompletionSteps(merge), merge.count);
  for (int32_t stride = 1; stride < merge.count; stride *= 2) {
    TCopyMerge::TParts parts;
    for (int32_t into = 0; into + stride < merge.count; into += 2 * stride) {
      merge.merge_parts(into, into + stride, parts);
    }
    RunSideBySide(parts, merge.threads);
  }
  if (!merge.release_parts) return;
  TCopyMerge::TParts releases;
  for (int32_t copy = 1; copy < merge.count; ++copy) merge.release_parts(copy, releases);
  RunSideBySide(releases, merge.threads);
}
