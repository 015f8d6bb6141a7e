#include "reports/engines/CopyMerges.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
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
  // The copies merged in a round are freed in the next one, after its
  // merges in the order of steps: no later round touches them, and a round
  // merges fewer pairs than the one before, so its spare threads free them
  // while its largest collections merge. Only the last round's copy is
  // freed after all the rounds.
  TCopyMerge::TParts releases;
  for (int32_t stride = 1; stride < merge.count; stride *= 2) {
    TCopyMerge::TParts parts;
    for (int32_t into = 0; into + stride < merge.count; into += 2 * stride) {
      merge.merge_parts(into, into + stride, parts);
    }
    parts.insert(parts.end(), std::make_move_iterator(releases.begin()),
                 std::make_move_iterator(releases.end()));
    releases.clear();
    RunSideBySide(parts, merge.threads);
    if (!merge.release_parts) continue;
    for (int32_t into = 0; into + stride < merge.count; into += 2 * stride) {
      merge.release_parts(into + stride, releases);
    }
  }
  RunSideBySide(releases, merge.threads);
}
